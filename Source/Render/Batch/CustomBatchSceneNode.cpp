/*
 * Registers the visible segments of a batched mesh: solid ones are collected into their batches,
 * the others are entered one by one in a list of their own. Collection restarts whenever the tick
 * or the game view changes, so each view gathers its own set. The override traits add a parallel
 * list of materials that share one renderer, and the override node switches to it for the
 * paraboloid view. prepareBatchRecords must run before lone segments can register, because it
 * sizes their stamps.
 */
#include "Render/Batch/CustomBatchSceneNode.h"

#include "App/Core/Log.h"
#include "Render/Batch/MaterialOverrideBatchSceneNode.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/Timer.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"

using namespace ombrel;

bool g_maliVertexBufferMode = false;

void CheckMaliVertexBufferMode(const video::IVideoDriver* driver)
{
    if (driver && driver->getRendererText().find("Mali") != std::string::npos)
    {
        LogInfo("gVBMaliOptim on true");
        g_maliVertexBufferMode = true;
    }
}

video::E_BUFFER_USAGE GetBatchIndexUsage()
{
    // Read at each call, so the driver check affects only nodes whose usage is asked for after it.
    return g_maliVertexBufferMode ? video::E_BUFFER_USAGE::None : video::E_BUFFER_USAGE::Dynamic;
}

void DiffuseMaterialOverrideBatchNodeTraits::initBatches()
{
    SBatchSceneNodeTraits::initBatches();
    rebuildOverrideMaterials();
}

scene::SBatchSceneNodeTraits::SBatchMaterial DiffuseMaterialOverrideBatchNodeTraits::getBatchMaterial(
    uint32_t batch) const
{
    SBatchMaterial chosen = SBatchSceneNodeTraits::getBatchMaterial(batch);
    // Without an override renderer the list is empty, and the batch keeps its own material.
    if (useOverride && batch < overrideMaterials.size())
        chosen.material = overrideMaterials[batch];
    return chosen;
}

void DiffuseMaterialOverrideBatchNodeTraits::rebuildOverrideMaterials()
{
    // Cleared before the checks, so a missing renderer or mesh leaves no materials from an earlier
    // build.
    overrideMaterials.clear();
    if (!overrideRenderer || !mesh)
        return;
    for (uint32_t batch = 0; batch < mesh->getMeshBufferCount(); ++batch)
    {
        const scene::MaterialPtr material = video::CMaterial::allocate(overrideRenderer, nullptr, 0);
        const uint16_t target = material->getParameterID(kDiffuseParameter);
        const scene::MaterialPtr source = mesh->getMaterial(batch);
        video::ITexture* texture = nullptr;
        if (source && source->getParameter(source->getParameterID(kDiffuseParameter), 0, texture))
            material->setParameter(target, 0, video::TexturePtr(texture));
        // Added even when the source has no diffuse texture, because getBatchMaterial looks
        // materials up by batch number.
        overrideMaterials.push_back(material);
    }
}

template <class Traits>
CustomBatchSceneNode<Traits>::CustomBatchSceneNode(int32_t id, video::IVideoDriver& driver,
                                                   boost::intrusive_ptr<scene::CBatchMesh> mesh,
                                                   video::E_BUFFER_USAGE indexUsage, uint32_t indexBytes,
                                                   bool registersWhole, bool noCombinedDraw, int32_t solidPass,
                                                   int32_t singlePass)
    : Base(id, driver, std::move(mesh), indexUsage, indexBytes, registersWhole, noCombinedDraw), m_solidPass(solidPass),
      m_singlePass(singlePass)
{
}

template <class Traits>
void CustomBatchSceneNode<Traits>::prepareBatchRecords()
{
    this->getTraits().initBatches();
    m_singleStamps.assign(this->getBatchMesh().getSegmentCount(), {-1, -1});
    // Forgetting the last tick makes the next registration restart collection, even if the records
    // are rebuilt within the same tick.
    m_lastTick = -1;
}

template <class Traits>
bool CustomBatchSceneNode<Traits>::onRegisterSceneNodeInternal(uint32_t segmentId)
{
    const int32_t tick = timer::getTickCount();
    const int32_t view = static_cast<int32_t>(RenderServices::Get().GetCurrentPass());
    // Both values are compared because several views can share a tick: at tick 1000, going from
    // view 0 to view 1 restarts collection, while further segments of view 1 join the one under
    // way.
    if (tick != m_lastTick || view != m_lastGamePass)
    {
        m_lastTick = tick;
        m_lastGamePass = view;
        this->restartCollection();
    }

    if (!this->findVisibleSegment(segmentId))
        return true;
    if (this->isSolid(segmentId))
    {
        // The batch gets a list entry only when the collecting call returns true; otherwise the
        // segment adds none.
        if (this->collectSolidSegment(segmentId))
            this->addSolidEntry(segmentId, static_cast<scene::E_RENDER_LIST>(m_solidPass));
        return true;
    }
    // The size check also turns away lone segments while the stamps are still empty.
    if (m_singlePass == kNoPass || segmentId >= m_singleStamps.size())
        return true;
    std::pair<int32_t, int32_t>& stamp = m_singleStamps[segmentId];
    // Drops repeats within a view: with stamp {1000, 0}, a second call at tick 1000 in view 0 adds
    // nothing, but view 1 adds the segment again.
    if (stamp == std::pair(tick, view))
        return true;
    stamp = {tick, view};
    this->addSingleEntry(segmentId, static_cast<scene::E_RENDER_LIST>(m_singlePass));
    return true;
}

template <class Traits>
bool CustomBatchSceneNode<Traits>::isSingleSegmentPass() const
{
    const scene::CSceneManager* scene = this->getSceneManager();
    // The game's scene manager draws the lists of lone segments among its transparent ones.
    if (!scene || m_singlePass == kNoPass)
        return false;
    // kNoPass has been turned away by now; otherwise the transparent pass would answer true for a
    // mesh without lone segments.
    return scene->getCurrentPass() == m_singlePass || scene->getCurrentPass() == scene::ERL_TRANSPARENT;
}

template <class Traits>
bool MaterialOverrideBatchSceneNode<Traits>::onRegisterSceneNodeInternal(uint32_t segmentId)
{
    // Set anew at each call, because the traits belong to the node and are shared by all its
    // views.
    this->getTraits().useOverride = RenderServices::Get().IsParaboloidPass();
    return CustomBatchSceneNode<Traits>::onRegisterSceneNodeInternal(segmentId);
}

// The member definitions are in this file, so another traits type needs its own instantiation
// here.
template class CustomBatchSceneNode<scene::SBatchSceneNodeTraits>;
template class CustomBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>;
template class MaterialOverrideBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>;
