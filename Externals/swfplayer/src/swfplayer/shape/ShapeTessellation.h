#pragma once

namespace swfplayer
{

class MeshSet;
struct ShapeData;

// Two switches for all shapes that are tessellated from now on; both start off. Without multisampling they are the
// only way to smooth edges.

/// Fills other than bitmaps get a fringe that fades out over about a pixel.
void setAntialiasedEdges(bool enabled);
bool getAntialiasedEdges();

/// Lines become polygons with a fringe, instead of the graphics card's lines.
void setPolygonLines(bool enabled);
bool getPolygonLines();

struct TessellationOptions
{
    bool antialiasedEdges = getAntialiasedEdges();
    bool polygonLines = getPolygonLines();

    /// The paths do not say on which side their fill really lies, so it has to be found out.
    bool probeFillSides = false;

    /// The curves may stray this many times further than the tolerance says; the fringes stay as they are.
    float curveCoarseness = 1.0f;
};

/// Fills an empty mesh set. Its tolerance is how many twips a curve may stray, and also sizes the fringes, in pixels.
void tessellateShape(MeshSet& meshes, const ShapeData& shape, const TessellationOptions& options = {});

}  // namespace swfplayer
