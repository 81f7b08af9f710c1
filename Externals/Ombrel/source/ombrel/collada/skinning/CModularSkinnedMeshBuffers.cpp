/*
 * Turns the chosen option meshes into as few draw buffers as their materials and limits allow, and
 * skins them for drawing. A rebuild sorts the parts into buffers, fetches the merged geometry by
 * key from the shared cache, and gives each buffer its own clone. Each buffer then follows one of
 * three ways: unmerged ones are left to their part's mesh, palette ones set the joints of all
 * parts on one material, and software ones have their parts skinned one after another into common
 * vertices. Parts with a batched placeholder are skinned straight into the batch instead.
 */
#include "ombrel/collada/skinning/CModularSkinnedMesh.h"
#include "ombrel/collada/skinning/DeformedOutput.h"
#include "ombrel/scene/batch/CBatchMesh.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

using namespace modularSkinnedMesh;

// 65536 vertices, since 16-bit indices reach from 0 to 65535.
constexpr uint32_t kMaxMergedVertices = UINT16_MAX + 1;

uint32_t getPaletteSize(const video::CMaterial& material)
{
    const video::CMaterialRenderer& renderer = *material.getRenderer();
    const uint16_t palette = renderer.getParameterIDByType(video::ESPT_BONE_MATRICES);
    // A material without a palette counts as size 0, so no part with joints fits into it.
    const uint32_t size = palette != core::kInvalidId ? renderer.getParameterDef(palette).arraySize : 0;
    return std::min(size, CSkin::kMaxJointCount);
}

bool isMergeable(const SPart& part)
{
    const video::E_PRIMITIVE_TYPE type = part.getSkinBuffer().source->getPrimitiveStream().primitiveType;
    // Relies on the order of the enumeration: the types from strip to plain triangles lie next to
    // each other. A part that is too large by itself is drawn unmerged.
    return type >= video::EPT_TRIANGLE_STRIP && type <= video::EPT_TRIANGLES &&
           part.getVertexCount() <= kMaxMergedVertices;
}

bool accepts(const SModularBuffer& buffer, const SPart& part)
{
    const video::CMaterial& material = *part.getSkinBuffer().material;
    // The joints of all parts must fit into one palette. With room for 60 and 40 taken, a part
    // with 20 joints still fits and one with 21 does not. A software buffer has no such limit,
    // because its vertices are blended before the draw.
    const bool fitsPalette = buffer.merge == E_MERGE::Palette && !part.mesh->isBufferProcessedOnCPU(part.buffer) &&
                             buffer.jointCount + part.mesh->getJointCount() <= getPaletteSize(*buffer.material);
    // An unmerged buffer passes neither test, so it stays with its single part.
    return (buffer.merge == E_MERGE::Software || fitsPalette) &&
           buffer.vertexCount + part.getVertexCount() <= kMaxMergedVertices &&
           video::CompareMaterialParameters(*buffer.material, buffer.material->getTechnique(), material,
                                            material.getTechnique());
}

uint32_t getOutputMask(const SModularBuffer& buffer)
{
    // Attributes that skinning does not change come with the merged geometry and need no output.
    return buffer.attributes & kSkinnedAttributes;
}

uint8_t getWeightCount(const SModularBuffer& buffer)
{
    const video::SVertexStream* weights = buffer.meshBuffer->getVertexStreams()->findStream(video::EVA_SKIN_WEIGHTS);
    return weights ? static_cast<uint8_t>(weights->count) : 0;
}

/// Gives the batch that holds the placeholder the part's indices, and the attributes that skinning leaves alone.
void moveIntoPlaceholder(const SPart& part, video::IVideoDriver& driver)
{
    // The draw cache tells which batch and which segment the placeholder was given, so the
    // placeholder must already be batched; `rebuild` passes on no others.
    const video::CDriverBinding& binding = *part.placeholder->getDrawCache();
    const SSkinBuffer& buffer = part.getSkinBuffer();
    const auto* map = buffer.attributeMap ? buffer.attributeMap->get(buffer.material->getTechnique()) : nullptr;
    if (auto* batch = dynamic_cast<scene::CBatchMesh*>(binding.getSource()))
        batch->updateSegmentContent(binding.getSegmentId(), *buffer.output, true, *buffer.material, map, driver);
}

}  // namespace

void CModularSkinnedMesh::initProcessing(video::IVideoDriver&, bool sharing, const SBufferSettings& settings)
{
    // Stored before `preRegister`, since the rebuild in there reads both.
    m_settings = settings;
    m_isSharing = sharing;
    m_isRebuildDue = true;
    preRegister();
}

bool CModularSkinnedMesh::updateBuffer(uint32_t index)
{
    bool changed = false;
    for (const SPart& part : m_buffers[index].parts)
        changed |= part.mesh->updateBuffer(part.buffer);
    m_isRebuildDue |= changed;
    return changed;
}

