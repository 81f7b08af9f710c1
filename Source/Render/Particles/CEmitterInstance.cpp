#include "Render/Particles/CEmitterInstance.h"

#include "Render/Particles/CEffectsManager.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/material/CMaterial.h"

using namespace ombrel;

namespace spark
{
namespace
{

constexpr uint32_t kDefaultCapacity = 30;

}  // namespace

CEmitterInstance::CEmitterInstance(bool createBoxZone, int32_t id, const vector3df& position, const vector3df& rotation,
                                   const vector3df& scale)
    : ISceneNode(id, position, quaternion::fromEuler(rotation), scale)
{
    ResetTiming();
    m_particles.SetRequestedCapacity(kDefaultCapacity);
    if (createBoxZone)
        m_zone = makeCounted<CBoxZone>();
}

CEmitterInstance::~CEmitterInstance()
{
    clearParticles();
}

scene::SceneNodePtr CEmitterInstance::clone() const
{
    const auto copy = makeCounted<CEmitterInstance>(false);
    copy->InitRenderResources();
    copy->copyFrom(*this);
    copy->removeAll();  // the copies of the particles' meshes and of the attached scene
    copy->setRenderingLayer(getRenderingLayer());
    CEffectsManager::GetInstance().GetSceneManager().getRootSceneNode()->addChild(copy);

    copy->m_settings = m_settings;
    copy->ResetTiming();
    if (m_material)
        copy->m_material = m_material->clone();
    if (m_zone)
        copy->m_zone = m_zone->Clone();
    for (const AffectorPtr& affector : m_affectors)
        copy->AddAffector(affector->Clone());
    if (m_attachedScene)
        copy->AttachScene(m_attachedScene->clone());
    return copy;
}

void CEmitterInstance::setVisible(bool visible)
{
    if (!visible)
        m_lastPosition.reset();
    ISceneNode::setVisible(visible);
}

void CEmitterInstance::restart(bool withoutParticles)
{
    if (withoutParticles)
        clearParticles();
    if (m_attachedScene)
    {
        m_attachedScene->setVisible(true);
        RewindAttachedScene();
    }

    m_emitAccumulator = 0.0f;
    m_paused = false;
    m_settings.emitting = true;
    m_emitFirstAtOnce = true;
    ResetTiming();
}

void CEmitterInstance::ResetTiming()
{
    m_timing = {};
    m_timing.duration = static_cast<uint32_t>(DrawInRange(m_settings.durationMin, m_settings.durationMax));
    m_timing.restartDelay = static_cast<uint32_t>(DrawInRange(m_settings.restartDelayMin, m_settings.restartDelayMax));
}

void CEmitterInstance::setPaused(bool paused)
{
    m_paused = paused;
    EnableAttachedAnimators(!paused);
}

bool CEmitterInstance::isFinished() const
{
    if (!isEffectivelyVisible())
        return true;
    return m_particles.Count() == 0 && m_timing.elapsed > m_timing.duration && !m_settings.HasRestart();
}

void CEmitterInstance::AttachScene(scene::SceneNodePtr scene)
{
    removeChild(m_attachedScene);
    m_attachedScene = std::move(scene);
    if (!m_attachedScene)
        return;
    addChild(m_attachedScene);
    m_attachedScene->setVisible(isEffectivelyVisible());
    RewindAttachedScene();
}

void CEmitterInstance::RewindAttachedScene()
{
    EnableAttachedAnimators(true);
    for (const auto& animator : m_attachedScene->getAnimators())
    {
        if (const auto& timeline = animator->getTimelineController())
            timeline->setTime(static_cast<float>(m_settings.attachedAnimationTime));
    }
}

void CEmitterInstance::EnableAttachedAnimators(bool enabled)
{
    if (m_attachedScene)
        m_attachedScene->setFlags(scene::ESNF_UPDATES_ENABLED, enabled);
}

CEmitterInstance::MaterialPtr CEmitterInstance::getMaterial(uint32_t /*index*/) const
{
    return m_material;
}

void CEmitterInstance::setMaterial(MaterialPtr material)
{
    m_material = std::move(material);
}

vector3df CEmitterInstance::GetParentScale() const
{
    return getParent() ? getParent()->getScale() : vector3df(1.0f);
}

vector3df CEmitterInstance::ToWorld(const vector3df& point) const
{
    return m_settings.worldSpace ? point : getWorldTransform().transformPoint(point);
}

bool CEmitterInstance::IsBehindCameraPlane(const vector3df& point) const
{
    const scene::CSceneManager* manager = getSceneManager();
    const scene::CCameraSceneNode* camera = manager ? manager->getActiveCamera().get() : nullptr;
    return camera && camera->getViewMatrix().getRow(2).dot({point, 1.0f}) > -camera->getNearValue();
}

AffectorPtr CEmitterInstance::createAttractorAffector(const vector3df& point, float strength, bool attract,
                                                      bool affectX, bool affectY, bool affectZ)
{
    return makeCounted<CAttractorAffector>(point, strength, attract, affectX, affectY, affectZ);
}

AffectorPtr CEmitterInstance::createGravityAffector(const vector3df& acceleration, float start, float end)
{
    return makeCounted<CGravityAffector>(acceleration, start, end);
}

AffectorPtr CEmitterInstance::createOrbitAffector(const vector3df& minSpeeds, const vector3df& maxSpeeds,
                                                  const vector3df& centre, float start, float end)
{
    return makeCounted<COrbitAffector>(minSpeeds, maxSpeeds, centre, start, end);
}

AffectorPtr CEmitterInstance::createSpinAffector(int32_t min, int32_t max, float start, float end)
{
    return makeCounted<CSpinAffector>(min, max, start, end);
}

core::rectf CEmitterInstance::getLayerRect(size_t index) const
{
    const TextureLayer& layer = getLayer(index);
    return {layer[kLayerLeft], layer[kLayerTop], layer[kLayerRight], layer[kLayerBottom]};
}

void CEmitterInstance::setLayerRect(size_t index, const core::rectf& rect)
{
    const TextureLayer& old = getLayer(index);
    setLayer(index, {rect.UpperLeft.X, rect.UpperLeft.Y, rect.LowerRight.X, rect.LowerRight.Y, old[4], old[5]});
}

void CEmitterInstance::setLayer(size_t index, const TextureLayer& layer)
{
    m_settings.layers.at(index) = layer;
    EnsureBufferCapacity(0, true);
}

}  // namespace spark
