#pragma once

#include <cstddef>
#include <cstdint>

namespace ombrel::collada
{

/// How a track handler wants each of the first four components of a value: two bits for each, the first one lowest.
struct SAnimationTrackHandlingType
{
    enum E_MODE : uint8_t
    {
        EM_ABSOLUTE,  ///< the value itself
        EM_RELATIVE,  ///< its change since the last evaluation
        EM_IGNORED    ///< as is 3
    };

    uint8_t modes = 0;

    constexpr E_MODE getMode(size_t component) const
    {
        const unsigned mode = component < 4 ? modes >> (2 * component) & 3 : 0;
        return mode < EM_IGNORED ? static_cast<E_MODE>(mode) : EM_IGNORED;
    }

    /// False when the handler takes plain values, so that no motion has to be measured for it.
    constexpr bool needsMotion() const { return modes != 0; }

    constexpr bool operator==(const SAnimationTrackHandlingType&) const = default;
};

inline constexpr SAnimationTrackHandlingType kAllComponentsRelative{0x55};

}  // namespace ombrel::collada
