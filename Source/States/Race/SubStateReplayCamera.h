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

/// The results' camera: the replay step with the track's preview-camera zones. The rewind key does not leave the
/// results: their movie still pays the cash of the levels reached and leads on from the race, to the dealer after the
/// first, which the main menu would skip.
class SubStateFreeCamera : public SubStateReplayCamera
{
public:
    void Activate() override;
    void Enter() override;
    void Update(int dtMs) override;
    void OnKey(int /*eventType*/, int /*keyCode*/) override {}
    void Exit() override;
};
