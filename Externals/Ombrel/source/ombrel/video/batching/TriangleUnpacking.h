#pragma once

#include "ombrel/video/buffer/CPrimitiveStream.h"

namespace ombrel::video
{

/// Writes the primitives from `first` to `end` as a triangle list of `Index` (uint16_t or uint32_t), with `offset`
/// added to every index and the triangles `stride` bytes apart. Returns the place after the last triangle.
/// For strips and quad strips, `indices` points at the first index of primitive `first`.
template <class Index>
Index* unpackTriangles(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, E_INDEX_TYPE indexType, const void* indices,
                       Index* out, uint32_t stride, int32_t offset);

/// The same for a run of vertices numbered from `offset`. Quads give nothing.
template <class Index>
Index* unpackTriangles(E_PRIMITIVE_TYPE type, uint32_t first, uint32_t end, Index* out, uint32_t stride,
                       int32_t offset);

/// The number of triangles that so many primitives unpack to; 0 for points and lines.
uint32_t getTriangleCount(E_PRIMITIVE_TYPE type, uint32_t primitiveCount);

}  // namespace ombrel::video
