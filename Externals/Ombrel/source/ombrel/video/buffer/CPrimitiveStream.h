#pragma once

#include "ombrel/video/EPrimitiveType.h"
#include "ombrel/video/buffer/IBuffer.h"

namespace ombrel::video
{

enum class E_INDEX_TYPE : uint8_t
{
    U8,
    U16,
    U32,
    None = 255
};

constexpr uint32_t getIndexSize(E_INDEX_TYPE type)
{
    return type <= E_INDEX_TYPE::U32 ? 1u << static_cast<uint32_t>(type) : 0;
}

/// Which vertices of a stream set a draw uses, and how they are connected.
struct CPrimitiveStream
{
    /// A run of vertices without indices.
    static CPrimitiveStream ofVertices(E_PRIMITIVE_TYPE type, uint32_t start, uint32_t end)
    {
        return {nullptr, 0, end - start, start, end, E_INDEX_TYPE::None, type};
    }

    uint32_t getPrimitiveCount() const { return video::getPrimitiveCount(primitiveType, indexCount); }
    uint32_t getVertexCount() const { return vertexEnd - vertexStart; }

    boost::intrusive_ptr<IBuffer> indexBuffer;  ///< Null for a draw without indices.
    uint32_t indexOffset = 0;                   ///< bytes
    uint32_t indexCount = 0;                    ///< The vertex count of a draw without indices.
    uint32_t vertexStart = 0;
    uint32_t vertexEnd = 0;  ///< One past the last vertex used.
    E_INDEX_TYPE indexType = E_INDEX_TYPE::None;
    E_PRIMITIVE_TYPE primitiveType = EPT_TRIANGLES;
};

}  // namespace ombrel::video
