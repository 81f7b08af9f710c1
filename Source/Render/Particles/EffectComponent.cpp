/*
 * Creates library effects under the scene's root node, puts their emitters at the game object's
 * position and advances them when the component list passes on the frame time. Init enters the
 * component in that list and the destructor takes it out, since the list holds bare pointers. The
 * position is copied during Init alone, so emitters do not follow an object that moves afterwards.
 */
#include "Render/Particles/EffectComponent.h"

#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "Render/Particles/EffectComponentList.h"
#include "ombrel/scene/CSceneManager.h"

EffectComponent::EffectComponent(GameObject& owner) : RuntimeComponent(owner) {}

EffectComponent::~EffectComponent()
{
    if (EffectComponentList::HasInstance())
        EffectComponentList::GetInstance().Remove(*this);
}

void EffectComponent::Init()
{
    const CEffectsManager* manager = CEffectsManager::FindInstance();
    if (GetData().m_effectName.empty() || !manager)
        return;

    for (const auto& effect : m_effects)
        effect->SetVisible(true);
    CZoltEffect& effect = *m_effects.emplace_back(std::make_unique<CZoltEffect>());
    effect.SetParentNode(manager->GetSceneManager().getRootSceneNode());
    effect.Load(GetData().m_effectName, true);

    EffectComponentList::GetInstance().Add(*this);
    PlaceEffects();
}

void EffectComponent::PlaceEffects()
{
    // A quaternion holds the half angle: the cosine of 45 degrees is 0.70710677, so this turns by
    // 90 degrees about Y.
    constexpr ombrel::core::quaternion kQuarterTurn(0.0f, -0.70710677f, 0.0f, 0.70710677f);
    const auto* transform = GetOwner().GetComponent<TransformComponent>();
    // Effects of earlier Init calls are placed again too, and have their emission switched back
    // on.
    for (const auto& effect : m_effects)
    {
        effect->SetKillBehindCamera(false);
        for (const spark::EmitterPtr& emitter : effect->GetEmitters())
        {
            emitter->setRotation(kQuarterTurn);
            emitter->updateWorldTransform();
            if (transform)
                emitter->setPosition(transform->GetPosition());
        }
        effect->SetEmissionEnabled(true);
    }
}

void EffectComponent::UpdateEffects(float dtMs)
{
    if (!GetOwner().HasComponent(kTypeHash))
        return;
    for (const auto& effect : m_effects)
    {
        for (const spark::EmitterPtr& emitter : effect->GetEmitters())
            emitter->animate(dtMs);
    }
}
