#pragma once

#include "ombrel/video/CVertexStreams.h"

#include <cstring>

namespace ombrel::scene
{

/// Maps a stream set that lies in one buffer for the length of a scope. Values must have the stream's format.
class CMappedVertices
{
public:
    CMappedVertices(const video::CVertexStreams& streams, video::E_BUFFER_MAP_ACCESS access)
        : m_streams(streams), m_map(streams.getStream(video::EVA_POSITION).buffer.get(), access)
    {
    }

    /// Does nothing for an attribute that the set lacks.
    template <class T>
    void write(video::E_VERTEX_ATTRIBUTE attribute, size_t vertex, const T& value) const
    {
        const video::SVertexStream* stream = m_streams.findStream(attribute);
        if (stream && m_map)
            std::memcpy(m_map.data() + stream->offset + vertex * stream->stride, &value, sizeof(T));
    }

private:
    const video::CVertexStreams& m_streams;
    video::MappedBufferRef m_map;
};

}  // namespace ombrel::scene
