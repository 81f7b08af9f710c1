#pragma once

#include "ombrel/scene/IRenderReceiver.h"
#include "ombrel/scene/batch/CSegmentBatchDriver.h"

namespace ombrel::scene
{

/// Turns a part of a scene into a batch mesh:
///
///     SBatchMeshCompiler compiler(driver, manager, *mesh, vertexBytes, indexBytes);
///     manager.drawSubtreeIntoTarget(scenery, compiler);
///
/// The scenery's buffers must be readable, which in OpenGL ES means that they have kept their client data.
class SBatchMeshCompiler final : public IRenderReceiver,
                                 private IStartOfBatchCallback,
                                 private ISegmentCompileCallback,
                                 private IEndOfBatchCallback
{
public:
    /// The capacities limit one batch, in bytes. The callbacks may be null.
    SBatchMeshCompiler(video::IVideoDriver& driver, CSceneManager& manager, CBatchMesh& target, uint32_t vertexCapacity,
                       uint32_t indexCapacity, ISegmentCompileCallback* onSegment = nullptr,
                       IEndOfBatchCallback* onEndOfBatch = nullptr, IStartOfBatchCallback* onStartOfBatch = nullptr,
                       video::E_BUFFER_USAGE vertexUsage = video::E_BUFFER_USAGE::Static,
                       video::E_BUFFER_USAGE indexUsage = video::E_BUFFER_USAGE::Static);
    SBatchMeshCompiler(const SBatchMeshCompiler&) = delete;
    SBatchMeshCompiler& operator=(const SBatchMeshCompiler&) = delete;

    CSegmentBatchDriver& getBatchDriver() override { return *m_batchDriver; }
    /// Constructs the target mesh.
    void postProcess() override;

private:
    void operator()(const MaterialPtr& material) override;
    void operator()(SCompileInfo& segment) override;
    void operator()(const CAppendMeshBuffer& geometry, const MaterialPtr& material) override;

    MaterialPtr createBatchMaterial(const video::CMaterial& source) const;
    MeshBufferPtr copyGeometry(const CAppendMeshBuffer& geometry) const;

    video::IVideoDriver& m_driver;
    boost::intrusive_ptr<CSegmentBatchDriver> m_batchDriver;
    CBatchMesh& m_target;
    ISegmentCompileCallback* m_onSegment = nullptr;
    IEndOfBatchCallback* m_onEndOfBatch = nullptr;
    IStartOfBatchCallback* m_onStartOfBatch = nullptr;
    const video::E_BUFFER_USAGE m_vertexUsage;
    const video::E_BUFFER_USAGE m_indexUsage;
    std::vector<SBatchMetaInfo> m_metaInfos;
    uint32_t m_segmentCount = 0;
};

}  // namespace ombrel::scene
