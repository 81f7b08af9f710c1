/*
 * Describes the 52-byte PVR header, thirteen fields of four bytes each, in file order; `flags`
 * combines a pixel format code with option bits.
 */
#pragma once

#include "ombrel/video/image/PixelFormat.h"

namespace ombrel::video::pvr
{

inline constexpr std::array<char, 4> kMagic{'P', 'V', 'R', '!'};

struct SHeader
{
    enum Flag : uint32_t
    {
        // The low byte of `flags` is a number, not a set of flags: extract it with this mask
        // instead of asking `has`.
        CodeMask = 0xFF,
        HasMipmaps = 0x100,
        Twiddled = 0x200,
        CubeMap = 0x1000,
        Volume = 0x4000,
        HasAlpha = 0x8000
    };

    bool has(Flag flag) const { return (flags & flag) != 0; }

    uint32_t size = sizeof(SHeader);
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t mipCount = 0;  ///< Levels below level 0.
    uint32_t flags = 0;
    uint32_t dataSize = 0;  ///< Bytes of one surface with all its levels.
    uint32_t bitsPerPixel = 0;
    std::array<uint32_t, 4> masks{};
    std::array<char, 4> magic = kMagic;
    uint32_t surfaceCount = 1;
};
static_assert(sizeof(SHeader) == 52);

}  // namespace ombrel::video::pvr
