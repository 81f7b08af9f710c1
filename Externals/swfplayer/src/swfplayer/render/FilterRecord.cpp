/*
 * Parses a counted list of filter records from a stream, and decides which filters are worth an
 * off-screen pass. For each entry the kind byte picks a reader that either fills the record or
 * steps over a body of known layout. Stepping over has to consume exactly the body's bytes,
 * because the next kind byte follows directly.
 */
#include "swfplayer/render/FilterRecord.h"

#include "swfplayer/core/io/Stream.h"

namespace swfplayer
{
namespace
{

constexpr int kColorSize = 4;

/// Blur sizes, angle, distance, strength and flags.
constexpr int kBevelTailSize = 4 * 4 + 2 + 1;

void skip(Stream& in, int bytes)
{
    // Stops at the first failure, so a large size computed from damaged data does not keep the
    // loop running.
    for (int i = 0; i < bytes && !in.hasFailed(); ++i)
        in.readU8();
}

void readBlurSize(Stream& in, FilterRecord& filter)
{
    filter.blurX = in.readFixed();
    filter.blurY = in.readFixed();
}

void readBlur(Stream& in, FilterRecord& filter)
{
    readBlurSize(in, filter);
    filter.quality = static_cast<int>(in.readUInt(5));
    // The five bits of the pass count leave three unused in their byte. A shadow needs no such
    // step, as its three flags and five bits fill a byte.
    in.align();
}

/// A drop shadow, or a glow, which has neither angle nor distance.
void readShadow(Stream& in, FilterRecord& filter)
{
    Shadow& shadow = filter.shadow;
    shadow.color.readRGBA(in);
    readBlurSize(in, filter);
    if (filter.kind == FilterDropShadow)
    {
        shadow.angle = in.readFixed();
        shadow.distance = in.readFixed();
    }
    // Fixed point with eight fractional bits: 256 is a strength of 1, 384 is 1.5.
    shadow.strength = in.readS16() / 256.0f;
    shadow.inner = in.readBool();
    shadow.knockout = in.readBool();
    shadow.compositeSource = in.readBool();
    filter.quality = static_cast<int>(in.readUInt(5));
}

void readColorMatrix(Stream& in, ColorMatrix& colors)
{
    for (int row = 0; row < ColorMatrix::kChannels; ++row)
    {
        // The stream holds each row's four factors followed by its offset, while the matrix is
        // stored by columns, so `at` does the reordering.
        for (int column = 0; column < ColorMatrix::kChannels; ++column)
            colors.at(row, column) = in.readFloat();
        colors.offsets[row] = in.readFloat() / ColorMatrix::kOffsetUnit;
    }
}

void skipConvolution(Stream& in)
{
    const int columns = in.readU8();
    const int rows = in.readU8();
    // For 3 x 3 this is 11 floats, so 44 + 4 + 1 = 49 bytes are skipped.
    const int floatCount = 2 + columns * rows;  // with the divisor and the bias
    skip(in, floatCount * 4 + kColorSize + 1);
}

/// False for a filter that is not kept.
bool readFilter(Stream& in, FilterRecord& filter)
{
    switch (filter.kind)
    {
    case FilterDropShadow:
    case FilterGlow: readShadow(in, filter); return true;
    case FilterBlur: readBlur(in, filter); return true;
    case FilterColorMatrix: readColorMatrix(in, filter.colorMatrix); return true;
    case FilterBevel: skip(in, 2 * kColorSize + kBevelTailSize); return false;
    case FilterGradientGlow:
    // Each gradient step takes a colour and one ratio byte: two steps give 2 * 5 + 19 = 29 bytes.
    case FilterGradientBevel: skip(in, in.readU8() * (kColorSize + 1) + kBevelTailSize); return false;
    case FilterConvolution: skipConvolution(in); return false;
    default: return false;
    }
}

}  // namespace

bool FilterRecord::isActive() const
{
    switch (kind)
    {
    case FilterBlur: return blurX > 1.0f || blurY > 1.0f;
    case FilterColorMatrix: return true;
    case FilterDisplacementMap: return displacement.scaleX != 0.0f || displacement.scaleY != 0.0f;
    default: return false;
    }
}

void readFilterList(Stream& in, FilterList& filters)
{
    const int count = in.readU8();
    for (int i = 0; i < count; ++i)
    {
        FilterRecord filter{.kind = static_cast<FilterKind>(in.readU8())};
        // The filter is read before the failure check, so a record cut off by the end of the data
        // is dropped.
        if (readFilter(in, filter) && !in.hasFailed())
            filters.push_back(std::move(filter));
    }
}

}  // namespace swfplayer
