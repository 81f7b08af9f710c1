/*
 * Caches merged buffers by a key that describes their content. The map holds weak references, so
 * the figures own the buffers and an entry dies with its last holder. The mutex guards the map but
 * is not held while buffers are built.
 */
#include "ombrel/collada/skinning/CModularSkinnedMeshBatchManager.h"

#include <algorithm>

namespace ombrel::collada
{

CModularSkinnedMeshBatchManager& CModularSkinnedMeshBatchManager::getInstance()
{
    static CModularSkinnedMeshBatchManager manager;
    return manager;
}

auto CModularSkinnedMeshBatchManager::find(const SKey& key) -> std::shared_ptr<const SharedBuffers>
{
    const std::lock_guard guard(m_mutex);
    // Each lookup clears out dead entries, which keeps the map from growing with every outfit once
    // worn.
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.expired(); });
    const auto found = m_entries.find(key);
    // The last holder may let go at this very moment; `lock` then gives null, and the caller
    // builds anew.
    return found != m_entries.end() ? found->second.lock() : nullptr;
}

auto CModularSkinnedMeshBatchManager::acquire(const SKey& key, const std::function<SharedBuffers()>& build)
    -> std::shared_ptr<const SharedBuffers>
{
    if (auto known = find(key))
        return known;

    // Without the lock, since it may wait for the drawing thread. Should another thread be faster, its buffers win.
    const auto built = std::make_shared<const SharedBuffers>(build());
    const std::lock_guard guard(m_mutex);
    // Creates an empty entry if there is none, whose `lock` gives null just like an expired one.
    std::weak_ptr<const SharedBuffers>& entry = m_entries[key];
    if (auto rival = entry.lock())
        return rival;
    entry = built;
    return built;
}

size_t CModularSkinnedMeshBatchManager::getEntryCount()
{
    const std::lock_guard guard(m_mutex);
    // Dead entries stay in the map until the next lookup, so they are left out of the count.
    return std::ranges::count_if(m_entries, [](const auto& entry) { return !entry.second.expired(); });
}

}  // namespace ombrel::collada
