#pragma once

#include <optional>
#include <span>
#include <vector>

enum class RaceType : int;

/// A start setting that fixes no place.
constexpr int kNoFixedStartPlace = 0;

/// What can move the local player away from the slot that the car's strength gives it.
struct PlayerGridStart
{
    int racer = 0;         ///< Index of the player's car among the racers.
    int gridBonus = 0;     ///< Percent of the field by which the player starts further ahead; the crew gives it.
    int startSetting = 0;  ///< The race's fixed start place, from 1; below 1 there is none.
};

/// A grid slot from a percentage below the base, or from the start-slot override, within 0 to count - 1.
int ComputeGridIndex(float percent, int base, int count, int override);

/// The grid slot of each racer, by racer index; slot 0 is the front. The cars with the larger performance ratio start
/// ahead, except in the races that start the strongest last. A player that is given then moves by its grid bonus, or
/// to the race's fixed place, and the racer found there takes the player's former slot.
std::vector<int> ArrangeStartingGrid(std::span<const float> performanceRatios, RaceType raceType,
                                     const std::optional<PlayerGridStart>& player);
