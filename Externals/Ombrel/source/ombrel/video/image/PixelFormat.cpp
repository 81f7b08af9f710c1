/*
 * Describes pixel layouts through one constant table and answers questions about them: names, byte
 * sizes, byte order, channel order and palette expansion. The table is indexed by the value of
 * E_PIXEL_FORMAT, so getDescription is a plain array access, and the size, swizzle and byte-order
 * functions start from the row it returns. Sizes build on each other: a pitch gives the size of a
 * slice, slices give a mip level, and levels give a chain. There is no mutable state, so calls
 * need no order, but sizes are computed in 32 bits and count on isSizeSupported having accepted
 * the dimensions first.
 */
#include "ombrel/video/image/PixelFormat.h"

#include "ombrel/Log.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ombrel::video
{
namespace
{

using Desc = SPixelFormatDesc;
using Unit = SPixelFormatDesc::Unit;

// Short forms of the flags that keep the table rows on one line; they combine with |, so A | P is
// a packed format with alpha.
constexpr uint32_t A = Desc::HasAlpha, F = Desc::Float, L = Desc::Luminance, D = Desc::Depth, S = Desc::Stencil,
                   P = Desc::Packed;
// Stands for a channel without a unit of its own. computeByteSwizzle passes over such channels, so
// packed colour formats such as R5G6B5 leave its map unchanged.
constexpr uint8_t no = Desc::kNoPosition;

// Builds the description of a block-compressed format. Unit, shifts, positions and masks keep
// their defaults, since a channel of a block has no fixed place in memory.
constexpr Desc blocks(uint32_t flags, uint8_t channels, uint8_t blockBytes, uint8_t blockWidth, uint8_t minimumSize)
{
    constexpr uint8_t kBlockHeight = 4;
    // The average bits per pixel come from the block: 8 bytes over 4x4 pixels give 64 / 16 = 4,
    // and 8 bytes over 8x4 pixels give 64 / 32 = 2.
    return {.flags = flags | Desc::Compressed,
            .bytes = blockBytes,
            .bits = static_cast<uint8_t>(blockBytes * 8 / (blockWidth * kBlockHeight)),
            .channelCount = channels,
            .blockWidth = blockWidth,
            .blockHeight = kBlockHeight,
            .minimumSize = minimumSize};
}

// One table row. Its index must equal the enum value, because getDescription looks rows up by
// index and findFormatByMasks turns an index back into a format. The static_assert below the table
// checks only the number of rows, so a row inserted in the wrong place still compiles.
struct SRow
{
    // Null only in the closing row, the one for None, where it ends the list that
    // getPixelFormatNames returns.
    const char* name;
    Desc desc;
};

// clang-format off
constexpr SRow kFormats[] = {
    // name               flags      unit       bytes bits channels, then by channel: bits, shifts, positions, masks
    {"L8",                {L,         Unit::U8,   1,   8, 1, { 8,  8,  8,  0}, { 0,  0,  0,  0}, { 0,  0,  0, no}, {0xFF, 0xFF, 0xFF, 0}}},
    {"L16",               {L,         Unit::U16,  2,  16, 1, {16, 16, 16,  0}, { 0,  0,  0,  0}, { 0,  0,  0, no}, {0xFFFF, 0xFFFF, 0xFFFF, 0}}},
    {"A8",                {A,         Unit::U8,   1,   8, 1, { 0,  0,  0,  8}, { 0,  0,  0,  0}, {no, no, no,  0}, {0, 0, 0, 0xFF}}},
    {"A8L8",              {A | L,     Unit::U8,   2,  16, 2, { 8,  0,  0,  8}, { 8,  0,  0,  0}, { 1,  1,  1,  0}, {0xFF00, 0xFF00, 0xFF00, 0xFF}}},
    {"L8A8",              {A | L,     Unit::U8,   2,  16, 2, { 8,  0,  0,  8}, { 0,  0,  0,  8}, { 0,  0,  0,  1}, {0xFF, 0xFF, 0xFF, 0xFF00}}},
    {"R5G6B5",            {P,         Unit::U16,  2,  16, 3, { 5,  6,  5,  0}, {11,  5,  0,  0}, {no, no, no, no}, {0xF800, 0x7E0, 0x1F, 0}}},
    {"A4R4G4B4",          {A | P,     Unit::U16,  2,  16, 4, { 4,  4,  4,  4}, { 8,  4,  0, 12}, {no, no, no, no}, {0xF00, 0xF0, 0xF, 0xF000}}},
    {"R4G4B4A4",          {A | P,     Unit::U16,  2,  16, 4, { 4,  4,  4,  4}, {12,  8,  4,  0}, {no, no, no, no}, {0xF000, 0xF00, 0xF0, 0xF}}},
    {"B4G4R4A4",          {A | P,     Unit::U16,  2,  16, 4, { 4,  4,  4,  4}, { 4,  8, 12,  0}, {no, no, no, no}, {0xF0, 0xF00, 0xF000, 0xF}}},
    {"A1R5G5B5",          {A | P,     Unit::U16,  2,  16, 4, { 5,  5,  5,  1}, {10,  5,  0, 15}, {no, no, no, no}, {0x7C00, 0x3E0, 0x1F, 0x8000}}},
    {"R5G5B5A1",          {A | P,     Unit::U16,  2,  16, 4, { 5,  5,  5,  1}, {11,  6,  1,  0}, {no, no, no, no}, {0xF800, 0x7C0, 0x3E, 0x1}}},
    {"R8G8B8",            {0,         Unit::U8,   3,  24, 3, { 8,  8,  8,  0}, { 0,  8, 16,  0}, { 0,  1,  2, no}, {0xFF, 0xFF00, 0xFF0000, 0}}},
    {"B8G8R8",            {0,         Unit::U8,   3,  24, 3, { 8,  8,  8,  0}, {16,  8,  0,  0}, { 2,  1,  0, no}, {0xFF0000, 0xFF00, 0xFF, 0}}},
    {"A8R8G8B8",          {A,         Unit::U8,   4,  32, 4, { 8,  8,  8,  8}, { 8, 16, 24,  0}, { 1,  2,  3,  0}, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}}},
    {"B8G8R8A8",          {A,         Unit::U8,   4,  32, 4, { 8,  8,  8,  8}, {16,  8,  0, 24}, { 2,  1,  0,  3}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}},
    {"R8G8B8A8",          {A,         Unit::U8,   4,  32, 4, { 8,  8,  8,  8}, { 0,  8, 16, 24}, { 0,  1,  2,  3}, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}},
    {"A8B8G8R8",          {A,         Unit::U8,   4,  32, 4, { 8,  8,  8,  8}, {24, 16,  8,  0}, { 3,  2,  1,  0}, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}}},
    {"B8G8R8X8",          {A,         Unit::U8,   4,  32, 4, { 8,  8,  8,  8}, {16,  8,  0, 24}, { 2,  1,  0,  3}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}},
    {"A2B10G10R10",       {A | P,     Unit::U32,  4,  32, 4, {10, 10, 10,  2}, { 0, 10, 20, 30}, {no, no, no, no}, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}}},

    {"COMPRESSED_RGB_S3TC_DXT1",              blocks(0, 3,  8, 4,  0)},
    {"COMPRESSED_RGBA_S3TC_DXT1",             blocks(A, 4,  8, 4,  0)},
    {"COMPRESSED_RGBA_S3TC_DXT3",             blocks(A, 4, 16, 4,  0)},
    {"COMPRESSED_RGBA_S3TC_DXT5",             blocks(A, 4, 16, 4,  0)},
    {"COMPRESSED_RGB_PVRTC_2BPP",             blocks(0, 3,  8, 8, 32)},
    {"COMPRESSED_RGBA_PVRTC_2BPP",            blocks(A, 4,  8, 8, 32)},
    {"COMPRESSED_RGB_PVRTC_4BPP",             blocks(0, 3,  8, 4, 32)},
    {"COMPRESSED_RGBA_PVRTC_4BPP",            blocks(A, 4,  8, 4, 32)},
    {"COMPRESSED_RGB_PVRTCII_2BPP",           blocks(0, 3,  8, 8, 32)},
    {"COMPRESSED_RGBA_PVRTCII_2BPP",          blocks(A, 4,  8, 8, 32)},
    {"COMPRESSED_RGB_PVRTCII_4BPP",           blocks(0, 3,  8, 4, 32)},
    {"COMPRESSED_RGBA_PVRTCII_4BPP",          blocks(A, 4,  8, 4, 32)},
    {"COMPRESSED_RGB8_ETC",                   blocks(0, 3,  8, 4,  8)},
    {"COMPRESSED_RGB8_ETC",                   blocks(0, 3,  8, 4,  8)},
    {"COMPRESSED_RGB8_A4_ETC",                blocks(A, 4, 16, 4, 16)},
    {"COMPRESSED_ATC_RGB",                    blocks(0, 3,  8, 4,  8)},
    {"COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA",    blocks(A, 4, 16, 4, 16)},
    {"OMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA", blocks(A, 4, 16, 4, 16)},  // spelled so in attribute files
    {"COMPRESSED_3DC_X",                      blocks(0, 1,  8, 4,  8)},
    {"COMPRESSED_3DC_XY",                     blocks(0, 2, 16, 4, 16)},

    {"RGBA32I",           {A,         Unit::U32, 16, 128, 4, {32, 32, 32, 32}, { 0,  0,  0,  0}, { 0,  1,  2,  3}, {}}},
    {"RGB16F",            {F,         Unit::F16,  6,  48, 3, {16, 16, 16,  0}, { 0,  0,  0,  0}, { 0,  1,  2, no}, {}}},
    {"RGBA16F",           {A | F,     Unit::F16,  8,  64, 4, {16, 16, 16, 16}, { 0,  0,  0,  0}, { 0,  1,  2,  3}, {}}},
    {"RGB32F",            {F,         Unit::F32, 12,  96, 3, {32, 32, 32,  0}, { 0,  0,  0,  0}, { 0,  1,  2, no}, {}}},
    {"RGBA32F",           {A | F,     Unit::F32, 16, 128, 4, {32, 32, 32, 32}, { 0,  0,  0,  0}, { 0,  1,  2,  3}, {}}},
    {"EPF_LF",            {F | L,     Unit::F32,  4,  32, 1, {32, 32, 32,  0}, { 0,  0,  0,  0}, { 0,  0,  0, no}, {0xFFFF, 0xFFFF, 0xFFFF, 0}}},
    {"DEPTH16",           {D,         Unit::U16,  2,  16, 1, {16,  0,  0,  0}, { 0,  0,  0,  0}, { 0, no, no, no}, {0xFFFF, 0, 0, 0}}},
    {"DEPTH16_NONLINEAR", {D,         Unit::U16,  2,  16, 1, {16,  0,  0,  0}, { 0,  0,  0,  0}, { 0, no, no, no}, {0xFFFF, 0, 0, 0}}},
    {"DEPTH24",           {D | P,     Unit::U32,  4,  32, 1, {24,  0,  0,  0}, { 8,  0,  0,  0}, { 0, no, no, no}, {0xFFFFFF00, 0, 0, 0}}},
    {"DEPTH32",           {D,         Unit::U32,  4,  32, 1, {32,  0,  0,  0}, { 0,  0,  0,  0}, { 0, no, no, no}, {0xFFFFFFFF, 0, 0, 0}}},
    {"DEPTH32F",          {D,         Unit::F32,  4,  32, 1, {32,  0,  0,  0}, { 0,  0,  0,  0}, { 0, no, no, no}, {0xFFFFFFFF, 0, 0, 0}}},
    {"DEPTH24_STENCIL8",  {D | S | P, Unit::U32,  4,  32, 2, {24,  8,  0,  0}, { 8,  0,  0,  0}, {no, no, no, no}, {0xFFFFFF00, 0xFF, 0, 0}}},
    {"STENCIL1",          {S | P, Unit::SubByte,  1,   1, 1, { 1,  0,  0,  0}, { 0,  0,  0,  0}, {no, no, no, no}, {0xFFFFFFFE, 0, 0, 0}}},
    {"STENCIL4",          {S | P, Unit::SubByte,  1,   4, 1, { 4,  0,  0,  0}, { 0,  0,  0,  0}, {no, no, no, no}, {0xFFFFFFF8, 0, 0, 0}}},
    {"STENCIL8",          {S,         Unit::U8,   1,   8, 1, { 8,  0,  0,  0}, { 0,  0,  0,  0}, { 0, no, no, no}, {0xFFFFFFF0, 0, 0, 0}}},
    {nullptr,             {.blockWidth = 0, .blockHeight = 0, .blockDepth = 0}},
};
// clang-format on
static_assert(std::size(kFormats) == kPixelFormatCount + 1);

