#pragma once

#include "swfplayer/shape/LineStyle.h"
#include "swfplayer/shape/Path.h"

namespace swfplayer
{

/// The styles and the outline of a vector shape.
struct ShapeData
{
    std::vector<FillStyle> fillStyles;
    std::vector<LineStyle> lineStyles;
    std::vector<Path> paths;
    Rect bound;  ///< pixels

    // From DefineShape4 and DefineMorphShape2.
    Rect edgeBound;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;

    /// Appends a FILLSTYLEARRAY and a LINESTYLEARRAY.
    void readStyles(Stream& in, TagType tag, MovieDefinitionSub& movie);

    /// Appends the paths of a SHAPE record.
    void readPaths(Stream& in, TagType tag, MovieDefinitionSub& movie);

    /// Reads the byte with the two stroke flags.
    void readStrokeFlags(Stream& in);
};

/// A byte, of which 255 announces a count of 16 bits. 0 when the tag has no room for so many styles.
int readStyleCount(Stream& in);

/// In pixels, of the starts and the anchors; control points do not count.
Rect computeBound(std::span<const Path> paths);

}  // namespace swfplayer
