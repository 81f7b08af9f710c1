/*
 * Describes the start of a DDS file as plain structs whose memory layout is the file layout, so
 * field order and sizes must not change. SHeader follows the magic and embeds SPixelFormat, which
 * tells how the pixels are stored, either by a four-character code or by bit masks. kCodedFormats
 * links those codes to the engine's formats.
 */
#pragma once

#include "ombrel/video/image/PixelFormat.h"

#include <string_view>

namespace ombrel::video::dds
{

/// Comes before the header.
inline constexpr std::string_view kMagic = "DDS ";

using FourCC = std::array<char, 4>;

struct SPixelFormat
{
    enum Flag : uint32_t
    {
        AlphaPixels = 0x1,
        Alpha = 0x2,
        HasFourCC = 0x4,
        Rgb = 0x40,
        Luminance = 0x20000
    };

    // Holds the struct's own size, 32, as the format demands; SHeader does the same with 124.
    uint32_t size = sizeof(SPixelFormat);
    uint32_t flags = 0;
    // Counts only when HasFourCC is set; otherwise the bit count and the masks describe the
    // pixels.
    FourCC fourCC{};
    uint32_t bitsPerPixel = 0;
    std::array<uint32_t, 4> masks{};  ///< Red, green, blue, alpha.
};

struct SHeader
{
    enum Flag : uint32_t
    {
        HasCaps = 0x1,
        HasHeight = 0x2,
        HasWidth = 0x4,
        HasPitch = 0x8,
        HasPixelFormat = 0x1000,
        HasMipCount = 0x20000,
        HasLinearSize = 0x80000,
        HasDepth = 0x800000
    };

    enum Caps : uint32_t
    {
        Complex = 0x8,
        Texture = 0x1000,
        MipMap = 0x400000
    };

    enum Caps2 : uint32_t
    {
        CubeMap = 0x200,
        // Six bits, 0x400 to 0x8000, one for each face of the cube.
        AllFaces = 0xFC00,
        Volume = 0x200000
    };

    uint32_t size = sizeof(SHeader);
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    // Bytes of one row with HasPitch, or of the whole of level 0 with HasLinearSize.
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipCount = 0;  ///< Level 0 included.
    uint32_t reserved[11] = {};
    SPixelFormat pixelFormat;
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t unused[3] = {};
};
// SHeader adds up to 28 bytes before `reserved`, 44 in it, 32 for the pixel format and 20 after
// that.
static_assert(sizeof(SPixelFormat) == 32 && sizeof(SHeader) == 124);

// Several codes may share one format, so the order of rows matters: DXT3 stands before DXT2 and is
// therefore the code written for their common format.
struct SCodedFormat
{
    FourCC code;
    E_PIXEL_FORMAT format;
};

/// A format is written with its first code.
inline constexpr SCodedFormat kCodedFormats[] = {
    {{'D', 'X', 'T', '1'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT1},
    {{'D', 'X', 'T', '3'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT3},
    {{'D', 'X', 'T', '2'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT3},
    {{'D', 'X', 'T', '5'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT5},
    {{'D', 'X', 'T', '4'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_S3TC_DXT5},
    {{'P', 'T', 'C', '2'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_PVRTC_2BPP},
    {{'P', 'T', 'C', '4'}, E_PIXEL_FORMAT::COMPRESSED_RGBA_PVRTC_4BPP},
    {{'E', 'T', 'C', '0'}, E_PIXEL_FORMAT::COMPRESSED_RGB8_ETC},
    {{'A', 'T', 'C', ' '}, E_PIXEL_FORMAT::COMPRESSED_ATC_RGB},
    {{'A', 'T', 'C', 'A'}, E_PIXEL_FORMAT::COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA},
    {{'A', 'T', 'C', 'I'}, E_PIXEL_FORMAT::COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA},
    {{'A', 'T', 'I', '1'}, E_PIXEL_FORMAT::COMPRESSED_3DC_X},
    {{'A', 'T', 'I', '2'}, E_PIXEL_FORMAT::COMPRESSED_3DC_XY}};

}  // namespace ombrel::video::dds
