#pragma once

#include "tny/FileInterface.h"

#include <optional>

namespace tny
{

/// Where a seek in a file or memory stream lands, if within 0..size. An offset from the end counts backwards.
inline std::optional<int> SeekTarget(int offset, SeekOrigin origin, int position, int size)
{
    int64_t target = offset;
    if (origin == SeekOrigin::Current)
        target += position;
    else if (origin == SeekOrigin::End)
        target = size - target;
    if (target < 0 || target > size)
        return std::nullopt;
    return static_cast<int>(target);
}

}  // namespace tny