// Copies the names out of the rows at compile time, because callers of getPixelFormatNames need
// adjacent pointers, whereas in the table a description lies between one name and the next.
constexpr auto kNames = [] {
    std::array<const char*, std::size(kFormats)> names{};
    std::ranges::transform(kFormats, names.begin(), &SRow::name);
    return names;
}();

// The divisor must not be 0. The row for None has block sides of 0, but None does not count as
// compressed, so the callers never divide by them. For example, 5 pixels in blocks of 4 give (5 +
// 3) / 4 = 2 blocks.
constexpr uint32_t divideRoundingUp(uint32_t value, uint32_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// Source and destination may be the same buffer. Bytes after the last whole word are not written:
// with words of 4 and a count of 10, the last 2 bytes are left out.
template <size_t WordSize>
void reverseWords(const uint8_t* source, uint32_t byteCount, uint8_t* destination)
{
    for (size_t offset = 0; offset + WordSize <= byteCount; offset += WordSize)
    {
        uint8_t word[WordSize];
        // The word is reversed into a local copy first; writing straight to the destination would
        // overwrite bytes still to be read when both buffers are the same.
        std::reverse_copy(source + offset, source + offset + WordSize, word);
        std::memcpy(destination + offset, word, WordSize);
    }
}

}  // namespace

