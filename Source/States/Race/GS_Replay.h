#pragma once

#include "States/BaseState.h"

class BaseScene;

/// Plays a recorded race in a loop: each frame the replay step adds time, which the update then plays at the speed
/// chosen in the menus.
class GS_Replay : public BaseState
{
public:
    const char* GetName() const override { return "GS_Replay"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;

    /// ms of replay still to play; the update plays it and clears it.
    void AddStep(int ms) { m_pendingReplayMs += ms; }

protected:
    /// The race camera follows the player's car from behind: the view that a trackside camera of the results, or a
    /// view on the car, left would show the road and not the car.
    static void FollowInChaseView();

    BaseScene* m_scene = nullptr;  ///< not owned
    int32_t m_pendingReplayMs = 0;
    bool m_fadeStarted = false;  ///< the screen fade before the loop starts again
};
