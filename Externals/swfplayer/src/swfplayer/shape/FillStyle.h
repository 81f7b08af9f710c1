#pragma once

#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/core/geom/RGBA.h"
#include "swfplayer/core/memory/Array.h"
#include "swfplayer/render/BitmapInfo.h"

namespace swfplayer
{

class MovieDefinitionSub;
class Stream;
enum class TagType : uint16_t;
struct DrawState;

/// One stop of a gradient.
struct GradientRecord
{
    uint8_t ratio = 0;  ///< its place on the ramp
    RGBA color;

    void read(Stream& in, TagType tag);
};

/// How an area of a shape is painted.
struct FillStyle
{
    /// The type byte of the SWF format.
    enum class Kind : uint8_t
    {
        Solid = 0x00,
        LinearGradient = 0x10,
        RadialGradient = 0x12,
        FocalGradient = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        RepeatingBitmapUnsmoothed = 0x42,
        ClippedBitmapUnsmoothed = 0x43
    };

    Kind kind = Kind::Solid;
    RGBA color = {};  ///< of a gradient, its first stop's
    Array<GradientRecord> gradient = {};
    Matrix bitmapMatrix = {};             ///< from the shape's pixels to those of the bitmap or the ramp
    mutable Ptr<BitmapInfo> bitmap = {};  ///< a gradient's ramp is made when it is missing

    /// Reads a FILLSTYLE record.
    void read(Stream& in, TagType tag, MovieDefinitionSub& movie);

    /// Reads a MORPHFILLSTYLE record.
    static void readPair(Stream& in, TagType tag, MovieDefinitionSub& movie, FillStyle& start, FillStyle& end);

    bool isBitmapFill() const { return kind >= Kind::RepeatingBitmap && kind <= Kind::ClippedBitmapUnsmoothed; }
    bool hasRamp() const { return kind == Kind::LinearGradient || kind == Kind::RadialGradient; }

    /// Makes it the fill of the items that are submitted next. False when it has nothing to paint with.
    bool apply(DrawState& state) const;

    /// `a` and `b` are of one kind and have equally many stops.
    void setLerp(const FillStyle& a, const FillStyle& b, float t);

    /// Transparent when there are no stops.
    RGBA sampleGradient(int ratio) const;
    Ptr<BitmapInfo> createGradientBitmap() const;
};

}  // namespace swfplayer
