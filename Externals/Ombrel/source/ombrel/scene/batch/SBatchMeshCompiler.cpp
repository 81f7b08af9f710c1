/*
 * Builds a batch mesh by listening to its own batch driver, which calls back when a batch starts,
 * for each segment, and when a batch ends. The start opens a record in `m_metaInfos` with a
 * material of its own, each segment appends its counts to the newest record, and the end adds
 * copied geometry and an attribute map. `postProcess` then hands the list to the target. The
 * segment and end steps write to `m_metaInfos.back()`, so a start must come before them.
 */
#include "ombrel/scene/batch/SBatchMeshCompiler.h"

#include "ombrel/core/UniqueName.h"
#include "ombrel/scene/mesh/CAppendMeshBuffer.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/batching/TriangleUnpacking.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <cstring>

namespace ombrel::scene
{
namespace
{

// Copies the first `size` bytes of the source, which may be fewer than it holds. The new buffer
// takes over the block and has the source's type, but the usage given here.
boost::intrusive_ptr<video::IBuffer> copyBuffer(video::IVideoDriver& driver, video::IBuffer& source, uint32_t size,
                                                video::E_BUFFER_USAGE usage)
{
    memory::Block block = memory::allocateBlock(size);
    if (const video::MappedBufferRef content(&source, video::E_BUFFER_MAP_ACCESS::Read); content && block)
        std::memcpy(block.get(), content.data(), size);
    return driver.createBuffer({.type = source.getType(), .usage = usage, .size = size, .ownedData = std::move(block)});
}

}  // namespace

SBatchMeshCompiler::SBatchMeshCompiler(video::IVideoDriver& driver, CSceneManager& manager, CBatchMesh& target,
                                       uint32_t vertexCapacity, uint32_t indexCapacity,
                                       ISegmentCompileCallback* onSegment, IEndOfBatchCallback* onEndOfBatch,
                                       IStartOfBatchCallback* onStartOfBatch, video::E_BUFFER_USAGE vertexUsage,
                                       video::E_BUFFER_USAGE indexUsage)
    : m_driver(driver), m_batchDriver(makeCounted<CSegmentBatchDriver>(vertexCapacity, indexCapacity, driver, manager)),
      m_target(target), m_onSegment(onSegment), m_onEndOfBatch(onEndOfBatch), m_onStartOfBatch(onStartOfBatch),
      m_vertexUsage(vertexUsage), m_indexUsage(indexUsage)
{
    // The caller's callbacks are not registered here; the call operators below forward to them and
    // skip null ones.
    m_batchDriver->setStartOfBatchCallback(this);
    m_batchDriver->setEndOfBatchCallback(this);
    m_batchDriver->setSegmentCompileCallback(this);
}

void SBatchMeshCompiler::operator()(const MaterialPtr& material)
{
    // The caller sees the source material first, so parameters it changes here are carried into
    // the batch's own material.
    if (m_onStartOfBatch)
        (*m_onStartOfBatch)(material);
    m_metaInfos.push_back({createBatchMaterial(*material)});
}

/// A material of a renderer of its own, which has only the technique in use.
MaterialPtr SBatchMeshCompiler::createBatchMaterial(const video::CMaterial& source) const
{
    video::CMaterialRendererManager& renderers = *m_driver.getMaterialRendererManager();
    const std::string rendererName = renderers.createUniqueRendererName(source.getRenderer()->getName());
    const auto renderer = renderers.getRenderer(
        renderers.createRendererFromTechnique(source.getRenderer(), source.getTechnique(), rendererName));

    const std::string sourceName(source.getName().view());
    const std::string name =
        sourceName + (sourceName.empty() ? "" : "_") + core::makeRandomName(video::kUniqueSuffixLength);
    if (!renderer)
        return source.clone(name.c_str());
    renderer->initParametersToIdentity();
    MaterialPtr material = video::CMaterial::allocate(renderer, name.c_str());
    // Both technique numbers are needed: the new renderer holds only the technique in use, so its
    // number there need not match the source's.
    video::copyTechniqueParameters(*material, material->getTechnique(), source, source.getTechnique());
    return material;
}

void SBatchMeshCompiler::operator()(SCompileInfo& segment)
{
    // The id is set before the callback, and the fields below are read after it, so the callback
    // can see the id and still change the flags, node or buffer that get recorded.
    segment.segmentId = m_segmentCount;
    if (m_onSegment)
        (*m_onSegment)(segment);

    const video::CPrimitiveStream& primitives = *segment.primitives;
    SSegmentConstructInfo& info = m_metaInfos.back().segments.emplace_back();
    info.id = m_segmentCount++;
    info.vertexCount = primitives.getVertexCount();
    // Counted as a triangle list: a strip of 8 triangles has 10 indices but is recorded with 24.
    info.indexCount = 3 * video::getTriangleCount(primitives.primitiveType, primitives.getPrimitiveCount());
    info.flags = segment.flags;
    info.renderingLayer = static_cast<int16_t>(segment.node ? segment.node->getRenderingLayer() : 0);
    if (segment.meshBuffer && segment.meshBuffer->isAppendBuffer())
    {
        info.dynamicSource = segment.meshBuffer;
        info.dynamicNode = segment.node;
    }
}

void SBatchMeshCompiler::operator()(const CAppendMeshBuffer& geometry, const MaterialPtr& material)
{
    if (m_onEndOfBatch)
        (*m_onEndOfBatch)(geometry, material);

    SBatchMetaInfo& info = m_metaInfos.back();
    info.meshBuffer = copyGeometry(geometry);
    // A batch numbers its texture coordinates without gaps, which the shader's inputs may have.
    const auto policy = material->getPass().shader->getProgramBinding();
    // Needs `info.meshBuffer` in place, since the map is made from the copied streams.
    info.attributeMap = video::CMaterialVertexAttributeMap::allocateForTechnique(
        info.material->getRenderer(), info.material->getTechnique(),
        policy->createAttributeMap(*info.meshBuffer->getVertexStreams()));
}

// Keeps only the used part: 100 vertices of 32 bytes take a buffer of 3200 bytes, whatever the
// capacity.
MeshBufferPtr SBatchMeshCompiler::copyGeometry(const CAppendMeshBuffer& geometry) const
{
    const auto vertices = copyBuffer(m_driver, *geometry.getVertexBuffer(),
                                     geometry.getUsedVertexCount() * geometry.getVertexSize(), m_vertexUsage);
    const auto streams = video::CVertexStreams::allocateFromMask(geometry.getVertexStreams()->getBoundMask());
    // The vertices are copied as one block, so offsets and strides stay valid and the attributes
    // share one buffer.
    for (const video::E_VERTEX_ATTRIBUTE slot : geometry.getBoundSlots())
    {
        const video::SVertexStream& layout = geometry.getVertexStreams()->getStream(slot);
        streams->getStream(slot).bind(vertices, layout.offset, layout.type, layout.count, layout.stride);
    }
    streams->setVertexCount(geometry.getUsedVertexCount());
    streams->updateFlags();

    // A copy of the stream, so that swapping its index buffer leaves the geometry's own stream as
    // it was.
    video::CPrimitiveStream primitives = geometry.getPrimitiveStream();
    primitives.indexBuffer = copyBuffer(m_driver, *geometry.getIndexBuffer(),
                                        geometry.getUsedIndexCount() * geometry.getIndexSize(), m_indexUsage);
    return makeCounted<CMeshBuffer>(streams, std::move(primitives));
}

void SBatchMeshCompiler::postProcess()
{
    m_target.construct(m_metaInfos, m_segmentCount, m_driver);
    m_metaInfos.clear();
}

}  // namespace ombrel::scene
