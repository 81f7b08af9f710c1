/*
 * Builds the emitters of a library record and passes later commands on to them. Load finds the
 * record by name and CreateEmitters reads it; the parent node may be set before or after, as both
 * paths attach the emitters to it. Commands reach only the emitters that exist at the time, so
 * they belong after Load.
 */
#include "Render/Particles/CZoltEffect.h"

#include "App/Core/Log.h"
#include "Render/Particles/CEffectsManager.h"

#include <algorithm>

using spark::EmitterPtr;

void CZoltEffect::Load(const std::string& name, bool show)
{
    m_name = name;
    if (CEffectsManager* manager = CEffectsManager::FindInstance())
    {
        if (manager->reloadArchives)
            manager->reloadArchives();
        if (CBinaryStream* stream = m_loaded ? nullptr : manager->FindEffect(name))
            CreateEmitters(*stream);
    }

    SetVisible(show);
    if (show)
        Restart(false);
    // Set even when the library has no such effect, so a later call does not search again.
    m_loaded = true;
}

void CZoltEffect::CreateEmitters(CBinaryStream& stream)
{
    std::string name;
    stream.ReadString(name);
    RemoveEmitters();

    int left = stream.ReadInt();
    bool sound = !stream.HasFailed();
    for (; left > 0 && sound; --left)
    {
        // Listed before it is read, so that RemoveEmitters also detaches an emitter whose loading
        // fails.
        const EmitterPtr emitter = m_emitters.emplace_back(ombrel::makeCounted<spark::CEmitterInstance>());
        if (m_parent)
            m_parent->addChild(emitter);
        emitter->InitRenderResources();
        sound = emitter->Load(stream);
        emitter->setVisible(true);
    }

    if (sound)
    {
        m_name = std::move(name);
        return;
    }
    // One bad emitter costs the whole effect: if the third of five fails, the two good ones go as
    // well.
    LogError("%s: the effect \"%s\" is damaged", CEffectsManager::GetInstance().GetPath().c_str(), m_name.c_str());
    RemoveEmitters();
}

void CZoltEffect::RemoveEmitters()
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->remove();
    m_emitters.clear();
}

void CZoltEffect::SetParentNode(ombrel::scene::SceneNodePtr parent)
{
    m_parent = std::move(parent);
    for (const EmitterPtr& emitter : m_emitters)
    {
        if (m_parent)
            m_parent->addChild(emitter);
        else
            emitter->remove();
    }
}

void CZoltEffect::SetVisible(bool visible)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->setVisible(visible);
}

void CZoltEffect::Restart(bool clearParticles)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->restart(clearParticles);
}

void CZoltEffect::SetPaused(bool paused)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->setPaused(paused);
}

void CZoltEffect::SetEmissionEnabled(bool enabled)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->setEmitting(enabled);
}

void CZoltEffect::SetKillBehindCamera(bool kill)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->setKillBehindCamera(kill);
}

void CZoltEffect::SetScale(const ombrel::core::vector3df& scale)
{
    for (const EmitterPtr& emitter : m_emitters)
        emitter->setFollowParentScale(true);
    // Without a parent the scale is dropped; it is not kept for a parent that is set later.
    if (m_parent)
        m_parent->setScale(scale);
}

bool CZoltEffect::IsAnyEmitterVisible() const
{
    return std::ranges::any_of(m_emitters, [](const EmitterPtr& emitter) { return emitter->isEffectivelyVisible(); });
}

bool CZoltEffect::IsFinished() const
{
    // all_of is true for an empty list, which makes an effect without emitters count as finished.
    return std::ranges::all_of(m_emitters, [](const EmitterPtr& emitter) { return emitter->isFinished(); });
}
