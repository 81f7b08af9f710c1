#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

namespace ombrel::collada::ps
{

/// Maps the streams' buffer for the length of a bake that has no batch to write into.
class CMappedStreams
{
public:
    explicit CMappedStreams(video::CVertexStreams& streams)
        : m_buffer(streams.getStream(video::EVA_POSITION).buffer.get())
    {
        auto* data =
            m_buffer ? static_cast<std::byte*>(m_buffer->map(video::E_BUFFER_MAP_ACCESS::Write, 0, m_buffer->getSize()))
                     : nullptr;
        m_pointers = SVertexWritePointers::fromStreams(streams, data);
    }
    ~CMappedStreams()
    {
        if (m_pointers.position.data)
            m_buffer->unmap();
    }
    CMappedStreams(const CMappedStreams&) = delete;
    CMappedStreams& operator=(const CMappedStreams&) = delete;

    const SVertexWritePointers* get() const { return m_pointers.position.data ? &m_pointers : nullptr; }

private:
    video::IBuffer* m_buffer;
    SVertexWritePointers m_pointers;
};

}  // namespace ombrel::collada::ps
