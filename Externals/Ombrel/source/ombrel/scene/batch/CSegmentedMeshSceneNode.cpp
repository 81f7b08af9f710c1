/*
 * Draws a batch mesh by collecting the ids of visible segments during registration and merging
 * their indices when rendering starts. The first registration in a tick restarts the collection,
 * and later ones add solid segments to per-batch records or transparent segments to the render
 * list. The first solid or transparent entry rendered after that gathers the solid indices into
 * one buffer, from which flushBatch draws ranges. Transparent segments build up in m_accumulated
 * until the batch changes or another node is next. The records in m_traits->visibility link the
 * two phases, so registration must come before rendering.
 */
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"

#include "ombrel/Timer.h"
#include "ombrel/core/ProcessBuffer.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::scene
{
namespace
{

// Gathered indices are 16-bit. drawIndices keeps the index type of the mesh's own primitives, so
// that has to be 16-bit as well.
constexpr uint32_t kIndexSize = sizeof(uint16_t);

void growIndexBuffer(video::IBuffer& buffer, uint32_t size)
{
    // The buffer never shrinks, so a peak in visible segments costs one reallocation. Growing does
    // not carry the old contents over; the caller writes them anew.
    if (buffer.getSize() >= size)
        return;
    buffer.reset(size, buffer.isClientOnly() ? memory::allocateBlock(size) : memory::Block());
    buffer.bind();
}

}  // namespace

CSegmentedMeshSceneNodeBase::CSegmentedMeshSceneNodeBase(std::unique_ptr<SBatchSceneNodeTraits> traits, int32_t id,
                                                         video::IVideoDriver& driver,
                                                         boost::intrusive_ptr<CBatchMesh> mesh,
                                                         video::E_BUFFER_USAGE indexUsage, uint32_t indexBytes,
                                                         bool registersWhole, bool noCombinedDraw)
    : IMeshSceneNode(id), m_driver(&driver), m_traits(std::move(traits)), m_registersWhole(registersWhole),
      m_noCombinedDraw(noCombinedDraw),
      m_accumulatorIndices(
          driver.createBuffer({.type = video::E_BUFFER_TYPE::Index, .usage = video::E_BUFFER_USAGE::None}))
{
    m_traits->mesh = std::move(mesh);
    for (auto& buffer : m_solidIndices)
    {
        buffer = driver.createBuffer({.type = video::E_BUFFER_TYPE::Index, .usage = indexUsage});
        growIndexBuffer(*buffer, indexBytes);
    }
}

CSegmentedMeshSceneNodeBase::~CSegmentedMeshSceneNodeBase() = default;

void CSegmentedMeshSceneNodeBase::setVisibilitySet(boost::intrusive_ptr<CPVSManagedData> set, uint32_t row)
{
    m_visibilitySet = std::move(set);
    m_visibilityRow = row;
    // The old answer belonged to the old set. It stays off until beginTick has asked the new set
    // about the camera, which also keeps registration from using a null set.
    m_visibilitySetApplies = false;
}

MaterialPtr CSegmentedMeshSceneNodeBase::getMaterial(uint32_t batch) const
{
    return batch < getMaterialCount() ? getBatchMesh().getMaterial(batch) : nullptr;
}

void CSegmentedMeshSceneNodeBase::getTransformedBoundingBox(uint32_t segmentId, core::aabbox3df& out) const
{
    const SBatchMeshSegmentInternal* segment = getBatchMesh().getSegment(segmentId);
    out = segment ? segment->getBox() : core::aabbox3df();
}

void CSegmentedMeshSceneNodeBase::getCullingData(ICullingDataConsumer& consumer)
{
    for (uint32_t id = 0; id < getBatchMesh().getSegmentCount(); ++id)
        if (const SBatchMeshSegmentInternal* segment = getBatchMesh().getSegment(id); segment && segment->isVisible())
            consumer.process(*this, id);
}

bool CSegmentedMeshSceneNodeBase::onRegisterSceneNodeInternal(uint32_t segmentId)
{
    const int32_t tick = timer::getTickCount();
    // The first segment registered in a tick clears what the previous tick collected. Without a
    // scene manager the tick is not marked as begun, so the reset is still to come when one is
    // there.
    if (getSceneManager() && std::exchange(m_registrationTick, tick) != tick)
        beginTick();

    SBatchMeshSegmentInternal* segment = findVisibleSegment(segmentId);
    // The stamp comes last, so only a segment that passes the other tests is marked. A second
    // registration in the same tick stops here; otherwise its indices would be gathered and drawn
    // twice.
    if (!segment || (m_visibilitySetApplies && !m_visibilitySet->isSegmentVisible(segmentId, m_visibilityRow)) ||
        std::exchange(segment->registrationTick, tick) == tick)
        return true;

    if (!isSolid(segmentId))
    {
        addSingleEntry(segmentId, ERL_TRANSPARENT);
    }
    else if (collectSolidSegment(segmentId))
    {
        addSolidEntry(segmentId, m_registersWhole ? ERL_AUTOMATIC : ERL_SOLID);
        // This entry shares the collected segments with the one above, so both draw the same
        // gathered indices.
        if (isDrawnInViews())
            addSolidEntry(segmentId, ERL_RENDER_TARGET_VIEW);
    }
    return true;
}

void CSegmentedMeshSceneNodeBase::beginTick()
{
    const CCameraSceneNode* camera = getSceneManager()->getActiveCamera().get();
    // If the set has no answer for the camera's position, it is ignored for this tick and hides
    // nothing.
    m_visibilitySetApplies = m_visibilitySet && camera &&
                             m_visibilitySet->computeVisibility(camera->getWorldPosition()) != E_PVS_RESULT::Unknown;
    restartCollection();
}

void CSegmentedMeshSceneNodeBase::restartCollection()
{
    // Only the collected ids go. The gathered ids, offsets and counts stay, so that
    // isGatherCurrent can recognise an unchanged view and save the upload.
    for (SSegmentedBatchSceneNodeVisibilityInfo& record : m_traits->visibility)
        record.segments.clear();
    m_hasSolidSegments = false;
    m_needsGather = true;
}

SBatchMeshSegmentInternal* CSegmentedMeshSceneNodeBase::findVisibleSegment(uint32_t id) const
{
    SBatchMeshSegmentInternal* segment = getBatchMesh().getSegment(id);
    // The batch index of a segment is later used unchecked in `visibility`, so there must be one
    // record for each mesh buffer.
    const bool isReady = getSceneManager() && m_traits->visibility.size() == getBatchMesh().getMeshBufferCount();
    return isReady && segment && segment->isVisible() ? segment : nullptr;
}

bool CSegmentedMeshSceneNodeBase::isSolid(uint32_t id) const
{
    // Solid batches come before all others. With 3 solid batches out of 5, batch 2 is solid and
    // batch 3 is not.
    return getBatchMesh().getSegmentBatchIndex(id) < getBatchMesh().getSolidBatchCount();
}

bool CSegmentedMeshSceneNodeBase::collectSolidSegment(uint32_t id)
{
    std::vector<uint32_t>& segments = m_traits->visibility[getBatchMesh().getSegmentBatchIndex(id)].segments;
    // Must be determined before the push. If segments 4 and 6 of batch 0 and then 9 of batch 1
    // arrive, the results are true, false, true, or true, false, false with whole registration.
    // Later segments need no entry because the indices are gathered only at rendering.
    const bool isFirst = m_registersWhole ? !m_hasSolidSegments : segments.empty();
    segments.push_back(id);
    m_hasSolidSegments = true;
    m_needsGather = true;
    return isFirst;
}

void CSegmentedMeshSceneNodeBase::addSolidEntry(uint32_t id, E_RENDER_LIST list)
{
    if (m_registersWhole)
    {
        getSceneManager()->addToRenderList(*this, id, nullptr, kAllSolidBatches, list);
        return;
    }
    const uint32_t batch = getBatchMesh().getSegmentBatchIndex(id);
    // One entry stands for the whole batch, so the rendering layer of the segment that happened to
    // come first applies to all of it.
    getSceneManager()->addToRenderList(*this, id, m_traits->getBatchMaterial(batch).material.get(),
                                       static_cast<int32_t>(batch), list, nullptr,
                                       getBatchMesh().getSegment(id)->renderingLayer);
}

void CSegmentedMeshSceneNodeBase::addSingleEntry(uint32_t id, E_RENDER_LIST list)
{
    const SBatchMeshSegmentInternal& segment = *getBatchMesh().getSegment(id);
    const core::vector3df center = segment.getBox().getCenter();
    const MaterialPtr material = m_traits->getBatchMaterial(getBatchMesh().getSegmentBatchIndex(id)).material;
    getSceneManager()->addToRenderList(*this, id, material.get(), static_cast<int32_t>(id), list, &center,
                                       segment.renderingLayer);
}

bool CSegmentedMeshSceneNodeBase::isSingleSegmentPass() const
{
    return getSceneManager()->getCurrentPass() == ERL_TRANSPARENT;
}

void CSegmentedMeshSceneNodeBase::renderInternal(int32_t data)
{
    const video::CScopedDriverOption unbatched(*m_driver, video::EDO_BATCHING, false);
    // Several entries may be rendered after one collection, and only the first does this work. The
    // flag is cleared even if the previous gather turns out to be still good.
    if (std::exchange(m_needsGather, false) && !isGatherCurrent())
        gatherSolidIndices();
    m_driver->setTransform(video::ETS_WORLD, getWorldTransform());

    // Tested before the casts below, which would turn -1 into a huge batch index.
    if (data == kAllSolidBatches)
        for (uint32_t batch = 0; batch < getBatchMesh().getSolidBatchCount(); ++batch)
            flushBatch(batch);
    else if (isSingleSegmentPass())
        renderSingleSegment(static_cast<uint32_t>(data));
    else
        flushBatch(static_cast<uint32_t>(data));
}

bool CSegmentedMeshSceneNodeBase::isGatherCurrent() const
{
    for (uint32_t batch = 0; batch < m_traits->visibility.size(); ++batch)
    {
        // The ids are compared in order, not as sets. flushBatch steps through the buffer in the
        // order of `segments`, so the same ids in another order would be drawn with the wrong
        // offsets. The revision catches indices that changed while the ids did not.
        const SSegmentedBatchSceneNodeVisibilityInfo& record = m_traits->visibility[batch];
        if (record.segments != record.gatheredSegments ||
            record.gatheredRevision != getBatchMesh().getBatch(batch).indexRevision)
            return false;
    }
    return true;
}

void CSegmentedMeshSceneNodeBase::gatherSolidIndices()
{
    uint32_t size = 0;
    for (uint32_t batch = 0; batch < m_traits->visibility.size(); ++batch)
    {
        SSegmentedBatchSceneNodeVisibilityInfo& record = m_traits->visibility[batch];
        record.gatheredSegments = record.segments;
        record.gatheredRevision = getBatchMesh().getBatch(batch).indexRevision;
        // Offsets are in bytes, counts in indices. Batches with 6, 0 and 12 indices get the
        // offsets 0, 12 and 12, and a total size of 36.
        record.gatheredIndexOffset = size;
        record.gatheredIndexCount = m_traits->countIndices(record.segments);
        size += record.gatheredIndexCount * kIndexSize;
    }
    if (size == 0)
        return;

    // Writes go to the buffer that was not used for the latest draws. Starting from A and B, the
    // first gather fills B, the second A, the third B again.
    std::swap(m_solidIndices[0], m_solidIndices[1]);
    video::IBuffer& buffer = *m_solidIndices[0];
    growIndexBuffer(buffer, size);
    auto* out = static_cast<std::byte*>(buffer.map(video::E_BUFFER_MAP_ACCESS::Write, 0, size, video::EBMF_DISCARD));
    if (!out)
    {
        // This also empties the gathered ids, so the next collection with any segment in it
        // differs from them and the gather is tried again.
        m_traits->visibility.assign(m_traits->visibility.size(), {});  // better no scenery than stray indices
        return;
    }
    // Must visit the batches in the same order as the loop above and write exactly the counted
    // indices, or the recorded offsets no longer match.
    for (uint32_t batch = 0; batch < m_traits->visibility.size(); ++batch)
        if (const auto& segments = m_traits->visibility[batch].segments; !segments.empty())
            out = m_traits->appendSegmentIndices(out, segments, batch);
    buffer.unmap();
}

void CSegmentedMeshSceneNodeBase::flushBatch(uint32_t batch)
{
    if (batch >= m_traits->visibility.size() || m_traits->visibility[batch].segments.empty())
        return;
    const SSegmentedBatchSceneNodeVisibilityInfo& record = m_traits->visibility[batch];
    // A limit of 0 means no limit, and the whole batch is one draw. Any other value is treated
    // alike: one draw for each segment, with its callback run just before it.
    if (getBatchMesh().getBatch(batch).segmentsPerDrawLimit == 0)
    {
        if (m_noCombinedDraw)
            runRenderCallbacks(record.segments);
        drawIndices(batch, m_solidIndices[0], record.gatheredIndexOffset, record.gatheredIndexCount);
        return;
    }

    // From an offset of 24, segments with 6 and 12 indices are drawn at 24 and 36, and the offset
    // ends at 60.
    uint32_t offset = record.gatheredIndexOffset;
    for (const uint32_t& id : record.segments)
    {
        runRenderCallbacks({&id, 1});
        const uint32_t count = getBatchMesh().getSegment(id)->indices.getCount();
        drawIndices(batch, m_solidIndices[0], offset, count);
        offset += count * kIndexSize;
    }
}

void CSegmentedMeshSceneNodeBase::renderSingleSegment(uint32_t id)
{
    const CBatchMesh& mesh = getBatchMesh();
    const uint32_t batch = mesh.getSegmentBatchIndex(id);
    // The accumulated segments share one material and one vertex buffer, so a segment of another
    // batch first forces out those before it. This also preserves the sorted order.
    if (!m_accumulated.empty() && mesh.getSegmentBatchIndex(m_accumulated.front()) != batch)
        flushAccumulator();
    if (mesh.getSegment(id)->indices.getCount() != 0)
        m_accumulated.push_back(id);
    // After the last entry in a row for this node there would be no later call to draw what is
    // waiting. The test therefore also applies when the current segment has no indices and was not
    // added.
    if (mesh.getBatch(batch).segmentsPerDrawLimit != 0 || getSceneManager()->getNextRenderEntry().node != this)
        flushAccumulator();
}

void CSegmentedMeshSceneNodeBase::flushAccumulator()
{
    if (m_accumulated.empty())
        return;
    // All callbacks run before the one combined draw, not between its segments.
    runRenderCallbacks(m_accumulated);

    const uint32_t batch = getBatchMesh().getSegmentBatchIndex(m_accumulated.front());
    const uint32_t count = m_traits->countIndices(m_accumulated);
    core::ProcessVector<std::byte> indices(count * kIndexSize);
    m_traits->appendSegmentIndices(indices.data(), m_accumulated, batch);
    m_accumulatorIndices->reset(count * kIndexSize, indices.data());
    drawIndices(batch, m_accumulatorIndices, 0, count);
    // Emptied while `indices` still exists, so that the buffer is left with no tie to this
    // temporary memory.
    m_accumulatorIndices->reset(0, memory::Block());
    m_accumulated.clear();
}

void CSegmentedMeshSceneNodeBase::runRenderCallbacks(std::span<const uint32_t> segments)
{
    // The position is a member, so a callback must not lead back into this loop on the same node.
    for (m_chunkPosition = 0; m_chunkPosition < segments.size(); ++m_chunkPosition)
        if (const auto* segment = getBatchMesh().getSegment(segments[m_chunkPosition]); segment->renderCallback)
            (*segment->renderCallback)(segment->callbackArgument);
}

void CSegmentedMeshSceneNodeBase::drawIndices(uint32_t batch, const boost::intrusive_ptr<video::IBuffer>& buffer,
                                              uint32_t offset, uint32_t count)
{
    const CMeshBuffer& geometry = *getBatchMesh().getBatch(batch).meshBuffer;
    // A copy, so the mesh keeps its own index range. Only the source of the indices is replaced;
    // vertex range, primitive type and index type remain those of the batch.
    video::CPrimitiveStream primitives = geometry.getPrimitiveStream();
    primitives.indexBuffer = buffer;
    primitives.indexOffset = offset;
    primitives.indexCount = count;

    const auto [material, attributeMap] = m_traits->getBatchMaterial(batch);
    m_driver->setMaterial(material, attributeMap);
    m_driver->draw(*geometry.getVertexStreams(), primitives);
}

}  // namespace ombrel::scene
