#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ombrel::video
{

/// Memory layouts of pixels. Byte-aligned formats are named in memory order, packed ones from the highest bit down.
enum class E_PIXEL_FORMAT : uint8_t
{
    L8,
    L16,
    A8,
    A8L8,
    L8A8,
    R5G6B5,
    A4R4G4B4,
    R4G4B4A4,
    B4G4R4A4,
    A1R5G5B5,
    R5G5B5A1,
    R8G8B8,
    B8G8R8,
    A8R8G8B8,
    B8G8R8A8,
    R8G8B8A8,
    A8B8G8R8,
    B8G8R8X8,
    A2B10G10R10,
    COMPRESSED_RGB_S3TC_DXT1,
    COMPRESSED_RGBA_S3TC_DXT1,
    COMPRESSED_RGBA_S3TC_DXT3,
    COMPRESSED_RGBA_S3TC_DXT5,
    COMPRESSED_RGB_PVRTC_2BPP,
    COMPRESSED_RGBA_PVRTC_2BPP,
    COMPRESSED_RGB_PVRTC_4BPP,
    COMPRESSED_RGBA_PVRTC_4BPP,
    COMPRESSED_RGB_PVRTCII_2BPP,
    COMPRESSED_RGBA_PVRTCII_2BPP,
    COMPRESSED_RGB_PVRTCII_4BPP,
    COMPRESSED_RGBA_PVRTCII_4BPP,
    COMPRESSED_RGB8_ETC,
    COMPRESSED_RGB8_ETC_VARIANT,  ///< The opaque form of COMPRESSED_RGB8_A4_ETC.
    COMPRESSED_RGB8_A4_ETC,
    COMPRESSED_ATC_RGB,
    COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA,
    COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA,
    COMPRESSED_3DC_X,
    COMPRESSED_3DC_XY,
    RGBA32I,
    RGB16F,
    RGBA16F,
    RGB32F,
    RGBA32F,
    EPF_LF,  ///< One 32-bit float of luminance.
    DEPTH16,
    DEPTH16_NONLINEAR,
    DEPTH24,
    DEPTH32,
    DEPTH32F,
    DEPTH24_STENCIL8,
    STENCIL1,
    STENCIL4,
    STENCIL8,
    None
};

inline constexpr size_t kPixelFormatCount = static_cast<size_t>(E_PIXEL_FORMAT::None);
static_assert(kPixelFormatCount == 54, "the values are stored in files");

enum class E_FRAMEBUFFER_FLIP : uint8_t
{
    None,
    Vertical  ///< The first row becomes the last.
};

/// Counter-clockwise turns of an image whose first row is on top.
enum class E_FRAMEBUFFER_ROTATION : uint8_t
{
    None,
    Quarter,
    Half,
    ThreeQuarters
};

/// How one pixel format is laid out.
struct SPixelFormatDesc
{
    enum Flag : uint32_t
    {
        HasAlpha = 0x01,
        Float = 0x02,
        Luminance = 0x04,  ///< The colour channels all read one value.
        Compressed = 0x08,
        Depth = 0x10,
        Stencil = 0x20,
        Packed = 0x40  ///< The channels are bit fields of one word.
    };

    /// The type that holds one channel, or one packed word.
    enum class Unit : uint8_t
    {
        U8,
        U16,
        U32,
        F16,
        F32,
        SubByte = 255
    };

    /// Indices into the per-channel arrays. Depth uses Red; combined stencil uses Green.
    enum Channel
    {
        Red,
        Green,
        Blue,
        Alpha,
        ChannelCount
    };

    static constexpr uint8_t kNoPosition = 255;

    uint32_t flags = 0;
    Unit unit = Unit::U8;
    uint8_t bytes = 0;  ///< Per pixel, or per block when compressed.
    uint8_t bits = 0;   ///< Per pixel; the average when compressed.
    uint8_t channelCount = 0;
    std::array<uint8_t, ChannelCount> channelBits{};
    std::array<uint8_t, ChannelCount> shifts{};
    std::array<uint8_t, ChannelCount> positions{kNoPosition, kNoPosition, kNoPosition, kNoPosition};  ///< In units.
    std::array<uint32_t, ChannelCount> masks{};  ///< Of the pixel read as a little-endian word.
    uint8_t blockWidth = 1;
    uint8_t blockHeight = 1;
    uint8_t blockDepth = 1;
    uint8_t minimumSize = 0;  ///< Bytes that even the smallest mip level takes.

    /// True when any of the given flags is set.
    constexpr bool has(uint32_t anyOf) const { return (flags & anyOf) != 0; }
};

/// The format names in value order, ended by a null pointer.
const char* const* getPixelFormatNames();

/// The name for messages: "unknown" for None.
const char* getPixelFormatName(E_PIXEL_FORMAT format);

namespace pixel_format
{

const SPixelFormatDesc& getDescription(E_PIXEL_FORMAT format);

constexpr bool isCompressed(E_PIXEL_FORMAT format)
{
    return format >= E_PIXEL_FORMAT::COMPRESSED_RGB_S3TC_DXT1 && format <= E_PIXEL_FORMAT::COMPRESSED_3DC_XY;
}

/// Either generation of PVRTC; their blocks are stored in twiddled order.
constexpr bool isPvrtc(E_PIXEL_FORMAT format)
{
    return format >= E_PIXEL_FORMAT::COMPRESSED_RGB_PVRTC_2BPP &&
           format <= E_PIXEL_FORMAT::COMPRESSED_RGBA_PVRTCII_4BPP;
}

/// Width, height or depth of a mip level; never 0.
constexpr uint32_t computeMipExtent(uint32_t extent, uint32_t level)
{
    return level < 32 && (extent >> level) != 0 ? extent >> level : 1;
}

/// Levels of a complete mip chain, level 0 included.
uint32_t computeMipLevelCount(uint32_t width, uint32_t height, uint32_t depth = 1);

/// Whether a size from a file or a caller can be held: no side is 0 or above 32768 pixels, and the pixels take at
/// most 256 MiB in the given format and as R8G8B8A8. The byte counts below cannot overflow for such a size.
bool isSizeSupported(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth = 1);

/// Bytes of one row of pixels, or of one row of blocks; rows are not aligned.
uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width);
uint32_t computeSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth = 1);

