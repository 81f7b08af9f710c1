/*
 * Decides for each draw whether its triangles are copied into a shared batch or sent to the
 * backend at once. Selecting a material while batching is on takes a snapshot of it; draw then
 * tries to append to the current record and otherwise applies the snapshot and draws directly. An
 * open batch belongs to one handler with its own material, and it has to be flushed before state
 * it depends on changes. Flushing draws the record with that material and an identity world
 * matrix, then moves on to the next record. The shared SBatchState holds the selection, the
 * snapshot, the handler and the records.
 */
#include "ombrel/video/IVideoDriverState.h"
#include "ombrel/video/batching/TriangleUnpacking.h"

#include <utility>

namespace ombrel::video
{

detail::driver::SRenderState& IVideoDriver::editRenderState()
{
    // Triangles already batched must be drawn with the old state, so the flush comes before the
    // caller gets a reference to write through.
    flushOpenBatch();
    m_renderStateChanged = true;
    return m_renderState;
}

void IVideoDriver::setClearColor(SColor color)
{
    // No flush is needed, since the clear colour does not affect triangles, and clears already
    // queued carry their own copy of the render state.
    m_renderState.clearColor = color;
    m_renderStateChanged = true;
}

// Hands out the live pass state for direct edits. The edits last until the next pass load, which
// the reload flag forces even if the same material is applied again.
detail::renderpass::SRenderState& IVideoDriver::editPassRenderState()
{
    followBatchingOption();
    if (m_batch->snapshot)
    {
        // The flush has to precede applySnapshot, because it applies the batch's own material and
        // marks the snapshot as not applied. The edit flag then keeps later draws out of the batch
        // until a material is selected again.
        flushOpenBatch();
        applySnapshot();
        m_batch->passStateEdited = true;
    }
    m_passStateChanged = true;
    m_forcePassStateReload = true;
    return m_passState;
}

void IVideoDriver::setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix, int worldSlot)
{
    // Batched geometry is stored in world space, so only the camera's matrices concern it.
    if (state != ETS_WORLD)
        flushOpenBatch();
    // With no bounds given, the box shrinks to the single point of the matrix's translation.
    setTransformDirect(state, matrix, core::aabbox3d<float>(matrix.getTranslation()), worldSlot);
}

// Sets a transform without flushing, which lets flushBatch swap the world matrix while it draws.
// The copy in m_transforms is what appendToBatch later passes on as the world matrix.
void IVideoDriver::setTransformDirect(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix,
                                      const core::aabbox3d<float>& box, int worldSlot)
{
    setTransformImpl(state, matrix, box, worldSlot);
    m_transforms[state] = matrix;
}

void IVideoDriver::setMaterial(const MaterialPtr& material)
{
    setMaterial(material, nullptr);
}

// Selects the material for the following draws. With batching on, nothing is applied yet and only
// a snapshot is prepared; with batching off, or for a null material, the open batch is closed and
// the pass is set at once.
void IVideoDriver::setMaterial(const MaterialPtr& material, const AttributeMapPtr& attributeMap)
{
    // The flag is cleared before the restore runs, so one loss leads to one restore.
    if (std::exchange(m_shadowStateLost, false))
        restoreShadowState();

    SBatchState& batch = *m_batch;
    const uint8_t technique = material ? material->getTechnique() : kNoTechnique;
    batch.selectedWithBatching = hasOption(EDO_BATCHING);
    if (material && batch.selectedWithBatching)
    {
        selectBatchedMaterial(material, technique);
    }
    else
    {
        // Closing the batch may draw it with the batch material, so this must come before the new
        // pass is applied.
        dropBatchHandler();
        dropSnapshot();
        if (material)
            applyPass(material, technique, attributeMap);
        else
            setPassMaterial(nullptr, kNoTechnique, nullptr);
    }
    // Stored last, because selectBatchedMaterial compares the new material with the previous
    // selection.
    batch.selected = material;
    batch.selectedMap = attributeMap;
}

const IVideoDriver::MaterialPtr& IVideoDriver::getSelectedMaterial() const
{
    return m_batch->selected;
}

// Selects the current material again if the batching option was switched since it was selected. If
// batching was switched off, this closes the open batch and applies the material directly.
void IVideoDriver::followBatchingOption()
{
    if (m_batch->selectedWithBatching != hasOption(EDO_BATCHING))
        setMaterial(m_batch->selected, m_batch->selectedMap);
}

