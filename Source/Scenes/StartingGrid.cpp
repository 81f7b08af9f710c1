/*
 * Works out which grid slot each racer starts from. ArrangeStartingGrid ranks the cars by
 * performance ratio, turns the ranking into slots, and then asks ComputeGridIndex where the player
 * belongs. A moved player swaps slots with the racer found there, so no slot is used twice.
 */
#include "Scenes/StartingGrid.h"

#include "Data/GameEnums.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// A fixed place replaces the base, and the percentage is then taken off whichever applies. With
// neither, the base comes back unclamped.
int ComputeGridIndex(float percent, int base, int count, int override)
{
    if (percent == 0.0f && override < 1)
        return base;
    const int start = override > 0 ? override - 1 : base;
    int value = 0;
    // Rounding up makes even a small bonus worth a whole place: from base 5 in a field of 8, 20
    // percent is 1.6, so 2 places, giving slot 3.
    if (count >= 2)
        value = static_cast<int>(static_cast<float>(start) - std::ceil(static_cast<float>(count) * percent / 100.0f));
    return std::clamp(value, 0, std::max(count - 1, 0));
}

std::vector<int> ArrangeStartingGrid(std::span<const float> performanceRatios, RaceType raceType,
                                     const std::optional<PlayerGridStart>& player)
{
    const int count = static_cast<int>(performanceRatios.size());
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.rbegin(), order.rend(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return performanceRatios[a] > performanceRatios[b]; });

    // In these the strongest car starts last.
    const bool strongestLast = raceType == RaceType::Qualification || raceType == RaceType::Overtake;
    std::vector<int> slots(static_cast<size_t>(count));
    // Turns racers by rank into slots by racer: ratios 0.5, 0.9, 0.7 rank as 1, 2, 0 and give
    // slots 2, 0, 1, or 0, 2, 1 with the strongest last.
    for (int k = 0; k < count; ++k)
        slots[order[k]] = strongestLast ? count - 1 - k : k;

    if (!player || player->racer < 0 || player->racer >= count)
        return slots;
    const int former = slots[player->racer];
    const int moved = ComputeGridIndex(static_cast<float>(player->gridBonus), former, count, player->startSetting);
    if (moved == former)
        return slots;
    // The search must run before the player's own slot is written, or it could find the player
    // instead of the racer to displace.
    const auto displaced = std::ranges::find(slots, moved);
    if (displaced != slots.end())
        *displaced = former;
    slots[player->racer] = moved;
    return slots;
}
