#pragma once

#include "swfplayer/render/DrawItem.h"

#include <vector>

namespace swfplayer
{

class GlyphTextureSource;

/// Consecutive glyphs of one texture and colour.
struct GlyphGroup
{
    Ptr<BitmapInfo> bitmap;
    RGBA color;
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
};

/// Where a glyph mesh is drawn.
struct GlyphPlacement
{
    Matrix matrix;
    CxForm cxForm;
};

/// Laid-out text, kept from frame to frame so that only what changed is computed again.
class GlyphMesh
{
public:
    /// Four corners to a glyph, in the order of `Quad` and the text's coordinates. Indices count from the first.
    void addGlyphs(BitmapInfo* bitmap, RGBA color, std::span<const Point> corners, std::span<const Point> uvs,
                   std::span<const uint16_t> cornerIndices);

    /// Empties the mesh for being built anew.
    void clear();

    /// False when the mesh was invalidated, or a glyph cache has changed its size since the last call.
    bool isStillValid(const GlyphTextureSource& source);

    std::vector<GlyphGroup> groups;
    std::vector<Point> positions;
    std::vector<Point> texCoords;
    std::vector<MeshVertex> vertices;  ///< written by the render handler
    std::vector<uint16_t> indices;     ///< from their group's first vertex
    bool needsRebuild = true;
    bool positionsDirty = true;  ///< set it when the placement's matrix changes
    bool colorsDirty = true;     ///< set it when the placement's colour transform changes

private:
    std::array<int, 4> m_cacheSizes = {};
};

}  // namespace swfplayer
