#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/CDriverBinding.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"

#include <memory>

namespace ombrel::scene
{

/// The smallest drawable unit: a set of vertex streams and the primitives that use them.
class CMeshBuffer : public IReferenceCounted
{
public:
    CMeshBuffer(boost::intrusive_ptr<video::CVertexStreams> streams, video::CPrimitiveStream primitives)
        : m_streams(std::move(streams)), m_primitives(std::move(primitives))
    {
    }

    /// A mesh buffer with its own stream set over the same GPU buffers, and without a draw cache.
    boost::intrusive_ptr<CMeshBuffer> clone() const;

    const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return m_streams; }
    void setVertexStreams(boost::intrusive_ptr<video::CVertexStreams> streams) { m_streams = std::move(streams); }
    video::CPrimitiveStream& getPrimitiveStream() { return m_primitives; }
    const video::CPrimitiveStream& getPrimitiveStream() const { return m_primitives; }

    /// Where the driver keeps vertices that are made for this buffer on the fly; may be null.
    video::CDriverBinding* getDrawCache() const { return m_drawCache.get(); }
    void setDrawCache(std::unique_ptr<video::CDriverBinding> cache) { m_drawCache = std::move(cache); }

    /// True for a CAppendMeshBuffer and its clones.
    bool isAppendBuffer() const { return m_isAppendBuffer; }

protected:
    bool m_isAppendBuffer = false;

private:
    boost::intrusive_ptr<video::CVertexStreams> m_streams;
    video::CPrimitiveStream m_primitives;
    std::unique_ptr<video::CDriverBinding> m_drawCache;
};

}  // namespace ombrel::scene
