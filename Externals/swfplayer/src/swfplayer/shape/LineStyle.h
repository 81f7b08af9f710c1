#pragma once

#include "swfplayer/shape/FillStyle.h"

namespace swfplayer
{

/// How an edge of a shape is stroked. Only the width and the colour are drawn.
struct LineStyle
{
    float width = 0.0f;  ///< pixels
    RGBA color = {};

    // From DefineShape4.
    FillStyle fill = {};
    uint8_t startCap = 0;
    uint8_t endCap = 0;
    uint8_t join = 0;
    bool hasFill = false;
    bool noHorizontalScale = false;
    bool noVerticalScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    uint16_t miterLimit = 0;  ///< 8.8 fixed point

    /// Reads a LINESTYLE record, or for DefineShape4 a LINESTYLE2.
    void read(Stream& in, TagType tag, MovieDefinitionSub& movie);

    /// Reads a MORPHLINESTYLE record, or for DefineMorphShape2 a MORPHLINESTYLE2.
    static void readPair(Stream& in, TagType tag, MovieDefinitionSub& movie, LineStyle& start, LineStyle& end);

    /// Makes it the style of the items that are submitted next.
    void apply(DrawState& state) const;

    void setLerp(const LineStyle& a, const LineStyle& b, float t);

private:
    void readOptions(Stream& in);
};

}  // namespace swfplayer
