#pragma once

#include <cstdint>

/// Names an upgrade job.
struct MechanicJobId
{
    int32_t car = -1;
    int32_t type = -1;   ///< Upgrade category, 0 to 3
    int32_t level = -1;  ///< Upgrade stage

    bool operator==(const MechanicJobId&) const = default;
};
