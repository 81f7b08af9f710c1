#pragma once

#include "ombrel/scene/mesh/CMeshBuffer.h"

#include <vector>

namespace ombrel::scene
{

/// A triangle list of fixed capacity that geometry is appended to. All bound streams share one vertex buffer.
class CAppendMeshBuffer final : public CMeshBuffer
{
public:
    /// The capacities are bytes.
    CAppendMeshBuffer(uint32_t vertexCapacity, uint32_t indexCapacity, video::IVideoDriver& driver,
                      video::E_BUFFER_USAGE usage, uint32_t attributeMask, video::E_INDEX_TYPE indexType);

    /// The stride stays 0 until setVertexSize.
    void bindStream(video::E_VERTEX_ATTRIBUTE slot, uint32_t offset, video::E_VERTEX_COMPONENT_TYPE type,
                    uint16_t count);
    void setVertexSize(uint32_t size);
    /// Forgets the layout and the content.
    void unbindStreams();
    /// Forgets the content.
    void rewind();

    /// Whether that much would fit into the empty buffer.
    bool canHold(uint32_t vertexCount, uint32_t indexCount) const;
    bool hasRoomFor(uint32_t vertexCount, uint32_t indexCount) const;
    /// Counts geometry that was written behind what the buffer held, and extends the primitive stream over it.
    void commit(uint32_t vertexCount, uint32_t indexCount);

    uint32_t getVertexSize() const { return m_vertexSize; }
    uint32_t getIndexSize() const { return video::getIndexSize(getPrimitiveStream().indexType); }
    uint32_t getUsedVertexCount() const { return getPrimitiveStream().vertexEnd; }
    uint32_t getUsedIndexCount() const { return getPrimitiveStream().indexCount; }
    bool isEmpty() const { return getUsedVertexCount() == 0 || getUsedIndexCount() == 0; }

    const boost::intrusive_ptr<video::IBuffer>& getVertexBuffer() const { return m_vertexBuffer; }
    const boost::intrusive_ptr<video::IBuffer>& getIndexBuffer() const { return getPrimitiveStream().indexBuffer; }
    /// In the order of binding.
    const std::vector<video::E_VERTEX_ATTRIBUTE>& getBoundSlots() const { return m_boundSlots; }

private:
    boost::intrusive_ptr<video::IBuffer> m_vertexBuffer;
    uint32_t m_vertexSize = 1;  ///< bytes
    std::vector<video::E_VERTEX_ATTRIBUTE> m_boundSlots;
};

}  // namespace ombrel::scene