bool CModularSkinnedMesh::needsRebuild()
{
    bool changed = false;
    for (const SCategory& category : m_categories)
    {
        // Goes through the slots' meshes and not the merged buffers, so that buffers which were
        // left out for lack of a technique or material get updated as well.
        for (uint32_t index = 0; category.mesh && index < category.mesh->getMeshBufferCount(); ++index)
            changed |= category.mesh->updateBuffer(index);
    }
    m_isRebuildDue |= changed;
    return changed;
}

void CModularSkinnedMesh::preRegister()
{
    // Comes first, because a part that changes its technique may belong in another buffer, and
    // this sets the mark that `rebuild` looks at.
    needsRebuild();
    rebuild();
}

void CModularSkinnedMesh::rebuild()
{
    // Takes the mark and clears it in one step, so repeated calls cost nothing until something
    // changes again.
    if (!std::exchange(m_isRebuildDue, false))
        return;
    m_buffers.clear();
    // The processed state goes by buffer index, and the indices are about to get a new meaning.
    m_processedBuffers = 0;
    for (uint32_t index = 0; index < m_categories.size(); ++index)
    {
        const SCategory& category = m_categories[index];
        // A placeholder that no batch has taken in yet is ignored, and its part is merged in the
        // usual way.
        const auto placeholder = detail::isBatched(category.placeholder.get()) ? category.placeholder : nullptr;
        for (uint32_t buffer = 0; category.mesh && buffer < category.mesh->getMeshBufferCount(); ++buffer)
        {
            // A placeholder has room for one buffer, and only skinning on the CPU can fill it.
            const bool isPlaced = buffer == 0 && category.mesh->isBufferProcessedOnCPU(0);
            if (category.mesh->getSkinBuffer(buffer).technique && category.mesh->getMaterial(buffer))
                addPart({index, category.mesh, buffer, isPlaced ? placeholder : nullptr});
        }
    }

    // The key needs the finished list of parts, so this comes after the loop. The function runs
    // only if no figure holds buffers for the same key. It adds one entry for each buffer, null
    // for unmerged ones, so that an index means the same in both lists.
    m_sharedBuffers = CModularSkinnedMeshBatchManager::getInstance().acquire(makeKey(), [this] {
        SharedBuffers merged;
        for (const SModularBuffer& buffer : m_buffers)
            merged.push_back(buffer.merge != E_MERGE::None ? mergeParts(m_driver, buffer, m_settings) : nullptr);
        return merged;
    });
    for (uint32_t index = 0; index < m_buffers.size(); ++index)
        setUpBuffer(index);
    restartProcessing();
}

void CModularSkinnedMesh::addPart(const SPart& part)
{
    // First fit: the part joins the first buffer that accepts it, or opens a new one whose way of
    // merging and material it decides. If a palette allows 60 joints, parts with 30, 25 and 20
    // joints and equal materials give two buffers: the first two together make 55, and the third
    // would make 75.
    const bool onCPU = part.mesh->isBufferProcessedOnCPU(part.buffer);
    const bool merges = (onCPU || m_isMergeAllowed) && isMergeable(part);
    auto buffer =
        std::ranges::find_if(m_buffers, [&](const SModularBuffer& each) { return merges && accepts(each, part); });
    if (buffer == m_buffers.end())
    {
        buffer = m_buffers.emplace(m_buffers.end());
        buffer->merge = !merges ? E_MERGE::None : onCPU ? E_MERGE::Software : E_MERGE::Palette;
        buffer->material = part.getSkinBuffer().material;
    }

    buffer->parts.push_back(part);
    buffer->jointCount += part.mesh->getJointCount();
    buffer->vertexCount += part.getVertexCount();
    // What the material's technique reads, as far as the part can supply it. Positions are
    // included in any case, since skinning has to write them.
    const uint32_t read = detail::getTechniqueAttributes(buffer->material.get());
    buffer->attributes |=
        video::attributeMask(video::EVA_POSITION) | (read & part.getSkinBuffer().output->getVertexStreams()->getMask());
}

SKey CModularSkinnedMesh::makeKey() const
{
    SKey key{getDatabase().getResFile().get(), {}};
    for (const SModularBuffer& buffer : m_buffers)
    {
        // An unmerged buffer still gets its empty entry, so that the cached list lines up with
        // `m_buffers`.
        SKey::SBuffer& entry = key.buffers.emplace_back();
        if (buffer.merge == E_MERGE::None)
            continue;
        entry.attributes = buffer.attributes;
        entry.isSoftware = buffer.merge == E_MERGE::Software;
        for (const SPart& part : buffer.parts)
        {
            // Placed parts have their vertices in the batch, so they do not affect what the merged
            // buffer holds.
            if (!part.placeholder)
                entry.parts.emplace_back(part.mesh->getName(), part.buffer);
        }
    }
    return key;
}

