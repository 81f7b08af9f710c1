/*
 * Collects vertices and indices in two buffers of fixed capacity that are filled bit by bit. The
 * streams are bound first, then setVertexSize gives them their stride; after that a batch is
 * checked with hasRoomFor, written and made known with commit. rewind starts over in the same
 * storage, and unbindStreams also releases the layout.
 */
#include "ombrel/scene/mesh/CAppendMeshBuffer.h"

#include "ombrel/video/IVideoDriver.h"

namespace ombrel::scene
{
namespace
{

/// A buffer that can be written: through its host copy if it gets one, else through client memory.
boost::intrusive_ptr<video::IBuffer> createStorage(video::IVideoDriver& driver, video::E_BUFFER_TYPE type,
                                                   video::E_BUFFER_USAGE usage, uint32_t capacity)
{
    auto buffer = driver.createBuffer({.type = type, .usage = usage, .size = capacity});
    buffer->bind();
    // An empty buffer needs no memory, so it is left unbound.
    if (!buffer->isBound() && capacity != 0)
    {
        buffer->reset(capacity, memory::allocateBlock(capacity));
        buffer->bind();
    }
    return buffer;
}

}  // namespace

CAppendMeshBuffer::CAppendMeshBuffer(uint32_t vertexCapacity, uint32_t indexCapacity, video::IVideoDriver& driver,
                                     video::E_BUFFER_USAGE usage, uint32_t attributeMask, video::E_INDEX_TYPE indexType)
    : CMeshBuffer(video::CVertexStreams::allocateFromMask(attributeMask & video::kAllAttributesMask),
                  {.indexBuffer = createStorage(driver, video::E_BUFFER_TYPE::Index, usage, indexCapacity),
                   .indexType = indexType}),
      m_vertexBuffer(createStorage(driver, video::E_BUFFER_TYPE::Vertex, usage, vertexCapacity))
{
    m_isAppendBuffer = true;
}

void CAppendMeshBuffer::bindStream(video::E_VERTEX_ATTRIBUTE slot, uint32_t offset, video::E_VERTEX_COMPONENT_TYPE type,
                                   uint16_t count)
{
    video::SVertexStream* stream = getVertexStreams()->findStream(slot);
    if (!stream)
        return;
    // The stride stays 0 until setVertexSize, which reaches only the slots bound by then. An
    // attribute without a stream is ignored above.
    stream->bind(m_vertexBuffer, offset, type, count, 0);
    getVertexStreams()->updateSharedBufferFlag();
    m_boundSlots.push_back(slot);
}

void CAppendMeshBuffer::setVertexSize(uint32_t size)
{
    // The stride has 16 bits, so the size must not exceed 65535.
    for (video::E_VERTEX_ATTRIBUTE slot : m_boundSlots)
        getVertexStreams()->getStream(slot).stride = static_cast<uint16_t>(size);
    m_vertexSize = size;
}

void CAppendMeshBuffer::unbindStreams()
{
    // The counts go to 0 before the streams lose their buffer, so none refer to vertices that are
    // gone.
    rewind();
    for (video::E_VERTEX_ATTRIBUTE slot : m_boundSlots)
        getVertexStreams()->getStream(slot).unbind();
    getVertexStreams()->updateSharedBufferFlag();
    m_boundSlots.clear();
}

void CAppendMeshBuffer::rewind()
{
    // Only the counts are reset; the buffers keep their size and contents.
    getPrimitiveStream().vertexEnd = 0;
    getPrimitiveStream().indexCount = 0;
    getVertexStreams()->setVertexCount(0);
}

bool CAppendMeshBuffer::canHold(uint32_t vertexCount, uint32_t indexCount) const
{
    // Takes totals from the start of the buffers, not additions. Indices of 16 bits limit the
    // vertices to 65535 however large the storage is. The products are formed in 64 bits because
    // two 32-bit factors can overflow.
    const bool addressable = getPrimitiveStream().indexType == video::E_INDEX_TYPE::U32 || vertexCount <= UINT16_MAX;
    return addressable && uint64_t{vertexCount} * m_vertexSize <= m_vertexBuffer->getSize() &&
           uint64_t{indexCount} * getIndexSize() <= getIndexBuffer()->getSize();
}

bool CAppendMeshBuffer::hasRoomFor(uint32_t vertexCount, uint32_t indexCount) const
{
    // With 16-bit indices and 60000 vertices in use, 6000 more are refused, since 66000 exceeds
    // 65535.
    return canHold(getUsedVertexCount() + vertexCount, getUsedIndexCount() + indexCount);
}

// Checks nothing itself, so room must have been confirmed before. The streams are given the new
// total, which is why the primitive stream is advanced first.
void CAppendMeshBuffer::commit(uint32_t vertexCount, uint32_t indexCount)
{
    getPrimitiveStream().vertexEnd += vertexCount;
    getPrimitiveStream().indexCount += indexCount;
    getVertexStreams()->setVertexCount(getUsedVertexCount());
}

}  // namespace ombrel::scene
