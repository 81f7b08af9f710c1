#pragma once

#include "swfplayer/core/geom/RGBA.h"
#include "swfplayer/core/memory/Array.h"
#include "swfplayer/render/BitmapInfo.h"

#include <array>

namespace swfplayer
{

class Stream;

/// The numbers of the SWF format, and one more for a filter that only scripts can make.
enum FilterKind : int
{
    FilterDropShadow = 0,
    FilterBlur = 1,
    FilterGlow = 2,
    FilterBevel = 3,
    FilterGradientGlow = 4,
    FilterConvolution = 5,
    FilterColorMatrix = 6,
    FilterGradientBevel = 7,
    FilterDisplacementMap = 8
};

/// colour' = matrix x colour + offsets, with channels from 0 to 1.
struct ColorMatrix
{
    static constexpr int kChannels = 4;
    static constexpr float kOffsetUnit = 256.0f;  ///< files and scripts state offsets multiplied by this

    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< column after column
    std::array<float, kChannels> offsets = {};

    float& at(int row, int column) { return matrix[column * kChannels + row]; }
    float at(int row, int column) const { return matrix[column * kChannels + row]; }
};

/// Moves each pixel by two channels of another picture.
struct DisplacementMap
{
    int16_t componentX = 0;  ///< 0 red, 1 green, 2 blue, 3 alpha
    int16_t componentY = 0;
    Ptr<BitmapInfo> map;
    Point mapPoint;  ///< the map's corner, from the object's corner
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float mapScaleX = 1.0f;
    float mapScaleY = 1.0f;
};

/// Of a drop shadow or a glow.
struct Shadow
{
    RGBA color;
    float angle = 0.0f;  ///< radians
    float distance = 0.0f;
    float strength = 0.0f;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = false;
};

/// One filter of a display object. The kind says which fields count.
struct FilterRecord
{
    FilterKind kind = FilterDropShadow;
    ColorMatrix colorMatrix = {};
    DisplacementMap displacement = {};
    Shadow shadow = {};
    float blurX = 4.0f;  ///< pixels
    float blurY = 4.0f;
    int quality = 1;  ///< the number of passes

    /// Whether it is worth drawing a container off screen.
    bool isActive() const;
};

using FilterList = Array<FilterRecord>;

/// Reads a FILTERLIST record and appends its drop shadows, blurs, glows and colour matrices.
void readFilterList(Stream& in, FilterList& filters);

}  // namespace swfplayer