/// With `uniformPitch` every level keeps the pitch of level 0.
uint32_t computeMipLevelSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth, uint32_t level,
                             bool uniformPitch = false);
uint32_t computeMipChainSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                             uint32_t levelCount, bool uniformPitch = false);

/// For each destination byte, the source byte that goes there. Bytes that no channel sets keep their entry of `map`.
std::array<uint8_t, 4> computeByteSwizzle(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination,
                                          std::array<uint8_t, 4> map);

/// The first format with exactly these masks, or None.
E_PIXEL_FORMAT findFormatByMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);

/// Reverses the bytes of every unit, possibly in place. False, with nothing written, when there is nothing to swap.
bool swapByteOrder(E_PIXEL_FORMAT format, const void* source, uint32_t byteCount, bool nativeOrder, void* destination);

/// Expands rows of palette indices, packed highest bits first. The palette holds 2^bitsPerIndex entries.
bool unpackPalettized(const void* indices, uint32_t sourcePitch, uint32_t bitsPerIndex, E_PIXEL_FORMAT paletteFormat,
                      const void* palette, void* destination, uint32_t destinationPitch, uint32_t width,
                      uint32_t height, E_FRAMEBUFFER_FLIP flip);

/// Position of (x, y) in Morton order on a grid whose sides are powers of two.
uint32_t computeTwiddledIndex(uint32_t width, uint32_t height, uint32_t x, uint32_t y);

}  // namespace pixel_format
}  // namespace ombrel::video