// Names are not unique: COMPRESSED_RGB8_ETC stands for two values, so a search that stops at the
// first match yields COMPRESSED_RGB8_ETC and never COMPRESSED_RGB8_ETC_VARIANT.
const char* const* getPixelFormatNames()
{
    return kNames.data();
}

const char* getPixelFormatName(E_PIXEL_FORMAT format)
{
    // None has a row too, but its name is null, so the comparison must exclude it to keep null out
    // of messages.
    return format < E_PIXEL_FORMAT::None ? kNames[static_cast<size_t>(format)] : "unknown";
}

namespace pixel_format
{

// The format must be None or below, as the index is not checked. None yields a description with 0
// bytes and 0 bits, and therefore sizes of 0. The reference points into the constant table and
// stays valid for the whole run.
const SPixelFormatDesc& getDescription(E_PIXEL_FORMAT format)
{
    return kFormats[static_cast<size_t>(format)].desc;
}

uint32_t computeMipLevelCount(uint32_t width, uint32_t height, uint32_t depth)
{
    // The bit width of the longest side is the number of halvings down to 1, plus one: 256x64
    // gives 9 levels, and a side of 5 gives 3 (5, 2, 1). The 1u makes the result at least 1 even
    // when every side is 0.
    return std::bit_width(std::max({width, height, depth, 1u}));
}

bool isSizeSupported(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth)
{
    constexpr uint32_t kMaxExtent = 32768;
    constexpr uint64_t kMaxBytes = 256 << 20;
    // Formats below 32 bits are measured as if they had 32, so that the limit also holds for their
    // pixels once expanded to R8G8B8A8.
    constexpr uint8_t kDecodedBits = 32;

    if (std::min({width, height, depth}) == 0 || std::max({width, height, depth}) > kMaxExtent)
        return false;
    const Desc& desc = getDescription(format);
    // Needs 64 bits: 32768 x 32768 pixels of 16 bytes are 2^34 bytes. As an example of the limit,
    // 8192x8192 in R8G8B8A8 takes exactly 256 MiB and passes, while RGBA16F at that size takes
    // twice as much and fails.
    const uint64_t sliceBytes = uint64_t{width} * height * std::max(desc.bits, kDecodedBits) / 8;
    return std::max<uint64_t>(sliceBytes, desc.minimumSize) * depth <= kMaxBytes;
}

uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width)
{
    const Desc& desc = getDescription(format);
    // A partly covered block counts in full: a row 5 pixels wide in DXT1 takes 2 blocks of 8
    // bytes, so 16 bytes.
    return isCompressed(format) ? divideRoundingUp(width, desc.blockWidth) * desc.bytes : width * desc.bits / 8;
}

