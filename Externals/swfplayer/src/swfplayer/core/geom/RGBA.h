#pragma once

#include <cstdint>

namespace swfplayer
{

class Stream;

struct RGBA
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    void readRGB(Stream& in);
    void readRGBA(Stream& in);

    /// Shape tags after DefineShape2 carry alpha; earlier ones do not.
    void read(Stream& in, int tagType);

    void setLerp(RGBA from, RGBA to, float t);

    /// Red in the lowest byte, alpha in the highest.
    constexpr uint32_t toWord() const { return r | g << 8 | b << 16 | static_cast<uint32_t>(a) << 24; }

    bool operator==(const RGBA&) const = default;
};

}  // namespace swfplayer
