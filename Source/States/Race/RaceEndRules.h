#pragma once

#include "Data/GameEnums.h"

#include <array>
#include <cstdint>
#include <span>

class RaceCarBase;

/// What the race-end check looks at, taken from the cars once a frame.
struct RaceEndSnapshot
{
    RaceType type = RaceType::Standard;
    int laps = 3;                           ///< Of the race.
    int lap = 0;                            ///< The player's, from 1; 0 before the start line.
    int place = 0;                          ///< The player's, from 1.
    int lapGrade = 0;                       ///< 1 to 3 by the lap-time thresholds beaten; 0 for none.
    int lapTimeMs = 0;                      ///< Of the player's current lap.
    int raceTimeMs = 0;                     ///< The player's.
    std::array<uint32_t, 3> targetTimes{};  ///< ms; the first is also the overtake race's time limit.
    bool playerOut = false;                 ///< Eliminated in a knockout.
    int racersIn = 0;                       ///< Not eliminated.
    float gapToOpponent = 0.0f;             ///< m, of racer 1 to the player, either sign.
    int rank = 0;                           ///< The player's rank by score, for king of the hill.

    /// From the player and the field.
    static RaceEndSnapshot Take(RaceType type, int laps, std::array<uint32_t, 3> targetTimes, const RaceCarBase& player,
                                std::span<RaceCarBase* const> racers, int rank);
};

struct RaceEndVerdict
{
    bool over = false;
    bool won = false;
    int place = 0;                 ///< The final place to keep: the road place, or the rank for king of the hill.
    bool earnedGapReward = false;  ///< A one-on-one won by holding the lead.
};

/// A one-on-one ends when one car has led by this many metres for kOneOnOneLeadMs.
constexpr float kOneOnOneLeadGap = 150.0f;
constexpr int kOneOnOneLeadMs = 1000;

/// Decides by the race type whether the race is over and whether the player won it. `gapTimerMs` is the one-on-one
/// lead timer, kOneOnOneLeadMs while no lead is being held; `dtMs` is the frame time.
RaceEndVerdict EvaluateRaceEnd(const RaceEndSnapshot& race, int& gapTimerMs, int dtMs);