void IVideoDriver::setPassMaterial(const MaterialPtr& material, uint8_t technique, const AttributeMapPtr& attributeMap)
{
    if (!material)
    {
        // Forgetting the applied material makes the next applyPass load and commit in full. With
        // no draw material, drawNow does nothing.
        m_appliedMaterial = nullptr;
        m_appliedTechnique = kNoTechnique;
    }
    m_drawMaterial = material;
    m_drawTechnique = technique;
    m_drawAttributeMap = attributeMap;
}

// Makes a technique current and skips work already done. Pass state and parameters are checked
// apart: a dirty pass state is reloaded even when the material's parameters have not changed.
void IVideoDriver::applyPass(const MaterialPtr& material, uint8_t technique, const AttributeMapPtr& attributeMap)
{
    setPassMaterial(material, technique, attributeMap);

    const SRenderPass& pass = material->getRenderer()->getPass(technique);
    const bool isApplied = material == m_appliedMaterial && technique == m_appliedTechnique && !m_forceMaterialCommit;
    if (!isApplied || pass.stateDirty || m_forcePassStateReload)
        loadPassState(pass);
    if (isApplied && !material->hasChanged(technique))
        return;

    applyMaterialPass0();
    material->commitTechnique(technique, CShaderBatchingPolicy::getComparisonMask());
    m_appliedMaterial = material;
    m_appliedTechnique = technique;
    m_forceMaterialCommit = false;
}

void IVideoDriver::loadPassState(const SRenderPass& pass)
{
    // This is a copy, so edits through editPassRenderState never reach the pass itself.
    m_passState = pass.renderState;
    m_passStateChanged = true;
    m_forcePassStateReload = false;
    pass.stateDirty = false;
}

// Prepares a snapshot of the material and decides whether the open batch can go on. Selecting the
// same unchanged material again keeps the snapshot.
void IVideoDriver::selectBatchedMaterial(const MaterialPtr& material, uint8_t technique)
{
    SBatchState& batch = *m_batch;
    const bool same = batch.snapshot && material == batch.selected && technique == batch.snapshotTechnique &&
                      !material->hasChanged(technique);
    if (batch.handler)
    {
        // An unchanged material can still have a new render state, so that is compared with
        // technique 0 of the batch material. For another or a changed material the handler
        // decides.
        const auto& state = material->getRenderer()->getRenderState(technique);
        const bool joins = same ? state == batch.material->getRenderer()->getRenderState(0)
                                : batch.handler->isCompatibleWithBatch(*material, technique);
        if (!joins)
            dropBatchHandler();
    }

    if (!same)
    {
        dropSnapshot();
        batch.snapshot = m_managers.materialRenderers->getScratchMaterial(material);
        batch.snapshotTechnique = technique;
        // Committing here uses up the change mark, so hasChanged reports changes made after this
        // snapshot.
        material->commitTechnique(technique, CShaderBatchingPolicy::getComparisonMask());
        // Its change mark is spent, so the material may no longer pass for the applied one.
        if (m_appliedMaterial == material)
            m_appliedMaterial = nullptr;
    }
    // A new selection also ends the effect of earlier pass state edits, so draws may join the
    // batch again.
    batch.snapshotApplied = false;
    batch.passStateEdited = false;
}

// Applies the snapshot at most once until a selection or a batch flush resets the flag. Repeated
// direct draws therefore do not load the pass again and keep any edits to its state.
void IVideoDriver::applySnapshot()
{
    if (!std::exchange(m_batch->snapshotApplied, true))
        applyPass(m_batch->snapshot, m_batch->snapshotTechnique, m_batch->selectedMap);
}

void IVideoDriver::dropSnapshot()
{
    if (const MaterialPtr snapshot = std::exchange(m_batch->snapshot, nullptr))
        snapshot->clearParameters();
}

// Closes the batch. The flush must come first, since flushBatch needs the handler, the material
// and the attribute map that are cleared below. The records stay for the next handler.
void IVideoDriver::dropBatchHandler()
{
    SBatchState& batch = *m_batch;
    if (!batch.handler)
        return;
    flushOpenBatch();
    batch.material->clearParameters();
    batch.handler = nullptr;
    batch.material = nullptr;
    batch.attributeMap = nullptr;
}