void CModularSkinnedMesh::setUpBuffer(uint32_t index)
{
    SModularBuffer& buffer = m_buffers[index];
    if (buffer.merge == E_MERGE::None)
    {
        // Nothing to clone or merge: the part's own output is drawn with its own attribute map.
        buffer.meshBuffer = buffer.parts.front().getSkinBuffer().output;
        buffer.attributeMap = buffer.parts.front().getSkinBuffer().attributeMap;
        return;
    }

    // The cached buffer is shared and constant. The clone can be given its own output without
    // touching other figures.
    buffer.meshBuffer = (*m_sharedBuffers)[index]->clone();
    const video::CVertexStreams& streams = *buffer.meshBuffer->getVertexStreams();
    buffer.attributeMap = video::CMaterialVertexAttributeMap::allocate(buffer.material->getRenderer(), &streams);
    uint32_t firstJoint = 0;
    for (const SPart& part : buffer.parts)
    {
        // Gives each part its own stretch of the palette: parts with 30, 25 and 10 joints start at
        // 0, 30 and 55. The weight count is that of the merged buffer, because one draw has one
        // weight mask for all its parts.
        part.mesh->setPaletteLayout(part.buffer, static_cast<uint8_t>(firstJoint), getWeightCount(buffer));
        firstJoint += part.mesh->getJointCount();
        if (part.placeholder)
            moveIntoPlaceholder(part, m_driver);
    }
    // Only software merging writes vertices that could be kept. When sharing, the output is
    // requested for each use and handed back in `finishBuffer`.
    if (buffer.merge == E_MERGE::Software && !m_isSharing)
        buffer.hasLastingOutput =
            detail::provideLastingOutput(m_driver, *buffer.meshBuffer, getOutputMask(buffer), m_settings);
    setBufferProcessed(index, buffer.hasLastingOutput);
}

IMesh::PrepareResult CModularSkinnedMesh::prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                                        uint32_t index)
{
    // Not between registration and drawing, where it would change what the indices mean.
    if (stage == E_PREPARE_STAGE::Register)
        rebuild();
    // The rebuild above may have left fewer buffers than the caller counted before.
    if (index >= m_buffers.size())
        return PrepareResult::Failed;

    const SModularBuffer& buffer = m_buffers[index];
    if (buffer.merge == E_MERGE::None)
        return buffer.parts.front().mesh->prepareBuffer(stage, driver, buffer.parts.front().buffer);
    if (!isSkinningDue())
        return PrepareResult::NoStorage;
    if (buffer.merge == E_MERGE::Software)
        return prepareSoftwareBuffer(stage, driver, buffer);

    if (stage == E_PREPARE_STAGE::Draw)
    {
        // All parts write into the same material; their palette offsets keep them from overwriting
        // one another.
        for (const SPart& part : buffer.parts)
            part.mesh->applyTechnique(part.buffer, buffer.material.get());
    }
    return PrepareResult::NoStorage;
}

IMesh::PrepareResult CModularSkinnedMesh::prepareSoftwareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                                                const SModularBuffer& buffer)
{
    const uint32_t mask = getOutputMask(buffer);
    for (const SPart& part : buffer.parts)
    {
        // Placeholders are filled at registration only, and not while the figure is inactive.
        if (!part.placeholder || stage != E_PREPARE_STAGE::Register || !isActive())
            continue;
        // A placeholder belongs to one part, so its vertices start at 0.
        if (detail::isToBeFilled(detail::requestOutput(stage, driver, *part.placeholder, mask)))
            part.mesh->skinInto(part.buffer, *part.placeholder->getVertexStreams(), mask, 0);
    }
    const video::CVertexStreams& merged = *buffer.meshBuffer->getVertexStreams();
    // All the parts went into placeholders, so there is nothing left to fill.
    if (merged.getVertexCount() == 0)
        return PrepareResult::ReadyInPlace;

    const PrepareResult result = detail::requestOutput(stage, driver, *buffer.meshBuffer, mask);
    // The output is still good or could not be had; either way there is nothing to write.
    if (!detail::isToBeFilled(result))
        return result;
    // Keeps the position buffer mapped until the function returns, across the skinning of all
    // parts.
    const video::MappedBufferRef forAllParts(merged.getStream(video::EVA_POSITION).buffer.get(),
                                             video::E_BUFFER_MAP_ACCESS::Write);
    uint32_t firstVertex = 0;
    for (const SPart& part : buffer.parts)
    {
        // Passes the old start and moves on by the part's size: parts with 500 and 300 vertices
        // start at 0 and 500. Placed parts must not advance it, as they take no room in the merged
        // buffer.
        if (!part.placeholder)
            part.mesh->skinInto(part.buffer, merged, mask,
                                std::exchange(firstVertex, firstVertex + part.getVertexCount()));
    }
    // These vertices are already blended, so the material's palette must not move them a second
    // time.
    detail::neutralizePalette(*buffer.material, getWeightCount(buffer));
    onBufferSkinned();
    return result;
}

void CModularSkinnedMesh::finishBuffer(video::IVideoDriver& driver, uint32_t index)
{
    const SModularBuffer& buffer = m_buffers[index];
    if (buffer.merge == E_MERGE::None)
        buffer.parts.front().mesh->finishBuffer(driver, buffer.parts.front().buffer);
    else if (!buffer.hasLastingOutput)
        detail::releasePooledOutput(driver, *buffer.meshBuffer, getOutputMask(buffer));
}

}  // namespace ombrel::collada
