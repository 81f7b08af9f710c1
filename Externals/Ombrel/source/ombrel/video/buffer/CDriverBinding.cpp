/*
 * Lays out the selected vertex streams interleaved in one buffer and points them at it. allocate
 * computes the packed offsets and stride, provides enough storage and then attaches the streams;
 * reuse attaches them to storage left by an earlier allocate. The capacity and mask recorded by
 * allocate decide whether reuse succeeds. release detaches the streams and empties the binding's
 * buffer but keeps the object for the next allocate, while reset lets go of the object itself.
 */
#include "ombrel/video/buffer/CDriverBinding.h"

#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::video
{
namespace
{

bool isSelected(const SVertexStream& stream, uint32_t mask)
{
    return (mask & attributeMask(stream.attribute)) != 0;
}

}  // namespace

// Offsets are running sums in stream order: a 12-byte stream followed by an 8-byte one gets 0 and
// 12, and the result is 20.
uint16_t computeStreamLayout(CVertexStreams& streams, uint32_t mask)
{
    uint32_t size = 0;
    for (SVertexStream& stream : streams.getStreams())
    {
        if (!isSelected(stream, mask))
            continue;
        if (stream.type == EVCT_NONE)
        {
            stream.type = getDefaultFormat(stream.attribute).type;
            stream.count = getDefaultFormat(stream.attribute).count;
        }
        stream.offset = size;
        size += getComponentSize(stream.type) * stream.count;
    }
    return static_cast<uint16_t>(size);
}

void assignStreamBuffer(CVertexStreams& streams, uint32_t mask, const boost::intrusive_ptr<IBuffer>& buffer,
                        uint16_t stride, uint32_t baseOffset)
{
    for (SVertexStream& stream : streams.getStreams())
    {
        if (isSelected(stream, mask))
            stream.bind(buffer, stream.offset + baseOffset, stream.type, stream.count, stride);
    }
    streams.updateFlags();
}

boost::intrusive_ptr<IBuffer> takeStreamBuffer(CVertexStreams& streams, uint32_t mask)
{
    boost::intrusive_ptr<IBuffer> taken;
    for (SVertexStream& stream : streams.getStreams())
    {
        if (!isSelected(stream, mask))
            continue;
        // Streams without a buffer are passed over, so the result is the first non-null one.
        if (!taken)
            taken = stream.buffer;
        stream.buffer = nullptr;
    }
    streams.updateFlags();
    return taken;
}

E_VERTEX_STORAGE_RESULT CDriverBinding::allocate(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams,
                                                 E_BUFFER_USAGE usage, uint8_t hostBufferCount, bool wantClientCopy)
{
    const bool clientOnly = getUsageClass(usage) == E_BUFFER_USAGE::None;
    if (vertexCount == 0 || mask == 0 || (hostBufferCount == 0 && !clientOnly))
        return E_VERTEX_STORAGE_RESULT::Failed;
    // Usage and host buffer count apply only at creation; an existing buffer keeps its own. A
    // client-only request may pass a count of 0, which becomes 1 here.
    if (!m_buffer)
        m_buffer =
            m_driver->createBuffer({.usage = usage, .hostBufferCount = clientOnly ? uint8_t{1} : hostBufferCount});

    const uint16_t stride = computeStreamLayout(streams, mask);
    const uint32_t size = vertexCount * stride;
    if (m_buffer->getSize() < size)
    {
        if (wantClientCopy || clientOnly)
        {
            m_buffer->reset(size, memory::allocateBlock(size));
        }
        else
        {
            m_buffer->reset(size, nullptr);
            m_buffer->bind();
        }
        // Either copy will do: where the usage cannot go without client data, the reset to null
        // allocates a block instead.
        if (!m_buffer->getClientData() && !m_buffer->isBound())
        {
            reset();
            return E_VERTEX_STORAGE_RESULT::Failed;
        }
    }

    assignStreamBuffer(streams, mask, m_buffer, stride);
    m_vertexCapacity = vertexCount;
    m_attributeMask = mask;
    return E_VERTEX_STORAGE_RESULT::Ready;
}

E_VERTEX_STORAGE_RESULT CDriverBinding::reuse(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams)
{
    if (!m_buffer)
        return E_VERTEX_STORAGE_RESULT::NoStorage;
    // The layout depends on the mask, so it must match exactly. After release the capacity is 0,
    // which refuses one vertex or more until allocate runs again.
    if (vertexCount > m_vertexCapacity || mask != m_attributeMask)
        return E_VERTEX_STORAGE_RESULT::Unsuitable;
    assignStreamBuffer(streams, mask, m_buffer, computeStreamLayout(streams, mask));
    return E_VERTEX_STORAGE_RESULT::Ready;
}

void CDriverBinding::release(CVertexStreams* streams, uint32_t mask)
{
    const boost::intrusive_ptr<IBuffer> buffer = streams ? takeStreamBuffer(*streams, mask) : nullptr;
    // Streams that point into the source have its buffer, which is not the binding's to empty.
    if (!buffer || buffer != m_buffer)
        return;
    // At size 0 the buffer drops its client data whatever its usage needs.
    buffer->reset(0, nullptr);
    m_vertexCapacity = 0;
}

void CDriverBinding::reset()
{
    m_buffer = nullptr;
    m_vertexCapacity = 0;
    m_attributeMask = 0;
}

// Only records the link; allocate and reuse do not consult it.
void CDriverBinding::setSource(IBindingSource* source, uint32_t segmentId)
{
    m_source = source;
    m_segmentId = segmentId;
}

}  // namespace ombrel::video