// Appends the primitives to the batch if possible, otherwise draws them now. An empty index range
// is ignored.
void IVideoDriver::draw(const CVertexStreams& streams, const CPrimitiveStream& primitives, CDriverBinding** binding)
{
    if (primitives.indexCount == 0)
        return;
    followBatchingOption();
    if (m_batch->snapshot)
    {
        if (canJoinBatch(streams, primitives) && appendToBatch(streams, primitives))
            return;
        // Flushing first keeps the draw order. With EDO_KEEP_BATCH_OPEN set, this draw goes ahead
        // of the triangles still waiting in the batch.
        if (!hasOption(EDO_KEEP_BATCH_OPEN))
            flushBatch();
        applySnapshot();
    }
    drawNow(streams, primitives, binding);
}

void IVideoDriver::drawMeshBuffer(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer)
{
    if (!buffer)
        return;
    // The extra reference keeps the buffer alive through the draw, even if the caller's pointer is
    // reset meanwhile.
    const boost::intrusive_ptr<scene::CMeshBuffer> held = buffer;
    const boost::intrusive_ptr<CVertexStreams> streams = held->getVertexStreams();
    CDriverBinding* cache = held->getDrawCache();
    draw(*streams, held->getPrimitiveStream(), &cache);
    // The draw may replace the binding through the pointer. Ownership is handed over just in that
    // case, as wrapping the unchanged pointer would give it a second owner.
    if (cache != held->getDrawCache())
        held->setDrawCache(std::unique_ptr<CDriverBinding>(cache));
}

void IVideoDriver::drawNow(const CVertexStreams& streams, const CPrimitiveStream& primitives, CDriverBinding** binding)
{
    if (!m_drawMaterial)
        return;
    // While this is set, flushBatch refuses to run, so a flush requested from inside a draw cannot
    // start another one.
    m_drawing = true;
    // Binds the current target and carries out its waiting clears, so they land before these
    // primitives.
    applyQueuedClears();
    if (m_forceMaterialCommit)
        applyPass(m_drawMaterial, m_drawTechnique, m_drawAttributeMap);
    drawImpl(streams, primitives, binding);
    m_drawing = false;
}

// Tests whether a draw may be copied into the batch: inside a scene, with unedited pass state, few
// vertices, triangle primitives, and vertices readable from client memory with 16-bit indices or
// none. The shader and its handler must then agree as well.
bool IVideoDriver::canJoinBatch(const CVertexStreams& streams, const CPrimitiveStream& primitives) const
{
    const SBatchState& batch = *m_batch;
    const IBuffer* vertices = streams.getStreams().front().buffer.get();
    const bool smallTriangles = primitives.getVertexCount() <= SBatchState::kMaxVerticesPerDraw &&
                                primitives.primitiveType >= EPT_TRIANGLE_STRIP && primitives.primitiveType != EPT_QUADS;
    const bool readable =
        (!primitives.indexBuffer || primitives.indexType == E_INDEX_TYPE::U16) && vertices && vertices->getClientData();
    if (!m_inScene || batch.passStateEdited || !smallTriangles || !readable)
        return false;

    const IShader& shader = *batch.snapshot->getRenderer()->getPass(batch.snapshotTechnique).shader;
    if (!shader.hasFlag(IShader::EF_BATCHABLE))
        return false;
    // An open batch keeps its handler; without one, the shader's binding is asked, as
    // prepareBatchRecord would open the batch with it.
    const auto handler = batch.handler ? batch.handler : shader.getProgramBinding();
    const CVertexAttributeMap* map = batch.selectedMap ? batch.selectedMap->get(batch.snapshotTechnique) : nullptr;
    return handler && handler->canBatchExactly(streams, map, *batch.snapshot, batch.snapshotTechnique);
}

// Installs the records that flushBatch cycles through. It does not flush, so no triangles should
// be pending.
void IVideoDriver::setBatchRecords(std::vector<boost::intrusive_ptr<scene::CAppendMeshBuffer>> records)
{
    m_batch->records = std::move(records);
    m_batch->current = 0;
    m_batch->layoutStale = true;
}

const IVideoDriver::MaterialPtr& IVideoDriver::getBatchMaterial() const
{
    return m_batch->material;
}

