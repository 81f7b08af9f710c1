#pragma once

#include "States/SubState.h"

#include <array>
#include <cstdint>
#include <memory>

class LogicCar;
struct TrackCheckpointsData;

/// ms left of the start countdown; the application's resume handler reads it too.
inline int32_t RaceRestartCountdown = 3500;
/// The pause menu asked for a restart.
inline bool RaceRestartRequested = false;

/// The pause menu's restart: carried out when the restart step is entered, or at its next update when it is current.
void RequestRaceRestartFromMenu();
/// A challenge run's record, with the car's header values and no checkpoints.
std::shared_ptr<TrackCheckpointsData> CreateCheckpointsData(const LogicCar& racer);
/// The engine rev of the player's car category, before a standing start.
void PlayStartRevSound();

/// Puts every car back on its grid slot and runs the start countdown with its cues, then racing. Qualification,
/// overtake and king of the hill start rolling, the others standing.
class SubStateRaceRestart : public SubState
{
public:
    static constexpr int kStandingStartMs = 5500;
    static constexpr int kRollingStartMs = 3500;

    void Enter() override;
    void Update(int dtMs) override;
    void Exit() override;
    void OnTouch(int /*type*/, int /*x*/, int /*y*/, int /*pointer*/) override {}
    void OnKey(int /*eventType*/, int /*keyCode*/) override {}
    void Render() override {}

    void Restart();

private:
    void GiveCues();
    void ChooseCameraFromProfile();
    /// A challenge race records the player's run and the runs of the opponents that follow a recorded one. False
    /// without a player car, and then the camera is left as it is.
    bool StartChallengeRecorders();

    enum Cue : int
    {
        Go = 0,
        One = 1,
        Two = 2,
        Three = 3,
    };
    std::array<uint8_t, 4> m_cueFlags{};  ///< by Cue
    bool m_rollingStart = false;
};
