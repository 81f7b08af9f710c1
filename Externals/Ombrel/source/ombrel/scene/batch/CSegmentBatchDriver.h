#pragma once

#include "ombrel/scene/batch/BatchCallbacks.h"
#include "ombrel/scene/batch/TriangleClustering.h"
#include "ombrel/video/null/CNullDriver.h"

namespace ombrel::scene
{

/// A driver that collects what it is asked to draw, in world space, and reports it as batches of segments. A batch
/// ends when the material changes or its buffer is full. Points and lines are left out.
class CSegmentBatchDriver final : public video::CNullDriver
{
public:
    /// The capacities are bytes. The real driver and the manager must outlive this one.
    CSegmentBatchDriver(uint32_t vertexCapacity, uint32_t indexCapacity, video::IVideoDriver& realDriver,
                        const CSceneManager& manager);
    ~CSegmentBatchDriver() override;

    void setStartOfBatchCallback(IStartOfBatchCallback* callback) { m_onStartOfBatch = callback; }
    void setEndOfBatchCallback(IEndOfBatchCallback* callback) { m_onEndOfBatch = callback; }
    void setSegmentCompileCallback(ISegmentCompileCallback* callback) { m_onSegment = callback; }
    void setSegmentFilter(ISegmentFilter* filter) { m_filter = filter; }

    /// Cuts indexed triangle lists along a grid, in their own space. A side of 0, the default, leaves them whole.
    void setGridSegmentation(const core::vector3df& cellSize);
    /// Cuts them into clusters of neighbours instead, with about so many bytes of vertices each.
    void setClusterSegmentation(uint32_t maxSegmentBytes);

    /// Appends geometry with a material and a node of the caller's choice.
    void drawSegment(const SCompileInfo& draw);

    void draw(const video::CVertexStreams& streams, const video::CPrimitiveStream& primitives,
              video::CDriverBinding** binding) override;
    void drawMeshBuffer(const MeshBufferPtr& buffer) override;
    bool flushImpl(uint32_t flags) override;
    /// The buffers are the real driver's.
    boost::intrusive_ptr<video::IBuffer> createBuffer(video::SBufferDesc desc) override;

private:
    SCompileInfo describeDraw(const video::CVertexStreams& streams, const video::CPrimitiveStream& primitives) const;
    void append(const SCompileInfo& draw);
    void appendSegment(SCompileInfo segment);
    TriangleClusters findClusters(const SCompileInfo& draw, std::span<const uint16_t> indices) const;

    video::IVideoDriver& m_realDriver;
    const CSceneManager& m_manager;
    boost::intrusive_ptr<CAppendMeshBuffer> m_geometry;
    bool m_batchIsOpen = false;

    IStartOfBatchCallback* m_onStartOfBatch = nullptr;
    IEndOfBatchCallback* m_onEndOfBatch = nullptr;
    ISegmentCompileCallback* m_onSegment = nullptr;
    ISegmentFilter* m_filter = nullptr;
    core::vector3df m_cellSize;
    uint32_t m_maxSegmentBytes = 0;
};

}  // namespace ombrel::scene
