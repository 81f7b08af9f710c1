#include "Scenes/StartingGrid.h"

#include "App/Game.h"
#include "Data/GameEnums.h"

#include <algorithm>
#include <numeric>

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
    for (int k = 0; k < count; ++k)
        slots[order[k]] = strongestLast ? count - 1 - k : k;

    if (!player || player->racer < 0 || player->racer >= count)
        return slots;
    const int former = slots[player->racer];
    const int moved = ComputeGridIndex(static_cast<float>(player->gridBonus), former, count, player->startSetting);
    if (moved == former)
        return slots;
    const auto displaced = std::ranges::find(slots, moved);
    if (displaced != slots.end())
        *displaced = former;
    slots[player->racer] = moved;
    return slots;
}
