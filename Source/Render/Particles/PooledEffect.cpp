/*
 * Keeps one pool per effect name and lends out its instances. Acquire and Release find the pool by
 * name, and the pool marks instances as lent or free, growing one at a time up to its capacity.
 * The index of the first free instance must stay right through every loan and return.
 */
#include "Render/Particles/PooledEffect.h"

#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "ombrel/scene/CSceneManager.h"

#include <algorithm>

PooledEffect::Registry& PooledEffect::GetRegistry()
{
    static Registry registry;
    return registry;
}

void PooledEffect::CreatePool(Registry& registry, const std::string& effectName, int initialCount, int capacity)
{
    registry.try_emplace(effectName, effectName, initialCount, capacity);
}

PooledEffect::Handle PooledEffect::Acquire(Registry& registry, std::string_view effectName)
{
    const auto pool = registry.find(effectName);
    return pool == registry.end() ? nullptr : pool->second.Take();
}

void PooledEffect::Release(Registry& registry, const Handle& effect)
{
    const auto pool = effect ? registry.find(effect->GetName()) : registry.end();
    if (pool != registry.end())
        pool->second.GiveBack(effect);
}

PooledEffect::PooledEffect(std::string effectName, int initialCount, int capacity)
    : m_capacity(capacity), m_effectName(std::move(effectName))
{
    for (int i = 0; i < initialCount; ++i)
        AddInstance();
}

void PooledEffect::AddInstance()
{
    // The id must be the index the instance is about to get, because GiveBack finds it by that.
    auto effect = std::make_shared<CZoltEffect>();
    if (const CEffectsManager* manager = CEffectsManager::FindInstance())
        effect->SetParentNode(manager->GetSceneManager().getRootSceneNode());
    effect->Load(m_effectName, false);
    effect->id = static_cast<int>(m_instances.size());
    m_instances.push_back({std::move(effect)});
}

PooledEffect::Handle PooledEffect::Take()
{
    if (m_nextFree == m_instances.size())
    {
        // The capacity limits growth only; the initial count is not checked against it.
        if (std::ssize(m_instances) >= m_capacity)
            return nullptr;
        AddInstance();
    }

    // Taken after AddInstance, as growth can move the vector's elements.
    Instance& taken = m_instances[m_nextFree];
    taken.isFree = false;
    while (m_nextFree < m_instances.size() && !m_instances[m_nextFree].isFree)
        ++m_nextFree;
    return taken.effect;
}

void PooledEffect::GiveBack(const Handle& effect)
{
    // The effect may come from an earlier pool of the same name.
    const auto index = static_cast<size_t>(effect->id);
    // A negative id becomes a huge index and is turned away here too.
    if (index >= m_instances.size() || m_instances[index].effect != effect)
        return;
    m_instances[index].isFree = true;
    // With 0 and 1 lent the index is 2; returning 0 brings it back to 0, so the lowest free
    // instance goes first.
    m_nextFree = std::min(m_nextFree, index);
}