uint32_t computeSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth)
{
    const Desc& desc = getDescription(format);
    const uint32_t rows = isCompressed(format) ? divideRoundingUp(height, desc.blockHeight) : height;
    // The minimum applies to each slice, before the multiplication by depth. An 8x8 slice in PVRTC
    // at 2 bits per pixel has 1 x 2 blocks, or 16 bytes, and is raised to 32, the 2x2 blocks that
    // decompressPvrtc reads for such a small image.
    return std::max<uint32_t>(computePitch(format, width) * rows, desc.minimumSize) * depth;
}

uint32_t computeMipLevelSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth, uint32_t level,
                             bool uniformPitch)
{
    // A uniform pitch holds only the width at level 0; height and depth still shrink. Level 1 of a
    // 64x64 image in R8G8B8A8 takes 32 * 32 * 4 = 4096 bytes, or 64 * 32 * 4 = 8192 with a uniform
    // pitch.
    return computeSize(format, uniformPitch ? width : computeMipExtent(width, level), computeMipExtent(height, level),
                       computeMipExtent(depth, level));
}

// No levels give 0 bytes. The count is not capped at a complete chain: sides stop shrinking at 1,
// so each further level adds the size of the smallest one. A 4x4 image in R8G8B8A8 with 3 levels
// takes 64 + 16 + 4 = 84 bytes.
uint32_t computeMipChainSize(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                             uint32_t levelCount, bool uniformPitch)
{
    uint32_t size = 0;
    for (uint32_t level = 0; level < levelCount; ++level)
        size += computeMipLevelSize(format, width, height, depth, level, uniformPitch);
    return size;
}

