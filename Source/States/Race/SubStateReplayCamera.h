#pragma once

#include "States/SubState.h"

/// Feeds the frame time to the replay and updates the cars' sounds, which no race logic drives meanwhile. The rewind
/// key leaves for the main menu.
class SubStateReplayCamera : public SubState
{
public:
    void Enter() override;
    void Update(int dtMs) override;
    void OnKey(int eventType, int keyCode) override;
};

/// The results' camera: the replay step with the track's preview-camera zones.
class SubStateFreeCamera : public SubStateReplayCamera
{
public:
    void Activate() override;
    void Enter() override;
    void Update(int dtMs) override;
    void Exit() override;
};
