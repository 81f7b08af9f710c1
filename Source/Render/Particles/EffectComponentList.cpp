/*
 * Keeps bare pointers to the running effect components and hands each the frame's time, so a
 * component must be removed before it is destroyed.
 */
#include "Render/Particles/EffectComponentList.h"

#include "Render/Particles/EffectComponent.h"

#include <algorithm>

void EffectComponentList::Add(EffectComponent& component)
{
    if (std::ranges::find(m_components, &component) == m_components.end())
        m_components.push_back(&component);
}

void EffectComponentList::Update(float dtMs)
{
    for (EffectComponent* component : m_components)
        component->UpdateEffects(dtMs);
}