// From B8G8R8A8 to R8G8B8A8 the colour entries become 2, 1, 0 and alpha stays 3. From R8G8B8 to
// R8G8B8A8 the source has no alpha, so entry 3 keeps what the caller put in the map.
std::array<uint8_t, 4> computeByteSwizzle(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination, std::array<uint8_t, 4> map)
{
    const Desc& from = getDescription(source);
    const Desc& to = getDescription(destination);
    const auto route = [&](Desc::Channel channel) {
        if (to.positions[channel] != Desc::kNoPosition && from.positions[channel] != Desc::kNoPosition)
            map[to.positions[channel]] = from.positions[channel];
    };

    route(Desc::Red);
    // In a luminance format red, green and blue share one position. Routing green and blue as well
    // would overwrite the entry for red, and the result would take its value from blue.
    if (!to.has(Desc::Luminance))
    {
        route(Desc::Green);
        route(Desc::Blue);
    }
    route(Desc::Alpha);
    return map;
}

E_PIXEL_FORMAT findFormatByMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    const std::array masks{red, green, blue, alpha};
    // The search stops before the closing row, so a failed search ends at index kPixelFormatCount,
    // which is the value of None. Where formats share masks the earlier row wins: B8G8R8A8 is
    // found rather than B8G8R8X8, and L16 rather than EPF_LF.
    const SRow* row = std::find_if(kFormats, kFormats + kPixelFormatCount,
                                   [&](const SRow& candidate) { return candidate.desc.masks == masks; });
    return static_cast<E_PIXEL_FORMAT>(row - kFormats);
}

bool swapByteOrder(E_PIXEL_FORMAT format, const void* source, uint32_t byteCount, bool nativeOrder, void* destination)
{
    const Unit unit = getDescription(format).unit;
    // On false the destination stays untouched, so a caller with separate buffers still has to
    // copy the pixels itself.
    if (isCompressed(format) || nativeOrder || unit == Unit::U8)
        return false;

    // The unit is what gets reversed, not the pixel: RGBA16F swaps within each 2-byte channel,
    // while a packed word such as A2B10G10R10 is reversed as a whole 4 bytes.
    const auto reverse = unit == Unit::U16 || unit == Unit::F16 ? reverseWords<2> : reverseWords<4>;
    reverse(static_cast<const uint8_t*>(source), byteCount, static_cast<uint8_t*>(destination));
    return true;
}

