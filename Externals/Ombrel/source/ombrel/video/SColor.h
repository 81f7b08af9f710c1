#pragma once

#include "ombrel/core/Math.h"

#include <algorithm>
#include <cstdint>

namespace ombrel::video
{

/// A colour of four bytes, in memory red, green, blue, alpha: the layout that OpenGL reads.
struct SColor
{
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 0;

    constexpr SColor() = default;
    constexpr SColor(int red, int green, int blue, int alpha = 255)
        : R(static_cast<uint8_t>(red)), G(static_cast<uint8_t>(green)), B(static_cast<uint8_t>(blue)),
          A(static_cast<uint8_t>(alpha))
    {
    }

    /// From the word as it lies in memory: 0xAABBGGRR.
    static constexpr SColor fromPacked(uint32_t word)
    {
        return {int(word & 0xff), int(word >> 8 & 0xff), int(word >> 16 & 0xff), int(word >> 24)};
    }
    /// From 0xAARRGGBB, the way colours are written in text.
    static constexpr SColor fromARGB(uint32_t word)
    {
        return {int(word >> 16 & 0xff), int(word >> 8 & 0xff), int(word & 0xff), int(word >> 24)};
    }

    constexpr uint32_t toPacked() const { return uint32_t(A) << 24 | uint32_t(B) << 16 | uint32_t(G) << 8 | R; }
    constexpr uint32_t toARGB() const { return uint32_t(A) << 24 | uint32_t(R) << 16 | uint32_t(G) << 8 | B; }

    /// `weight` is the share of *this* colour: 1 gives this colour, 0 the other.
    constexpr SColor getInterpolated(SColor other, float weight) const
    {
        const float t = 1.0f - std::clamp(weight, 0.0f, 1.0f);
        const auto mix = [t](float from, float to) {
            return static_cast<int>(std::clamp(from + (to - from) * t, 0.0f, 255.0f));
        };
        return {mix(R, other.R), mix(G, other.G), mix(B, other.B), mix(A, other.A)};
    }

    constexpr bool operator==(const SColor&) const = default;
};
static_assert(sizeof(SColor) == 4);

inline constexpr SColor kWhite{255, 255, 255, 255};
inline constexpr SColor kBlack{0, 0, 0, 255};

/// A colour of four floats; 1 is full intensity.
struct SColorf
{
    static constexpr float kByteToUnit = 0.003921569f;  ///< the float nearest 1/255

    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 1.0f;

    constexpr SColorf() = default;
    constexpr SColorf(float red, float green, float blue, float alpha = 1.0f) : R(red), G(green), B(blue), A(alpha) {}
    constexpr explicit SColorf(SColor color)
        : R(color.R * kByteToUnit), G(color.G * kByteToUnit), B(color.B * kByteToUnit), A(color.A * kByteToUnit)
    {
    }

    /// Truncates and does not clamp: a channel outside 0..1 keeps its low 8 bits.
    constexpr SColor toSColor() const
    {
        return {core::truncateToInt(R * 255.0f), core::truncateToInt(G * 255.0f), core::truncateToInt(B * 255.0f),
                core::truncateToInt(A * 255.0f)};
    }

    constexpr SColorf operator+(const SColorf& o) const { return {R + o.R, G + o.G, B + o.B, A + o.A}; }
    constexpr SColorf operator-(const SColorf& o) const { return {R - o.R, G - o.G, B - o.B, A - o.A}; }
    constexpr SColorf operator*(const SColorf& o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr SColorf operator*(float s) const { return {R * s, G * s, B * s, A * s}; }
    constexpr bool operator==(const SColorf&) const = default;

    const float* data() const { return &R; }
    float* data() { return &R; }
};
static_assert(sizeof(SColorf) == 16);

}  // namespace ombrel::video
