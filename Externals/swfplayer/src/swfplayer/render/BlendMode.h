#pragma once

#include <cstdint>

namespace swfplayer
{

/// The numbers of the SWF format. Only multiply, screen and overlay draw differently from normal.
enum class BlendMode : uint8_t
{
    None = 0,
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    HardLight = 14
};

}  // namespace swfplayer
