/*
 * Skins the buffers of a source mesh, each by the hardware or the software technique. The
 * constructor sets up skeleton, techniques and source, and `initSkinProcessing` checks each buffer
 * against the skin and gives it an output. `updateBuffer` chooses the technique once a material is
 * set and again when the material's technique changes; `prepareBuffer` then lets it bring the
 * output to the current pose, and `finishBuffer` returns pooled storage. The joints must have been
 * found through `bindToRoot` or `setSkeletonRoot` for the pose to have an effect.
 */
#include "ombrel/collada/skinning/CSkinnedMesh.h"

#include "ombrel/IEngineFactory.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/skinning/CSoftwareSkinTechnique.h"
#include "ombrel/collada/skinning/DeformedOutput.h"

namespace ombrel::collada
{

CSkinnedMesh::CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver& driver, const SController& controller,
                           CRootSceneNode& root, bool reusesOutput)
    : ISkinnedMesh(database, controller.id.c_str()), m_driver(driver)
{
    const std::shared_ptr<CSkin> skin = CSkin::acquire(*database.getResFile(), driver, controller);
    // Skeleton, source and buffers all stay empty then, which is why other methods test for them.
    if (!skin)
        return;
    // The techniques are built on the skeleton held here, so it must be in place before them.
    m_skeleton.emplace(skin);
    m_techniques = {getEngineFactory().createHardwareSkinTechnique(*m_skeleton),
                    getEngineFactory().createSoftwareSkinTechnique(*m_skeleton, reusesOutput)};

    m_source = detail::constructSourceMesh(database, driver, skin->getData().sourceUrl, root);
    m_buffers.resize(m_source ? m_source->getMeshBufferCount() : 0);
    for (uint32_t index = 0; index < m_buffers.size(); ++index)
        m_buffers[index].index = index;
}

void CSkinnedMesh::bindToRoot(CRootSceneNode& root)
{
    setSkeletonRoot(root);
}

void CSkinnedMesh::setSkeletonRoot(scene::ISceneNode& root)
{
    if (m_skeleton)
        m_skeleton->findJoints(root);
    // The bounds may come from the joints, so those computed with the former nodes no longer hold.
    invalidateBoundingBox();
}

scene::MeshBufferPtr CSkinnedMesh::getMeshBuffer(uint32_t index) const
{
    if (index >= m_buffers.size())
        return nullptr;
    return m_buffers[index].output ? m_buffers[index].output : m_source->getMeshBuffer(index);
}

scene::MaterialPtr CSkinnedMesh::getMaterial(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].material : nullptr;
}

scene::AttributeMapPtr CSkinnedMesh::getMaterialVertexAttributeMap(uint32_t index) const
{
    return index < m_buffers.size() ? m_buffers[index].attributeMap : nullptr;
}

void CSkinnedMesh::setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& map)
{
    if (index >= m_buffers.size())
        return;
    SSkinBuffer& buffer = m_buffers[index];
    // Another material may have the same technique number as the old one, so comparing numbers in
    // `updateBuffer` would miss the change. The invalid value forces a new choice.
    if (buffer.material != material)
        buffer.materialTechnique = video::kInvalidTechnique;
    buffer.material = material;
    buffer.attributeMap = map;
    m_source->setMaterial(index, material, map);
}

void CSkinnedMesh::initSkinProcessing(video::IVideoDriver& driver, bool sharing, const SBufferSettings& vertexSettings,
                                      const SBufferSettings& sourceSettings)
{
    if (!m_source)
        return;
    // Sharing is off for the source whatever the caller asks for, because `prepareSource` counts
    // on a lasting output.
    m_source->initProcessing(driver, false, sourceSettings);
    m_isSharing = sharing;
    m_vertexSettings = vertexSettings;
    // One buffer that fails its check empties the whole mesh, so no later step meets a buffer
    // without a source.
    if (!std::ranges::all_of(m_buffers, [this](SSkinBuffer& buffer) { return attachToSource(buffer); }))
        m_buffers.clear();
    // Chooses techniques for the buffers that already have a material. The others wait for a later
    // `updateBuffer`.
    preRegister();
    restartProcessing();
}

bool CSkinnedMesh::attachToSource(SSkinBuffer& buffer)
{
    const SGeometryData* geometry = getGeometryData();
    // The influence stream covers the whole source geometry, so a buffer has to know where its
    // vertices begin in it.
    buffer.firstVertex = geometry ? geometry->groups[buffer.index].firstVertex : 0;
    buffer.source = m_source->getMeshBuffer(buffer.index);
    if (!buffer.source)
        return false;
    const uint32_t vertexCount = buffer.source->getVertexStreams()->getVertexCount();
    if (const char* fault = m_skeleton->getSkin().checkBuffer(buffer.index, buffer.firstVertex, vertexCount))
    {
        getDatabase().getResFile()->reportFault(fault);
        return false;
    }
    // An output from an earlier call is kept, so its holders go on seeing the same mesh buffer.
    if (!buffer.output)
        buffer.output = detail::createOutputBuffer(*buffer.source, kInfluenceAttributes);
    // Makes `updateBuffer` run `initBuffer` again, with the settings now in force.
    buffer.materialTechnique = video::kInvalidTechnique;
    return true;
}

detail::ISkinTechnique& CSkinnedMesh::chooseTechnique(const video::CMaterial& material) const
{
    const video::STechnique& passes = material.getRenderer()->getTechnique(material.getTechnique());
    // The hardware technique is at the front and wins if it supports the passes of the material;
    // the software technique is the fallback.
    return m_techniques.front()->supports(passes) ? *m_techniques.front() : *m_techniques.back();
}

