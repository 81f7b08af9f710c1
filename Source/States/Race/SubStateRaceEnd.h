#pragma once

#include "States/SubState.h"

#include <cstdint>
#include <memory>
#include <vector>

class LogicCar;
class RaceCarBase;
struct TrackCheckpointsData;

/// The racer's challenge run, completed from its car set-up; null when it recorded none.
std::shared_ptr<TrackCheckpointsData> TakeCheckpointsData(LogicCar* racer, bool isLocalPlayer);
/// The racer's points by its place; past the list's end the last entry counts, and an empty list gives 0.
void AssignPlacePoints(const std::vector<float>& pointsByPlace, RaceCarBase& racer);

/// All the bookkeeping of a race end at once (rewards, statistics, challenge result, save), then 5000 ms of the cars
/// driving on by themselves, a white fade, and the results.
class SubStateRaceEnd : public SubState
{
public:
    static constexpr int kDurationMs = 5000;
    static constexpr int kOutroMs = 500;  ///< before the end

    void Enter() override;
    void Update(int dtMs) override;
    void Exit() override;

    /// A challenge race sends the player's run and the opponents' finish times; nothing when the player's run has no
    /// checkpoints.
    void SubmitChallengeResult();

private:
    /// The race's result, rewards, statistics and challenge result, then the save: once for each run of a race.
    void SettleRace();
    void StoreBestLap();
    void PlayResultSound();
    void HandCarsToAutopilot();
    void ShowPlayerNameplate(bool shown);

    int32_t m_remainingMs = kDurationMs;
    bool m_outroStarted = false;
};
