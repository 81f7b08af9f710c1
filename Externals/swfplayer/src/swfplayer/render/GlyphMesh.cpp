/*
 * Collects laid-out glyphs into groups that share a bitmap and colour, and tells when the result
 * has to be built again. Positions, texture coordinates and indices grow in step, and each group
 * records its range in them. Rebuilding starts with `clear`, which also resets the invalid mark.
 */
#include "swfplayer/render/GlyphMesh.h"

#include "swfplayer/render/GlyphTextureSource.h"

#include <utility>

namespace swfplayer
{

void GlyphMesh::addGlyphs(BitmapInfo* bitmap, RGBA color, std::span<const Point> corners, std::span<const Point> uvs,
                          std::span<const uint16_t> cornerIndices)
{
    const bool joinsLastGroup = !groups.empty() && groups.back().bitmap == bitmap && groups.back().color == color &&
                                groups.back().vertexCount + corners.size() <= kMaxMeshVertices;
    if (!joinsLastGroup)
        groups.push_back({.bitmap = bitmap,
                          .color = color,
                          .firstVertex = int(positions.size()),
                          .firstIndex = int(indices.size())});

    GlyphGroup& group = groups.back();
    // Rebases the indices on the group: a second glyph of four corners turns 0, 1, 2 into 4, 5, 6.
    // The vertex limit checked above keeps them within 16 bits.
    for (const uint16_t index : cornerIndices)
        indices.push_back(static_cast<uint16_t>(index + group.vertexCount));
    positions.insert(positions.end(), corners.begin(), corners.end());
    texCoords.insert(texCoords.end(), uvs.begin(), uvs.end());
    group.vertexCount += static_cast<int>(corners.size());
    group.indexCount += static_cast<int>(cornerIndices.size());
}

void GlyphMesh::clear()
{
    groups.clear();
    positions.clear();
    texCoords.clear();
    vertices.clear();
    indices.clear();
    needsRebuild = false;
}

bool GlyphMesh::isStillValid(const GlyphTextureSource& source)
{
    std::array<int, 4> sizes = {};
    int* size = sizes.data();
    for (const BitmapInfo* cache : {source.getGlyphCacheBitmap(), source.getBitmapFontCacheBitmap()})
    {
        *size++ = cache ? cache->getWidth() : 0;
        *size++ = cache ? cache->getHeight() : 0;
    }
    // The exchange comes first so that the new sizes are stored even when the mesh is already
    // invalid. A size change is therefore reported only once, and the caller must rebuild on
    // false.
    return std::exchange(m_cacheSizes, sizes) == sizes && !needsRebuild;
}

}  // namespace swfplayer