bool CSkinnedMesh::updateBuffer(uint32_t index)
{
    SSkinBuffer& buffer = m_buffers[index];
    // Nothing to do while the material still uses the technique that the last choice was made for.
    // The result tells whether a new choice was made.
    if (!buffer.output || !buffer.material || buffer.materialTechnique == buffer.material->getTechnique())
        return false;
    buffer.materialTechnique = buffer.material->getTechnique();
    buffer.technique = &chooseTechnique(*buffer.material);
    // This has to come first, as the steps below go by the buffer's output mask and whether its
    // output is lasting.
    buffer.technique->initBuffer(buffer, m_driver, m_isSharing, m_vertexSettings);
    setBufferProcessed(index, buffer.hasLastingOutput);
    followProcessing(buffer);
    if (buffer.hasLastingOutput)
        restartProcessing();
    return true;
}

bool CSkinnedMesh::isBufferProcessedOnCPU(uint32_t index) const
{
    return m_buffers[index].technique && m_buffers[index].technique->processesOnCPU();
}

void CSkinnedMesh::setProcessing(bool on)
{
    if (on == isProcessing())
        return;
    // Must precede the loop, since `followProcessing` asks `isProcessing`.
    setEnabled(on);
    for (SSkinBuffer& buffer : m_buffers)
        followProcessing(buffer);
    restartProcessing();
}

void CSkinnedMesh::followProcessing(SSkinBuffer& buffer) const
{
    // A zero mask means that no streams are the buffer's own to switch, and a lasting output keeps
    // its storage even while processing is off.
    if (buffer.outputMask == 0 || buffer.hasLastingOutput)
        return;
    // While processing is on, the skinned streams must not be the source's, or skinning would
    // overwrite its own input. While it is off, sharing them shows the source undeformed.
    if (isProcessing())
        detail::detachStreams(*buffer.output, buffer.outputMask);
    else
        detail::shareStreams(*buffer.output, *buffer.source, buffer.outputMask);
}

void CSkinnedMesh::onAnimate(float timeMs)
{
    if (m_source)
        m_source->onAnimate(timeMs);
    ISkinnedMesh::onAnimate(timeMs);
}

void CSkinnedMesh::preRegister()
{
    for (uint32_t index = 0; index < m_buffers.size(); ++index)
        updateBuffer(index);
}

void CSkinnedMesh::prepareSource(uint32_t index)
{
    // The source was given a lasting output, which this brings up to date; there is nothing to finish.
    m_source->prepareBuffer(E_PREPARE_STAGE::Register, m_driver, index);
}

IMesh::PrepareResult CSkinnedMesh::prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver, uint32_t index)
{
    SSkinBuffer& buffer = m_buffers[index];
    prepareSource(index);
    // A lasting output is kept up to date even with processing off, because `followProcessing`
    // does not switch it back to the source's vertices.
    if (buffer.technique && isSkinningDue() && (isProcessing() || hasLastingOutput()))
    {
        const PrepareResult result = buffer.technique->prepare(stage, driver, buffer);
        if (detail::isToBeFilled(result))
            onBufferSkinned();
        return result;
    }

    // Reached when the technique does not prepare the buffer. A palette left in the material must
    // not deform the vertices in this draw.
    if (stage == E_PREPARE_STAGE::Draw && buffer.material)
        detail::neutralizePalette(*buffer.material, m_skeleton->getSkin().getData().influenceCount);
    return detail::isBatched(buffer.output.get()) ? PrepareResult::Failed : PrepareResult::NoStorage;
}

void CSkinnedMesh::finishBuffer(video::IVideoDriver& driver, uint32_t index)
{
    if (const SSkinBuffer& buffer = m_buffers[index]; !buffer.hasLastingOutput)
        detail::releasePooledOutput(driver, *buffer.output, buffer.outputMask);
}

void CSkinnedMesh::setPaletteLayout(uint32_t index, uint8_t paletteOffset, uint8_t influenceCount)
{
    m_buffers[index].paletteOffset = paletteOffset;
    m_buffers[index].influenceCount = influenceCount;
}

void CSkinnedMesh::applyTechnique(uint32_t index, video::CMaterial* material)
{
    // The technique is used without a null test, so `updateBuffer` must have chosen one for this
    // buffer before.
    prepareSource(index);
    m_buffers[index].technique->apply(m_buffers[index], material);
}

void CSkinnedMesh::skinInto(uint32_t index, const video::CVertexStreams& output, uint32_t mask, uint32_t firstVertex)
{
    prepareSource(index);
    // `firstVertex` is the place in `output` where this buffer's vertices begin, so several
    // buffers can fill one set of streams.
    detail::skinVertices(*m_skeleton, m_buffers[index], output, mask, firstVertex);
}

core::aabbox3df CSkinnedMesh::computeBoundingBox() const
{
    if (!m_source)
        return {};
    // Vertices that follow the joints need bounds taken from the joints; otherwise the source is
    // shown as it is and its own box fits. A source exists only together with a skeleton, so that
    // needs no test here.
    return isActive() || hasLastingOutput() ? m_skeleton->computeBoundingBox() : m_source->getBoundingBox();
}

const core::matrix4f& CSkinnedMesh::getBindShapeMatrix() const
{
    return m_skeleton ? m_skeleton->getSkin().getData().bindShapeMatrix : core::kIdentityMatrix4;
}

}  // namespace ombrel::collada
