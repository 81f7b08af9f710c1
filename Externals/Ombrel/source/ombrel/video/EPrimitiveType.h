#pragma once

#include <cstdint>

namespace ombrel::video
{
enum E_PRIMITIVE_TYPE : uint8_t
{
    EPT_POINTS,
    EPT_LINE_STRIP,
    EPT_LINE_LOOP,
    EPT_LINES,
    EPT_TRIANGLE_STRIP,
    EPT_TRIANGLE_FAN,
    EPT_TRIANGLES,
    EPT_QUAD_STRIP,
    EPT_QUADS,
};

/// The number of whole primitives that `indexCount` indices make.
constexpr uint32_t getPrimitiveCount(E_PRIMITIVE_TYPE type, uint32_t indexCount)
{
    switch (type)
    {
    case EPT_POINTS:
    case EPT_LINE_LOOP: return indexCount;
    case EPT_LINE_STRIP: return indexCount > 1 ? indexCount - 1 : 0;
    case EPT_LINES: return indexCount / 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN: return indexCount > 2 ? indexCount - 2 : 0;
    case EPT_TRIANGLES: return indexCount / 3;
    case EPT_QUAD_STRIP: return indexCount > 2 ? (indexCount - 2) / 2 : 0;
    case EPT_QUADS: return indexCount / 4;
    }
    return 0;
}

/// The number of indices that `primitiveCount` primitives take.
constexpr uint32_t getIndexCount(E_PRIMITIVE_TYPE type, uint32_t primitiveCount)
{
    switch (type)
    {
    case EPT_POINTS:
    case EPT_LINE_LOOP: return primitiveCount;
    case EPT_LINE_STRIP: return primitiveCount + 1;
    case EPT_LINES: return 2 * primitiveCount;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN: return primitiveCount + 2;
    case EPT_TRIANGLES: return 3 * primitiveCount;
    case EPT_QUAD_STRIP: return 2 * primitiveCount + 2;
    case EPT_QUADS: return 4 * primitiveCount;
    }
    return 0;
}
}  // namespace ombrel::video
