/*
 * Builds and maintains a mesh of merged batches whose segments can be found, hidden and rewritten
 * one by one. construct() sorts the batches, lays out their segments, computes boxes, may quantize
 * and finally uploads. A segment id leads through m_handles to a batch and a place in it. Within a
 * batch the static records precede the dynamic ones, and much of the code relies on that split.
 * The source buffer of a dynamic segment gets a binding that leads back to this mesh, which has to
 * be cut before the batches go.
 */
#include "ombrel/scene/batch/CBatchMesh.h"

#include "ombrel/Timer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/batching/TriangleUnpacking.h"
#include "ombrel/video/batching/VertexQuantization.h"

#include <algorithm>

namespace ombrel::scene
{
namespace
{

std::span<const SBatchMeshSegmentInternal> getDynamicSegments(const CBatchMesh::SBatch& batch)
{
    return std::span(batch.segments).subspan(batch.staticSegmentCount);
}

// A range starts out full, with its end at the end of its storage: from position 10, a count of 4
// gives 10, 14, 14 and moves the position to 14.
SSegmentRange takeRange(uint32_t& position, uint32_t count)
{
    position += count;
    return {position - count, position, position};
}

void uploadVertices(const CBatchMesh::SBatch& batch, const video::IVideoDriver& driver,
                    const SBatchUploadConfig& config)
{
    std::vector<video::IBuffer*> buffers;
    // Several streams may share one buffer, so each is collected once. The limit and the bits of
    // keepClientData therefore count buffers, not streams.
    for (const video::SVertexStream& stream : batch.meshBuffer->getVertexStreams()->getStreams())
        if (stream.buffer && std::find(buffers.begin(), buffers.end(), stream.buffer.get()) == buffers.end())
            buffers.push_back(stream.buffer.get());

    // Without buffer mapping, dynamic segments are written through the client copy, so it has to
    // stay.
    const bool writtenThroughClientData =
        !getDynamicSegments(batch).empty() && !driver.hasFeature(video::E_DRIVER_FEATURE::MapBuffer);
    for (size_t i = 0; i < buffers.size() && i < config.vertexBufferLimit; ++i)
    {
        // A keepClientData of 2 drops the copy of buffer 0 and keeps that of buffer 1.
        const bool keep = writtenThroughClientData || (config.keepClientData >> i & 1);
        buffers[i]->bind(keep ? 0u : video::EBBF_DROP_CLIENT_DATA);
    }
    batch.meshBuffer->getVertexStreams()->updateFlags();
}

}  // namespace

CBatchMesh::~CBatchMesh()
{
    unlinkDynamicSources();
}

void CBatchMesh::construct(std::span<SBatchMetaInfo> metaInfos, uint32_t segmentCount, video::IVideoDriver& driver,
                           const SBatchUploadConfig& config)
{
    // Has to precede the clearing, because it finds the sources through the old batches.
    unlinkDynamicSources();
    m_batches.clear();
    // Fresh handles name no batch, so getSegment() answers null for an id that no batch delivers.
    m_handles.assign(segmentCount, {});

    const auto isSolid = [](const SBatchMetaInfo& info) { return !info.material->getPass().renderState.blend; };
    // Reorders the caller's own array, and batches of the same kind may change their order too.
    m_solidBatchCount =
        static_cast<uint32_t>(std::partition(metaInfos.begin(), metaInfos.end(), isSolid) - metaInfos.begin());
    for (const SBatchMetaInfo& info : metaInfos)
        addBatch(info, driver);

    initStaticSegmentBoundingBoxes();
    updateBoundingBox();
    if (config.quantization)
        quantizeComponents(*config.quantization, driver);
    // Comes after quantization, which may have put other buffers in place of the first ones.
    for (const SBatch& batch : m_batches)
        uploadVertices(batch, driver, config);
}

void CBatchMesh::addBatch(const SBatchMetaInfo& info, video::IVideoDriver& driver)
{
    const auto batchIndex = static_cast<uint32_t>(m_batches.size());
    SBatch& batch = m_batches.emplace_back(SBatch{info.meshBuffer, info.material, info.attributeMap, {}});
    if (!batch.attributeMap)
        batch.attributeMap = video::CMaterialVertexAttributeMap::allocate(info.material->getRenderer(),
                                                                          info.meshBuffer->getVertexStreams().get());
    batch.segmentsPerDrawLimit = static_cast<uint8_t>(core::getLowestFlaggedBindingIndex(*info.material, 0));
    // Counted before any record is placed, since the dynamic ones start right behind the static
    // ones.
    for (const SSegmentConstructInfo& description : info.segments)
        batch.staticSegmentCount += !description.isDynamic();
    batch.segments.resize(info.segments.size());

    // The records are sorted by kind, while the ranges stay where the data is.
    uint32_t nextStatic = 0;
    uint32_t nextDynamic = batch.staticSegmentCount;
    uint32_t vertex = 0;
    uint32_t index = 0;
    for (const SSegmentConstructInfo& description : info.segments)
    {
        // Static, dynamic, static with 10, 20 and 30 vertices go to places 0, 2 and 1, but their
        // vertices stay at 0 to 10, 10 to 30 and 30 to 60.
        const uint32_t place = description.isDynamic() ? nextDynamic++ : nextStatic++;
        batch.segments[place] = {description, takeRange(vertex, description.vertexCount),
                                 takeRange(index, description.indexCount)};
        // Ids index the table directly, so they have to be below the segment count given to
        // construct().
        m_handles[description.id] = {batchIndex, place};
        if (description.isDynamic())
        {
            auto binding = driver.createTemporaryVertexBinding();
            binding->setSource(this, description.id);
            description.dynamicSource->setDrawCache(std::move(binding));
        }
    }
}

// A source has one draw cache, which another mesh may have taken over since; only bindings that
// still name this mesh are cut.
void CBatchMesh::unlinkDynamicSources()
{
    for (const SBatch& batch : m_batches)
        for (const SBatchMeshSegmentInternal& segment : getDynamicSegments(batch))
            if (auto* binding = segment.dynamicSource->getDrawCache(); binding && binding->getSource() == this)
                binding->setSource(nullptr, 0);
}

// Expects an id that addBatch() gave to a binding.
video::IBindingSource::SLocation CBatchMesh::locateSegment(uint32_t id)
{
    return {m_batches[getSegmentBatchIndex(id)].meshBuffer->getVertexStreams().get(), getSegment(id)->vertices.start};
}

// Boxes delivered with the segments are kept. One that is still empty after the computation is
// left out of the total.
void CBatchMesh::initStaticSegmentBoundingBoxes()
{
    m_staticBox = {};
    for (SBatch& batch : m_batches)
        for (SBatchMeshSegmentInternal& segment : std::span(batch.segments).first(batch.staticSegmentCount))
        {
            if (segment.staticBox.isEmpty())
                batch.meshBuffer->getVertexStreams()->computeBoundingBox(segment.vertices.start, segment.vertices.end,
                                                                         segment.staticBox);
            if (!segment.staticBox.isEmpty())
                m_staticBox.addInternalBox(segment.staticBox);
        }
}

void CBatchMesh::updateBoundingBox() const
{
    // Starting from the stored static box means that only the dynamic segments have to be visited.
    m_box = m_staticBox;
    m_boxTick = timer::getTickCount();
    for (const SBatch& batch : m_batches)
        for (const SBatchMeshSegmentInternal& segment : getDynamicSegments(batch))
            if (!segment.getBox().isEmpty())
                m_box.addInternalBox(segment.getBox());
}

const core::aabbox3df& CBatchMesh::getBoundingBox() const
{
    if (m_refreshesPerFrame && m_boxTick != timer::getTickCount())
        updateBoundingBox();
    return m_box;
}

void CBatchMesh::setBoundingBox(const core::aabbox3df& box)
{
    m_box = box;
    m_boxTick = timer::getTickCount();
}

void CBatchMesh::quantizeComponents(const core::SQuantizeInfo& info, video::IVideoDriver& driver)
{
    for (SBatch& batch : m_batches)
    {
        if (!getDynamicSegments(batch).empty() || !batch.meshBuffer->getVertexStreams()->getStreams().front().buffer)
            continue;
        // On null the batch keeps its buffer. The segment ranges are not adjusted, so the
        // quantized buffer has to keep the order and number of vertices and indices.
        if (MeshBufferPtr quantized = core::quantizeBatchComponents(*batch.meshBuffer, info, driver))
            batch.meshBuffer = std::move(quantized);
    }
}

bool CBatchMesh::updateSegmentContent(uint32_t id, const CMeshBuffer& source, bool withIndices,
                                      const video::CMaterial& material, const video::CVertexAttributeMap* attributeMap,
                                      video::IVideoDriver& driver)
{
    SBatchMeshSegmentInternal* segment = getSegment(id);
    const auto policy = material.getPass().shader->getProgramBinding();
    const video::CPrimitiveStream& primitives = source.getPrimitiveStream();
    // The batch holds a triangle list, so 4 triangles take 12 indices whatever the source's
    // primitive type.
    const uint32_t indexCount = 3 * video::getTriangleCount(primitives.primitiveType, primitives.getPrimitiveCount());
    // Compares with the reserved room and not with the present content, so a segment that has
    // shrunk can grow again. Nothing has been written when this fails.
    if (!segment || !policy || primitives.getVertexCount() > segment->vertices.getCapacity() ||
        (withIndices && indexCount > segment->indices.getCapacity()))
        return false;

    SBatch& batch = m_batches[getSegmentBatchIndex(id)];
    const core::SBatchItem item{.streams = source.getVertexStreams().get(),
                                .primitives = withIndices ? &primitives : nullptr,
                                .material = &material,
                                .technique = material.getTechnique(),
                                .attributeMap = attributeMap,
                                .firstVertex = primitives.vertexStart,
                                .endVertex = primitives.vertexEnd,
                                .endPrimitive = primitives.getPrimitiveCount()};
    // Dividing by 3 needs index ranges that start on a whole triangle: index 36 is triangle 12.
    const core::SBatchDestination destination{.streams = batch.meshBuffer->getVertexStreams().get(),
                                              .primitives = &batch.meshBuffer->getPrimitiveStream(),
                                              .attributeMap = batch.attributeMap->get(batch.material->getTechnique()),
                                              .firstVertex = segment->vertices.start,
                                              .firstTriangle = segment->indices.start / 3};
    if (!policy->appendItem(item, destination, driver.getTransform(video::ETS_WORLD)))
        return false;

    // Only the end moves. With storage from 200 to 300, 60 new vertices end at 260 and the rest
    // stays reserved.
    segment->vertices.end = segment->vertices.start + primitives.getVertexCount();
    // Without new indices the old ones stay in use, so the new vertices have to suit them in
    // number and order.
    if (withIndices)
    {
        segment->indices.end = segment->indices.start + indexCount;
        ++batch.indexRevision;
    }
    return true;
}

const SBatchMeshSegmentInternal* CBatchMesh::getSegment(uint32_t id) const
{
    // The second test catches ids inside the table that were never assigned, whose batch is still
    // UINT32_MAX.
    if (id >= m_handles.size() || m_handles[id].batch >= m_batches.size())
        return nullptr;
    return &m_batches[m_handles[id].batch].segments[m_handles[id].segment];
}

SBatchMeshSegmentInternal* CBatchMesh::getSegment(uint32_t id)
{
    return const_cast<SBatchMeshSegmentInternal*>(std::as_const(*this).getSegment(id));
}

void CBatchMesh::setSegmentVisible(uint32_t id, bool visible)
{
    if (SBatchMeshSegmentInternal* segment = getSegment(id))
        segment->flags = visible ? segment->flags | ESF_VISIBLE : segment->flags & ~ESF_VISIBLE;
}

// The batch keeps its place and its segmentsPerDrawLimit, so the new material has to match the old
// one in blending and instanced parameters.
void CBatchMesh::setMaterial(uint32_t batch, const MaterialPtr& material, const AttributeMapPtr& attributeMap)
{
    if (batch >= m_batches.size())
        return;
    m_batches[batch].material = material;
    m_batches[batch].attributeMap = attributeMap;
}

}  // namespace ombrel::scene