// Both pitches are used as given; unlike in convert, 0 does not mean tightly packed rows. The
// checks come before the first write, so a refused call leaves the destination unchanged.
bool unpackPalettized(const void* indices, uint32_t sourcePitch, uint32_t bitsPerIndex, E_PIXEL_FORMAT paletteFormat,
                      const void* palette, void* destination, uint32_t destinationPitch, uint32_t width,
                      uint32_t height, E_FRAMEBUFFER_FLIP flip)
{
    if (indices == destination)
    {
        log("in-place unpacking of palettized image not supported", ELL_ERROR);
        return false;
    }
    // With these widths an index never straddles two bytes, which the extraction below relies on.
    // A width of 0 is refused too, as it has no bit set.
    if (!std::has_single_bit(bitsPerIndex) || bitsPerIndex > 8)
    {
        logWithHint("invalid bpp value", "should be 1, 2, 4 or 8", ELL_ERROR);
        return false;
    }
    const size_t entrySize = getDescription(paletteFormat).bytes;
    // Entries may take 1, 2 or 4 bytes. This turns away 3-byte formats such as R8G8B8,
    // block-compressed formats with their 8 or 16 bytes, and None with 0.
    if (!std::has_single_bit(entrySize) || entrySize > 4)
    {
        logWithHint("palette format not supported", getPixelFormatName(paletteFormat), ELL_ERROR);
        return false;
    }

    const uint32_t indexMask = (1u << bitsPerIndex) - 1;
    for (size_t y = 0; y < height; ++y)
    {
        // A flip moves only the row written to: with a height of 4, source row 0 lands in row 3.
        // The source is still read from top to bottom.
        const size_t destinationRow = flip == E_FRAMEBUFFER_FLIP::Vertical ? height - 1 - y : y;
        const uint8_t* in = static_cast<const uint8_t*>(indices) + y * sourcePitch;
        uint8_t* out = static_cast<uint8_t*>(destination) + destinationRow * destinationPitch;
        // The bit offset restarts with each row, so a row of indices always begins on a byte
        // boundary.
        for (size_t x = 0, bit = 0; x < width; ++x, bit += bitsPerIndex)
        {
            // The shift runs before the mask. With 4 bits per index, x = 0 shifts by 8 - 4 - 0 = 4
            // and reads the high half of the byte, and x = 1 shifts by 8 - 4 - 4 = 0 and reads the
            // low half.
            const uint32_t index = in[bit / 8] >> (8 - bitsPerIndex - bit % 8) & indexMask;
            std::memcpy(out + x * entrySize, static_cast<const uint8_t*>(palette) + index * entrySize, entrySize);
        }
    }
    return true;
}

// Both sides must be powers of two and (x, y) must lie on the grid. decompressPvrtc uses the
// result as the index of a block in its source.
uint32_t computeTwiddledIndex(uint32_t width, uint32_t height, uint32_t x, uint32_t y)
{
    uint32_t index = 0;
    uint32_t bit = 0;
    // Interleaves as many bits as the shorter side has, with y in the even places and x in the odd
    // ones. On a 4x4 grid x = 2, y = 1 gives 8 + 1 = 9.
    for (; (1u << bit) < std::min(width, height); ++bit)
        index |= (y >> bit & 1) << (2 * bit) | (x >> bit & 1) << (2 * bit + 1);
    // The remaining bits of the longer side go on top, so the grid is a row of Morton-ordered
    // squares. On an 8x2 grid x = 5, y = 1 interleaves one bit of each to 3, then adds 5 >> 1 << 2
    // = 8, which makes 11. On a square grid nothing remains and this adds 0.
    return index | (height < width ? x : y) >> bit << (2 * bit);
}

}  // namespace pixel_format
}  // namespace ombrel::video