// Returns the record to append to, opening a batch from the snapshot if none is open. It returns
// null without a snapshot, records, a program binding or a batch material, and the draw then goes
// out directly.
scene::CAppendMeshBuffer* IVideoDriver::prepareBatchRecord()
{
    SBatchState& batch = *m_batch;
    if (!batch.snapshot || batch.records.empty())
        return nullptr;
    if (!batch.handler)
    {
        const auto handler =
            batch.snapshot->getRenderer()->getPass(batch.snapshotTechnique).shader->getProgramBinding();
        batch.material = handler ? handler->createBatchMaterial(*batch.snapshot, batch.snapshotTechnique) : nullptr;
        if (!batch.material)
            return nullptr;
        batch.handler = handler;
        batch.attributeMap = handler->getBatchAttributeMap();
        batch.layoutStale = true;
    }
    // The streams are described again after a new handler or a change of record, since each record
    // has streams of its own.
    if (std::exchange(batch.layoutStale, false))
        batch.handler->describeBatchStreams(batch.getRecord());
    return &batch.getRecord();
}

bool IVideoDriver::appendToBatch(const CVertexStreams& streams, const CPrimitiveStream& primitives)
{
    const uint32_t vertexCount = primitives.getVertexCount();
    // The batch stores separate triangles, so a strip of 4 vertices, which is 2 triangles, needs 6
    // indices.
    const uint32_t indexCount = 3 * getTriangleCount(primitives.primitiveType, primitives.getPrimitiveCount());
    scene::CAppendMeshBuffer* record = prepareBatchRecord();
    // A draw too large even for an empty record is refused before anything is flushed for it.
    if (!record || !record->canHold(vertexCount, indexCount))
        return false;
    if (!record->hasRoomFor(vertexCount, indexCount))
    {
        flushImpl(EFF_BATCH);
        // flushBatch moves on to the next record, so the pointer has to be fetched again.
        record = prepareBatchRecord();
    }

    const SBatchState& batch = *m_batch;
    const core::SBatchItem item{.streams = &streams,
                                .primitives = &primitives,
                                .material = batch.snapshot.get(),
                                .technique = batch.snapshotTechnique,
                                .attributeMap =
                                    batch.selectedMap ? batch.selectedMap->get(batch.snapshotTechnique) : nullptr,
                                .firstVertex = primitives.vertexStart,
                                .endVertex = primitives.vertexEnd,
                                .endPrimitive = primitives.getPrimitiveCount()};
    // New data goes behind what the record already holds; with 12 indices used, the first free
    // triangle is number 4. Map 0 is used because the batch material is drawn with technique 0.
    const core::SBatchDestination destination{.streams = record->getVertexStreams().get(),
                                              .primitives = &record->getPrimitiveStream(),
                                              .attributeMap = batch.attributeMap->get(0),
                                              .firstVertex = record->getUsedVertexCount(),
                                              .firstTriangle = record->getUsedIndexCount() / 3};
    // If this fails, nothing is committed and the record's used counts stay as they were.
    if (!batch.handler->appendItem(item, destination, m_transforms[ETS_WORLD]))
        return false;
    record->commit(vertexCount, indexCount);
    return true;
}

// Draws the current record and returns true, or returns false if there is no batch, it is empty,
// or a draw is in progress.
bool IVideoDriver::flushBatch()
{
    SBatchState& batch = *m_batch;
    if (!batch.handler || batch.getRecord().isEmpty() || m_drawing)
        return false;

    // Taken by value, because the identity transform set below replaces the current one. The
    // vertices are in world space already and must not be transformed twice.
    const core::CMatrix4<float> world = m_transforms[ETS_WORLD];
    const core::aabbox3d<float> worldBox = m_worldBox;
    scene::CAppendMeshBuffer& record = batch.getRecord();
    setTransformDirect(ETS_WORLD, core::kIdentityMatrix4, core::aabbox3d<float>(core::vector3d<float>()));
    applyPass(batch.material, 0, batch.attributeMap);
    // Calls drawNow rather than draw, which would try to append the batch to itself.
    drawNow(*record.getVertexStreams(), record.getPrimitiveStream(), nullptr);
    setTransformDirect(ETS_WORLD, world, worldBox);

    record.rewind();
    // With two records the index runs 0, 1, 0, so the record just drawn is not the next one
    // written.
    batch.current = (batch.current + 1) % batch.records.size();
    batch.layoutStale = true;
    // The batch material is now the applied one, so the snapshot must be applied again before a
    // direct draw.
    batch.snapshotApplied = false;
    return true;
}

}  // namespace ombrel::video
