/*
 * Turns a primitive stream into glDrawArrays or glDrawElements calls. drawPrimitives turns away
 * types and index sizes it cannot use, then picks a route by polygon mode and type: one call for
 * the whole stream, one call per polygon, or a temporary index list for quads without indices. The
 * first two routes end in drawRun, which decides between indexed and unindexed drawing.
 */
#include "ombrel/video/gles/GLPrimitives.h"

#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/video/gles/GL.h"

namespace ombrel::video
{
namespace
{

struct SPrimitiveKind
{
    GLenum mode;
    uint32_t corners;  ///< Of one polygon; 0 for points and lines.
    uint32_t stride;   ///< Indices from one polygon to the next.
};

// Looked up by the value of the primitive type, so the rows must keep the order of that
// enumeration.
constexpr SPrimitiveKind kKinds[] = {{GL_POINTS, 0, 0},    {GL_LINE_STRIP, 0, 0},     {GL_LINE_LOOP, 0, 0},
                                     {GL_LINES, 0, 0},     {GL_TRIANGLE_STRIP, 3, 1}, {GL_TRIANGLE_FAN, 3, 1},
                                     {GL_TRIANGLES, 3, 3}, {GL_TRIANGLE_STRIP, 4, 2}, {GL_TRIANGLE_FAN, 4, 4}};

/// Draws `count` of the stream's indices or vertices, from number `first` on.
void drawRun(const CPrimitiveStream& primitives, uintptr_t indexBase, GLenum mode, uint32_t first, uint32_t count)
{
    if (!primitives.indexBuffer)
        return glDrawArrays(mode, static_cast<GLint>(primitives.vertexStart + first), static_cast<GLsizei>(count));

    constexpr GLenum kIndexTypes[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};
    // With two-byte indices, `first` = 6 starts 12 bytes further on.
    const uintptr_t start = indexBase + primitives.indexOffset + first * getIndexSize(primitives.indexType);
    glDrawElements(mode, static_cast<GLsizei>(count), kIndexTypes[static_cast<size_t>(primitives.indexType)],
                   reinterpret_cast<const void*>(start));
}

void drawEachPolygon(const CPrimitiveStream& primitives, uintptr_t indexBase, GLenum mode)
{
    const SPrimitiveKind& kind = kKinds[primitives.primitiveType];
    // Leaves out an unfinished last polygon: 8 indices of separate triangles give runs at 0 and 3,
    // and 6 + 3 > 8 ends the loop. The stride must not be 0 or the loop would not end, so callers
    // pass only kinds with corners.
    for (uint32_t first = 0; first + kind.corners <= primitives.indexCount; first += kind.stride)
        drawRun(primitives, indexBase, mode, first, kind.corners);
}

void drawUnindexedSoftQuads(const CPrimitiveStream& primitives)
{
    core::ProcessVector<uint16_t> indices;
    indices.reserve(6 * primitives.getPrimitiveCount());
    for (uint32_t quad = 0; quad < primitives.getPrimitiveCount(); ++quad)
    {
        // Cuts the quad along the diagonal from 1 to 3, both halves wound the same way. With
        // vertexStart 0 the second quad gives 4, 5, 7, 7, 5, 6. The caller has checked that
        // vertexEnd fits in 16 bits.
        for (uint32_t corner : {0, 1, 3, 3, 1, 2})
            indices.push_back(static_cast<uint16_t>(primitives.vertexStart + 4 * quad + corner));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
}

}  // namespace

void drawPrimitives(const CPrimitiveStream& primitives, E_POLYGON_MODE mode, uintptr_t indexBase)
{
    const E_PRIMITIVE_TYPE type = primitives.primitiveType;
    if (type >= std::size(kKinds) || (primitives.indexBuffer && getIndexSize(primitives.indexType) == 0))
        return;

    const SPrimitiveKind& kind = kKinds[type];
    // The mode is tested before the type, so points and outlines override the table's own mode. A
    // filled quad strip drops an odd last index: 7 become 6.
    if (mode == EPM_POINT)
        drawRun(primitives, indexBase, GL_POINTS, 0, primitives.indexCount);
    else if (mode == EPM_LINE && kind.corners != 0)
        drawEachPolygon(primitives, indexBase, GL_LINE_LOOP);
    else if (type != EPT_QUADS)
        drawRun(primitives, indexBase, kind.mode, 0,
                type == EPT_QUAD_STRIP ? primitives.indexCount & ~1u : primitives.indexCount);
    else if (primitives.indexBuffer || primitives.vertexEnd > UINT16_MAX)
        drawEachPolygon(primitives, indexBase, kind.mode);
    else
        drawUnindexedSoftQuads(primitives);
}

}  // namespace ombrel::video
