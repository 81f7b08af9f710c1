#pragma once

#include "States/Race/SceneLoadState.h"

/// Builds the track scene a step a frame behind the loading screen, then starts the race with its intro, or with the
/// restart countdown during a local multiplayer session.
class GS_Race_Load : public SceneLoadState
{
public:
    const char* GetName() const override { return "GS_Race_Load"; }
    void OnPush() override;

private:
    eMenus GetShowingState() const override { return eMenus::RaceIntro; }
};

/// The loading state of a replay: the same stepwise loading, then the replay screen.
class GS_Replay_Load : public SceneLoadState
{
public:
    const char* GetName() const override { return "GS_Replay_Load"; }
    void OnPush() override;

private:
    eMenus GetShowingState() const override { return eMenus::Replay507; }
};
