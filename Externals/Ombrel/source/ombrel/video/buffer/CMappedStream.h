#pragma once

#include "ombrel/video/CVertexStreams.h"

#include <cstring>

namespace ombrel::video
{

/// Maps some vertices of one stream for the length of a scope. Tests false when they cannot be mapped.
class CMappedStream
{
public:
    CMappedStream(const SVertexStream& stream, uint32_t firstVertex, uint32_t vertexCount, E_BUFFER_MAP_ACCESS access)
        : m_buffer(stream.buffer.get()), m_stride(stream.stride)
    {
        if (!m_buffer || vertexCount == 0)
            return;
        const uint32_t length = (vertexCount - 1) * m_stride + getComponentSize(stream.type) * stream.count;
        m_data = static_cast<std::byte*>(m_buffer->map(access, stream.offset + firstVertex * m_stride, length));
    }

    ~CMappedStream()
    {
        if (m_data)
            m_buffer->unmap();
    }

    CMappedStream(const CMappedStream&) = delete;
    CMappedStream& operator=(const CMappedStream&) = delete;

    explicit operator bool() const { return m_data != nullptr; }

    /// Vertices count from the first one mapped.
    std::byte* at(uint32_t vertex) const { return m_data + size_t{vertex} * m_stride; }

    template <class T>
    T read(uint32_t vertex) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value), at(vertex), sizeof(T));
        return value;
    }

    template <class T>
    void write(uint32_t vertex, const T& value) const
    {
        std::memcpy(at(vertex), &value, sizeof(T));
    }

private:
    IBuffer* m_buffer;
    uint32_t m_stride;
    std::byte* m_data = nullptr;
};

}  // namespace ombrel::video
