/*
 * Converts rectangles of pixels between formats, with an optional vertical flip and rotation.
 * Equal formats go to a plain copy; for others convertBetweenFormats tries decompression,
 * luminance, reordering of whole components and finally bit fields, in that order. The arguments
 * travel in an SJob whose pitches have to be settled before a strategy runs. The per-pixel
 * strategies share forEachPixel, which walks the source row by row and writes where planWalk says.
 * Decompression may decode into a temporary buffer and call convert again for the remaining step.
 */
#include "ombrel/video/image/PixelConversion.h"

#include "ombrel/Log.h"
#include "ombrel/video/image/BlockDecoders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace ombrel::video::pixel_format
{
namespace
{

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

using Desc = SPixelFormatDesc;
using Unit = SPixelFormatDesc::Unit;
using Flip = E_FRAMEBUFFER_FLIP;
using Rotation = E_FRAMEBUFFER_ROTATION;

/// The arguments of one conversion, with both pitches settled.
struct SJob
{
    E_PIXEL_FORMAT sourceFormat;
    const uint8_t* source;
    uint32_t sourcePitch;
    E_PIXEL_FORMAT destinationFormat;
    uint8_t* destination;
    uint32_t destinationPitch;
    uint32_t width;
    uint32_t height;
    Flip flip;
    Rotation rotation;

    const Desc& from() const { return getDescription(sourceFormat); }
    const Desc& to() const { return getDescription(destinationFormat); }
    bool isInPlace() const { return source == destination; }
    bool isFlipped() const { return flip == Flip::Vertical; }
    // A flip is done by reading the source from the bottom: with 4 rows, y = 0 yields row 3.
    const uint8_t* getSourceRow(size_t y) const { return source + (isFlipped() ? height - 1 - y : y) * sourcePitch; }

    // A pitch of 0 stands for tightly packed rows. A quarter turn exchanges the sides, so the
    // destination of a 3x2 image has rows of 2 pixels.
    void settlePitches()
    {
        const bool sideways = rotation == Rotation::Quarter || rotation == Rotation::ThreeQuarters;
        if (sourcePitch == 0)
            sourcePitch = computePitch(sourceFormat, width);
        if (destinationPitch == 0)
            destinationPitch = computePitch(destinationFormat, sideways ? height : width);
    }
};

/// Where the source's pixels go in the destination, in bytes.
struct SDestinationWalk
{
    // Offset of the source's first pixel, counted from the start of the destination.
    ptrdiff_t start;
    // Added for each step to the right in the source; negative where that leads up or left in the
    // destination.
    ptrdiff_t pixelStep;
    // Added for each step down in the source.
    ptrdiff_t rowStep;
};

// Rotation becomes a start and two steps, so the pixel loop needs no cases. For a 3x2 image with
// one-byte pixels and a pitch of 2, Quarter gives start 4, pixel step -2 and row step 1: source
// row 0 lands at 4, 2, 0, which is the left column from the bottom up, and row 1 at 5, 3, 1.
SDestinationWalk planWalk(const SJob& job)
{
    const ptrdiff_t pixel = job.to().bytes;
    // Signed, because the steps below are negated.
    const ptrdiff_t pitch = job.destinationPitch;
    const ptrdiff_t lastColumn = ptrdiff_t{job.width} - 1;
    const ptrdiff_t lastRow = ptrdiff_t{job.height} - 1;
    switch (job.rotation)
    {
    case Rotation::Quarter: return {pitch * lastColumn, -pitch, pixel};
    case Rotation::Half: return {pitch * lastRow + pixel * lastColumn, -pixel, -pitch};
    // For the same 3x2 image, row 0 lands at 1, 3, 5: the right column from the top down.
    case Rotation::ThreeQuarters: return {pixel * lastRow, pitch, -pixel};
    default: return {0, pixel, pitch};
    }
}

void flipRowsInPlace(uint8_t* pixels, size_t pitch, size_t rowBytes, size_t rows)
{
    // Each row of the upper half trades places with its mirror image; with an odd count the middle
    // row stays. Bytes beyond `rowBytes` are not touched, so padding keeps its content.
    for (size_t y = 0; y < rows / 2; ++y)
        std::swap_ranges(pixels + y * pitch, pixels + y * pitch + rowBytes, pixels + (rows - 1 - y) * pitch);
}

/// Calls `convertPixel(in, out)` for each pixel. It has to read the whole pixel before it writes.
template <class ConvertPixel>
void forEachPixel(SJob job, ConvertPixel convertPixel)
{
    const size_t sourceStep = job.from().bytes;
    // Reading from the bottom while writing from the top would overwrite rows that are still to be
    // read. The rows are therefore exchanged first, and the flip is cleared in this function's own
    // copy of the job.
    if (job.isInPlace() && job.isFlipped())
    {
        flipRowsInPlace(job.destination, job.destinationPitch, job.width * sourceStep, job.height);
        job.flip = Flip::None;
    }

    const SDestinationWalk walk = planWalk(job);
    for (ptrdiff_t y = 0; y < job.height; ++y)
    {
        const uint8_t* in = job.getSourceRow(y);
        uint8_t* out = job.destination + walk.start + y * walk.rowStep;
        for (ptrdiff_t x = 0; x < job.width; ++x)
            convertPixel(in + x * sourceStep, out + x * walk.pixelStep);
    }
}

/// Turns a byte count of 1 to 4 into a compile-time constant.
template <class Function>
void withWordSize(size_t bytes, Function function)
{
    // The constant lets the callers use a fixed size in memcpy and in array bounds. Callers have
    // to pass 1 to 4, as anything else is handled as 4.
    switch (bytes)
    {
    case 1: return function(std::integral_constant<size_t, 1>{});
    case 2: return function(std::integral_constant<size_t, 2>{});
    case 3: return function(std::integral_constant<size_t, 3>{});
    default: return function(std::integral_constant<size_t, 4>{});
    }
}

/// Maps each pixel as one word, in a loop of its own for every pair of word sizes.
template <class ConvertWord>
void forEachWord(const SJob& job, ConvertWord convertWord)
{
    withWordSize(job.from().bytes, [&](auto sourceBytes) {
        withWordSize(job.to().bytes, [&](auto destinationBytes) {
            forEachPixel(job, [=](const uint8_t* in, uint8_t* out) {
                // Narrow pixels fill only the low bytes, so the rest has to start as zero.
                uint32_t word = 0;
                std::memcpy(&word, in, decltype(sourceBytes)::value);
                word = convertWord(word);
                std::memcpy(out, &word, decltype(destinationBytes)::value);
            });
        });
    });
}

/// Whether a pixel is one word whose masks select integer channels.
bool isIntegerWord(const Desc& desc)
{
    // Four bytes is the limit because the converters hold a pixel in a uint32_t. The test against
    // U32 depends on the order of the Unit enumerators.
    return desc.bytes >= 1 && desc.bytes <= 4 && desc.unit <= Unit::U32 && !desc.has(Desc::Stencil);
}

/// A channel as its mask places it. Luminance shows in all three colour channels.
struct SBitField
{
    // Mask 0x7E0 gives shift 5 and 6 bits. An absent channel has mask 0 and reads as 0; its shift
    // is set to 0 because counting the trailing zeros of 0 would give 32, too far to shift a
    // 32-bit word.
    SBitField(const Desc& desc, int channel)
        : mask(desc.masks[channel]), shift(mask != 0 ? std::countr_zero(mask) : 0), bits(std::popcount(mask))
    {
    }

    uint32_t read(uint32_t word) const { return (word & mask) >> shift; }
    // The largest value of the channel, 31 for 5 bits. It is 0 for an absent channel, so check
    // `bits` before dividing by it.
    float getMaximum() const { return static_cast<float>(mask >> shift); }

    // Has to stay the first member, since the constructor computes the other two from it.
    uint32_t mask;
    int shift;
    int bits;
};

/// Moves one channel between words. Widening repeats its bits, which is a multiplication; narrowing drops low bits.
class CChannelMover
{
public:
    // From 5 to 8 bits the loop sets bits 0 and 5, so the factor is 33 and the 10 bits produced
    // have 2 too many: 31 * 33 >> 2 = 255, and 16 becomes 132. From 8 to 5 bits the factor is 1
    // and the surplus 3, so 255 becomes 31.
    CChannelMover(SBitField from, SBitField to) : m_from(from), m_toShift(to.shift)
    {
        int repeatedBits = 0;
        // A source without the channel must not enter the loop, which would never advance by 0
        // bits.
        for (; from.bits != 0 && repeatedBits < to.bits; repeatedBits += from.bits)
            m_repeater |= 1u << repeatedBits;
        // Without the channel in the source the difference is negative, and a negative shift is
        // undefined.
        m_surplusBits = std::max(repeatedBits - to.bits, 0);
    }

    // Evaluated from left to right: multiply, drop the surplus bits, then move to the
    // destination's place.
    uint32_t operator()(uint32_t word) const { return m_from.read(word) * m_repeater >> m_surplusBits << m_toShift; }

private:
    SBitField m_from;
    int m_toShift = 0;
    uint32_t m_repeater = 0;  ///< 0 when either side lacks the channel.
    int m_surplusBits = 0;
};

bool convertBitFields(const SJob& job)
{
    const Desc& from = job.from();
    const Desc& to = job.to();
    if (!isIntegerWord(from) || !isIntegerWord(to))
        return false;

    const auto mover = [&](int channel) { return CChannelMover({from, channel}, {to, channel}); };
    // A source without alpha yields fully opaque pixels. If the destination has no alpha either,
    // its mask is 0 and nothing is added.
    const uint32_t opaque = from.has(Desc::HasAlpha) ? 0 : to.masks[Desc::Alpha];
    forEachWord(job, [red = mover(Desc::Red), green = mover(Desc::Green), blue = mover(Desc::Blue),
                      alpha = mover(Desc::Alpha),
                      opaque](uint32_t word) { return red(word) | green(word) | blue(word) | alpha(word) | opaque; });
    return true;
}

bool convertToLuminance(const SJob& job)
{
    const Desc& from = job.from();
    const Desc& to = job.to();
    // The weighting needs three colour channels that fit in one integer word, and a destination
    // that is not floating point.
    if (!isIntegerWord(from) || from.channelCount < 3 || to.has(Desc::Float))
    {
        log("conversion to luminance from float format not implemented yet", ELL_ERROR);
        return false;
    }

    const SBitField red(from, Desc::Red), green(from, Desc::Green), blue(from, Desc::Blue), alpha(from, Desc::Alpha);
    const SBitField toLuminance(to, Desc::Red), toAlpha(to, Desc::Alpha);
    // Each channel is scaled to the range 0 to 1 by its own maximum, so channels of different
    // widths weigh correctly. Pure green gives 0.59, which is stored in 8 bits as 150 because the
    // fraction is cut off.
    forEachWord(job, [=](uint32_t word) {
        const auto scaled = [word](const SBitField& field, float factor) {
            return factor * static_cast<float>(field.read(word)) / field.getMaximum();
        };
        const float luminance = scaled(red, 0.3f) + scaled(green, 0.59f) + scaled(blue, 0.11f);
        // Testing the bit count avoids a division by 0 where the source has no alpha; such pixels
        // get 255. The mask below discards the value if the destination has no alpha.
        const uint32_t opacity = alpha.bits != 0 ? static_cast<uint32_t>(scaled(alpha, 255.0f)) : 255;
        return static_cast<uint32_t>(luminance * toLuminance.getMaximum()) << toLuminance.shift |
               (opacity << toAlpha.shift & toAlpha.mask);
    });
    return true;
}

/// Whether the source has, as a whole unit of the same type, every channel that the destination has.
bool canReorder(const Desc& from, const Desc& to)
{
    // Packed channels are not whole units that could be moved by copying bytes.
    if (from.unit != to.unit || from.has(Desc::Packed) || to.has(Desc::Packed) || to.channelCount == 0)
        return false;
    // Dropping a channel is fine, adding one is not: RGBA to RGB passes, while RGB to RGBA is left
    // to convertBitFields, which fills in the alpha.
    for (int channel = 0; channel < Desc::ChannelCount; ++channel)
        if (to.positions[channel] != Desc::kNoPosition && from.positions[channel] == Desc::kNoPosition)
            return false;
    return true;
}

void reorderComponents(const SJob& job)
{
    // Entry i is the source component for destination component i. It counts components, not
    // bytes, hence the multiplication by the unit size below.
    const std::array<uint8_t, 4> map = computeByteSwizzle(job.sourceFormat, job.destinationFormat, {});
    const size_t count = job.to().channelCount;
    withWordSize(job.to().bytes / count, [&](auto unitBytes) {
        forEachPixel(job, [=](const uint8_t* in, uint8_t* out) {
            constexpr size_t kSize = decltype(unitBytes)::value;
            // All components are collected before any is written, because in place `in` and `out`
            // are the same bytes and exchanging red and blue would otherwise lose one of them.
            uint8_t components[4][kSize];
            for (size_t i = 0; i < std::size(components); ++i)
                std::memcpy(components[i], in + map[i] * kSize, kSize);
            for (size_t i = 0; i < std::min(count, std::size(components)); ++i)
                std::memcpy(out + i * kSize, components[i], kSize);
        });
    });
}

bool decompressEtc(const SJob& job)
{
    // The decoder writes R8G8B8 with a given pitch, so that format needs no detour. In place it
    // does, since decoded pixels would overwrite blocks not yet read.
    if (job.destinationFormat == E_PIXEL_FORMAT::R8G8B8 && !job.isInPlace())
    {
        decompressEtc1(job.source, job.sourcePitch, job.destination, job.destinationPitch, job.width, job.height,
                       job.flip);
        return true;
    }
    std::vector<uint8_t> rgb(computeSize(E_PIXEL_FORMAT::R8G8B8, job.width, job.height));
    decompressEtc1(job.source, job.sourcePitch, rgb.data(), job.width * 3, job.width, job.height, job.flip);
    // The flip is not passed on, because the decoder has already been given it.
    return convert(E_PIXEL_FORMAT::R8G8B8, rgb.data(), 0, job.destinationFormat, job.destination, job.destinationPitch,
                   job.width, job.height);
}

bool decompressPvr(const SJob& job)
{
    constexpr E_PIXEL_FORMAT kDecoded = E_PIXEL_FORMAT::R8G8B8A8;
    // The decoder takes no pitch, so the source has to be tightly packed.
    if (job.sourcePitch != computePitch(job.sourceFormat, job.width))
    {
        log("decompressing PVRTC formats with non \"natural\" pitch size not supported", ELL_ERROR);
        return false;
    }
    if (!std::has_single_bit(job.width) || !std::has_single_bit(job.height))
    {
        log("decompressing NPOT PVRTC images not supported", ELL_ERROR);
        return false;
    }

    std::vector<uint8_t> temporary;
    uint8_t* decoded = job.destination;
    // The decoder writes tightly packed R8G8B8A8. Any other destination, or one that is also the
    // source, gets its pixels through the temporary buffer.
    if (job.destinationFormat != kDecoded || job.destinationPitch != computePitch(kDecoded, job.width) ||
        job.isInPlace())
    {
        logWithHint("slow path decompression",
                    "destination is not R8G8B8A8 or does not have the \"natural\" pitch of that format", ELL_WARNING);
        temporary.resize(computeSize(kDecoded, job.width, job.height));
        decoded = temporary.data();
    }
    decompressPvrtc(job.source, job.from().bits == 2, job.width, job.height, decoded);
    // The decoder knows no flip, so it happens here. When it decoded straight into the
    // destination, source and destination are equal and this call merely exchanges rows, or does
    // nothing without a flip.
    return convert(kDecoded, decoded, 0, job.destinationFormat, job.destination, job.destinationPitch, job.width,
                   job.height, job.flip);
}

bool decompress(const SJob& job)
{
    using enum E_PIXEL_FORMAT;
    switch (job.sourceFormat)
    {
    case COMPRESSED_RGB8_ETC: return decompressEtc(job);
    case COMPRESSED_RGB_PVRTC_2BPP:
    case COMPRESSED_RGBA_PVRTC_2BPP:
    case COMPRESSED_RGB_PVRTC_4BPP:
    case COMPRESSED_RGBA_PVRTC_4BPP: return decompressPvr(job);
    case COMPRESSED_RGB_S3TC_DXT1:
    case COMPRESSED_RGBA_S3TC_DXT1:
    case COMPRESSED_RGBA_S3TC_DXT3:
    case COMPRESSED_RGBA_S3TC_DXT5: log("decompression of DXT formats not implemented", ELL_ERROR); return false;
    default: logf(ELL_ERROR, "decompression of %s not implemented", getPixelFormatName(job.sourceFormat)); return false;
    }
}

bool copy(const SJob& job)
{
    const bool compressed = isCompressed(job.sourceFormat);
    // Moving blocks would leave the pixels inside each block in their old order, so neither
    // operation can be done by copying.
    if (compressed && (job.isFlipped() || job.rotation != Rotation::None))
    {
        logf(ELL_ERROR, "%s compressed pixel format not supported", job.isFlipped() ? "flipping" : "rotating");
        return false;
    }

    const size_t rowBytes = computePitch(job.sourceFormat, job.width);
    // Compressed data is copied by rows of blocks, rounded up: a height of 10 with blocks 4 high
    // makes 3 rows.
    const size_t rows = compressed ? (job.height + job.from().blockHeight - 1) / job.from().blockHeight : job.height;
    if (rowBytes == 0 || rows == 0)
        return true;

    if (job.isInPlace())
    {
        if (job.sourcePitch != job.destinationPitch)
        {
            logWithHint("Bad conversion parameters", "in-place conversion with different pitch", ELL_ERROR);
            return false;
        }
        // Without a flip the data is already where it belongs, and nothing is done.
        if (job.isFlipped())
            flipRowsInPlace(job.destination, job.destinationPitch, rowBytes, rows);
    }
    else if (job.rotation != Rotation::None)
    {
        // forEachPixel applies a flip as well, so the two may be combined.
        forEachPixel(job, [size = job.from().bytes](const uint8_t* in, uint8_t* out) { std::memcpy(out, in, size); });
    }
    else if (!job.isFlipped() && job.sourcePitch == rowBytes && job.destinationPitch == rowBytes)
    {
        // With no padding on either side the whole image is one block of memory.
        std::memcpy(job.destination, job.source, rows * rowBytes);
    }
    else
    {
        // Copies only the bytes of the pixels, so padding in the destination keeps its content.
        for (size_t y = 0; y < rows; ++y)
            std::memcpy(job.destination + y * job.destinationPitch, job.getSourceRow(y), rowBytes);
    }
    return true;
}

bool convertBetweenFormats(const SJob& job)
{
    const Desc& from = job.from();
    const Desc& to = job.to();
    // In place, each pixel must be written over itself. Going from 16 to 32 bits, writing pixel 0
    // would destroy pixel 1 before it is read.
    if (job.isInPlace() &&
        (job.sourcePitch != job.destinationPitch ||
         computePitch(job.sourceFormat, job.width) != computePitch(job.destinationFormat, job.width)))
    {
        log("in place conversion with different format pitches not supported", ELL_ERROR);
        return false;
    }
    if (isCompressed(job.destinationFormat))
    {
        logWithHint("Compressed destination format not supported", getPixelFormatName(job.destinationFormat),
                    ELL_ERROR);
        return false;
    }
    if (isCompressed(job.sourceFormat))
        return decompress(job);
    // Asked before canReorder, since luminance is a weighted sum of the colours and cannot be had
    // by moving components.
    if (to.has(Desc::Luminance) && !from.has(Desc::Luminance))
        return convertToLuminance(job);
    // Units are moved without looking at their value, so this also serves floating point and
    // 32-bit integer formats and has to come before they are refused below.
    if (canReorder(from, to))
    {
        reorderComponents(job);
        return true;
    }
    if (from.has(Desc::Float) || to.has(Desc::Float))
    {
        log("handling floating point conversion (except swizzle from RGBA to RGB with same component type) "
            "not implemented yet",
            ELL_ERROR);
        return false;
    }
    if (from.unit == Unit::U32 || to.unit == Unit::U32)
    {
        log("handling integer (32 bits per component) conversion (except swizzle from RGBA to RGB with same "
            "component type) not implemented yet",
            ELL_ERROR);
        return false;
    }
    return convertBitFields(job);
}

}  // namespace

bool convert(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch, E_PIXEL_FORMAT destinationFormat,
             void* destination, uint32_t destinationPitch, uint32_t width, uint32_t height, Flip flip,
             Rotation rotation)
{
    // An empty image is a success, and planWalk never sees a last row or column of -1 from here.
    if (width == 0 || height == 0)
        return true;

    // A turned pixel can land on one not yet read, so the source is copied first. The flip is done
    // during that copy and the rotation afterwards; passing the flip on again would undo it. The
    // inner call has a different source and so does not come back here.
    if (source == destination && rotation != Rotation::None)
    {
        log("slow path conversion: in place rotation needs copying to a temporary buffer", ELL_WARNING);
        std::vector<uint8_t> temporary(computeSize(sourceFormat, width, height));
        return copyWithFlipAndRotation(sourceFormat, source, sourcePitch, temporary.data(), 0, width, height, flip,
                                       Rotation::None) &&
               convert(sourceFormat, temporary.data(), 0, destinationFormat, destination, destinationPitch, width,
                       height, Flip::None, rotation);
    }
    // The pitches are passed on unsettled, because the copy settles them itself.
    if (sourceFormat == destinationFormat)
        return copyWithFlipAndRotation(sourceFormat, source, sourcePitch, destination, destinationPitch, width, height,
                                       flip, rotation);

    SJob job{sourceFormat,
             static_cast<const uint8_t*>(source),
             sourcePitch,
             destinationFormat,
             static_cast<uint8_t*>(destination),
             destinationPitch,
             width,
             height,
             flip,
             rotation};
    // The in-place check compares the pitches, so zeros have to be replaced by real values first.
    job.settlePitches();
    return convertBetweenFormats(job);
}

bool copyWithFlipAndRotation(E_PIXEL_FORMAT format, const void* source, uint32_t sourcePitch, void* destination,
                             uint32_t destinationPitch, uint32_t width, uint32_t height, Flip flip, Rotation rotation)
{
    // Both formats are the same, so rows left at pitch 0 get equal pitches on both sides unless a
    // quarter turn exchanges width and height.
    SJob job{format,
             static_cast<const uint8_t*>(source),
             sourcePitch,
             format,
             static_cast<uint8_t*>(destination),
             destinationPitch,
             width,
             height,
             flip,
             rotation};
    job.settlePitches();
    return copy(job);
}

}  // namespace ombrel::video::pixel_format
