#pragma once

#include "States/BaseState.h"
#include "States/Race/RaceEndRules.h"

class BaseScene;

/// The state of a whole race: the intro, countdown, racing, rewind and race-end steps run inside it, while it decides
/// by the race type when the race is over and whether the player won.
class GS_Race : public BaseState
{
public:
    const char* GetName() const override { return "GS_Race"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;
    /// After a return from the pause menu (1) the race-end check runs again.
    void OnEnter(int how) override;

    bool IsRaceOver() const { return m_raceOver; }

private:
    /// True when it ended the race this frame; writes `g_raceWon` and the final place.
    bool CheckRaceEnd(int dtMs);
    void EndRace(const RaceEndVerdict& verdict);
    void CountRaceForTutorial();
    void CapControlSensitivity();

    bool m_raceOver = false;
    BaseScene* m_scene = nullptr;          ///< not owned
    int32_t m_gapTimer = kOneOnOneLeadMs;  ///< ms; kOneOnOneLeadMs while no one-on-one lead is held
};
