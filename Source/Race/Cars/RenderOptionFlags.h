#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// Per-car flag bytes of the car creation record, which replays store for each car. The game only clears and copies
/// them.
struct RenderOptionFlags
{
    static constexpr size_t kSize = 21;

    void Clear() { bytes.fill(0); }

    std::array<uint8_t, kSize> bytes{};
};

static_assert(sizeof(RenderOptionFlags) == RenderOptionFlags::kSize);
