#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Prices and times are computed from numbers that come from data files, saves and servers. None may overflow.

/// Cuts the fraction off and clamps. Not a number gives 0.
inline int32_t TruncateToInt(double value)
{
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

inline int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
