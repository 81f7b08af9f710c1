/*
 * Folds one zone's demands into the running target for a car. The zone's own values come first,
 * then matching tier overrides, then car overrides, and an exclusion in either list leaves factor,
 * speed and braking count untouched.
 */
#include "Race/Navigation/STargetSpeedZone.h"

#include "Race/Navigation/CarCapabilities.h"

#include <algorithm>

namespace
{

constexpr int kEveryTier = 0;

struct Demand
{
    float factor = 1.0f;
    float speed = 0.0f;
    int brakingCount = 0;
};

/// Lets each override whose key matches replace the demand. False when one of them takes the car out of the zone.
template <class Filter, class Matches>
bool ApplyOverrides(const std::vector<Filter>& overrides, Matches matches, Demand& demand)
{
    // A negative override speed falls back to this value, not to that of an earlier match. The
    // last match wins.
    const float inheritedSpeed = demand.speed;
    for (const CContainerTierFilters& entry : overrides)
    {
        if (!matches(entry.m_key))
            continue;
        if (entry.m_exclude)
            return false;
        demand = {entry.m_speedFactor, entry.m_targetSpeed < 0.0f ? inheritedSpeed : entry.m_targetSpeed,
                  entry.m_zoneValue};
    }
    return true;
}

}  // namespace

void STargetSpeedZone::Apply(const CarCapabilities& car, ZoneTarget& target) const
{
    // Set before the car is looked at, so the flag is the same for every car.
    target.flag = target.flag && info.m_flag2;

    const auto isCarsTier = [&](int tier) { return tier == kEveryTier || tier == car.tier; };
    const auto isCar = [&](int id) { return id == car.templateId; };
    Demand demand{info.m_float1, info.m_float2 < 0.0f ? target.speed : info.m_float2, info.m_value1};
    if (info.m_flag1 || !isCarsTier(info.m_value2) || !ApplyOverrides(info.m_tierFilters, isCarsTier, demand) ||
        !ApplyOverrides(info.m_carFilters, isCar, demand))
        return;

    // Factors multiply and the lowest speed wins, but the braking count is simply the latest
    // zone's. `target.speed` must already hold a cap, as its default of 0 would always win.
    target.factor *= demand.factor;
    target.brakingCount = demand.brakingCount;
    target.speed = std::min(target.speed, demand.speed);
}
