/*
 * Reads colours from a stream and blends them channel by channel; a colour stored without alpha
 * becomes opaque.
 */
#include "swfplayer/core/geom/RGBA.h"

#include "swfplayer/core/geom/Point.h"
#include "swfplayer/core/io/Stream.h"

namespace swfplayer
{
namespace
{

constexpr int kLastTagWithoutAlpha = 22;

}

// Braces evaluate from left to right, which keeps the three reads in stream order.
void RGBA::readRGB(Stream& in)
{
    *this = {in.readU8(), in.readU8(), in.readU8(), 255};
}

void RGBA::readRGBA(Stream& in)
{
    readRGB(in);
    a = in.readU8();
}

void RGBA::read(Stream& in, int tagType)
{
    if (tagType > kLastTagWithoutAlpha)
        readRGBA(in);
    else
        readRGB(in);
}

void RGBA::setLerp(RGBA from, RGBA to, float t)
{
    // Adding 0.5 rounds to nearest: halfway from 0 to 255 is 127.5, stored as 128.
    for (uint8_t RGBA::*channel : {&RGBA::r, &RGBA::g, &RGBA::b, &RGBA::a})
        this->*channel = static_cast<uint8_t>(static_cast<int>(interpolate(from.*channel, to.*channel, t) + 0.5f));
}

}  // namespace swfplayer
