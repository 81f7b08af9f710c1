/*
 * Keeps the list of all particle systems, the pool their particles come from and the count of
 * reserved particles. Systems that turn active move to the front of the list and those that turn
 * idle to the back, so storage can be reclaimed by walking from the back. One lock guards the
 * list, another the pool. Each system holds its own list position in Link.
 */
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"

#include <cstdlib>

namespace ombrel::collada::ps
{

std::array<std::ptrdiff_t, 107> CParticleSystemManager::s_parameterOffsets{};
std::once_flag CParticleSystemManager::s_parameterOffsetsFilled;

CParticleSystemManager::CParticleSystemManager()
{
    IParticleEmitterShape::buildDirectionTable(static_cast<uint32_t>(std::rand()) + 1);
}

CParticleSystemManager::~CParticleSystemManager() = default;

CParticleSystemManager& CParticleSystemManager::getInstance()
{
    static CParticleSystemManager instance;
    return instance;
}

// Records how far each parameter lies from the start of a system, with -1 for an id that has none.
// The offsets hold only for objects of the same complete type, since the parts share a virtual
// base.
void CParticleSystemManager::fillParameterOffsets(CParticleSystem& system)
{
    const auto* start = reinterpret_cast<const std::byte*>(&system);
    for (uint32_t id = 0; id < EPSP_COUNT; ++id)
    {
        const auto* parameter = static_cast<const std::byte*>(system.findParameter(id));
        s_parameterOffsets[id] = parameter ? parameter - start : -1;
    }
}

std::unique_ptr<CParticleSystem> CParticleSystemManager::createParticleSystem()
{
    auto system = std::make_unique<CParticleSystem>();
    std::call_once(s_parameterOffsetsFilled, [&system] { fillParameterOffsets(*system); });
    const std::lock_guard lock(m_listLock);
    m_systems.push_front(system.get());
    // List iterators survive splices and the removal of other elements, so the system can later be
    // moved or erased without a search.
    system->Link = m_systems.begin();
    return system;
}

void CParticleSystemManager::removeParticleSystem(CParticleSystem& system)
{
    const std::lock_guard lock(m_listLock);
    // An empty Link means the system is not in the list, so a second removal does nothing.
    if (system.Link != std::list<CParticleSystem*>::iterator())
        m_systems.erase(system.Link);
    system.Link = {};
}

SParticle* CParticleSystemManager::allocateParticle()
{
    const std::lock_guard lock(m_poolLock);
    void* memory = m_pool.malloc();
    // The pool hands out raw memory, so the particle is constructed in place; null tells emit to
    // stop early.
    return memory ? new (memory) SParticle() : nullptr;
}

void CParticleSystemManager::freeParticle(SParticle* particle)
{
    const std::lock_guard lock(m_poolLock);
    m_pool.free(particle);
}

void CParticleSystemManager::reserveParticles(CParticleSystem& system, uint32_t count)
{
    {
        const std::lock_guard lock(m_poolLock);
        m_reserved += static_cast<int32_t>(count);
        // Makes the pool's next block large enough for everything reserved, and never zero.
        m_pool.set_next_size(std::max<size_t>(static_cast<size_t>(m_reserved), 1));
    }
    system.Particles.reserve(count);
    system.ReservedParticles = count;
    system.setStorage(true);
    system.allocateStorage();
}

// Counts reserved particles, not living ones. For 100 wanted, idle systems with 60 and 50 leave
// 40, then -10. The system that went idle last gives up its storage first.
bool CParticleSystemManager::reclaimParticles(int32_t count)
{
    const std::lock_guard lock(m_listLock);
    for (auto it = m_systems.rbegin(); it != m_systems.rend();)
    {
        if (count <= 0)
            return true;
        CParticleSystem* system = *it++;
        // Idle systems sit behind the active ones, so the first active one ends the walk.
        if (!system || system->IsActive)
            return false;
        if (system->hasStorage() && system->ReservedParticles != 0)
        {
            count -= static_cast<int32_t>(system->ReservedParticles);
            releaseParticleStorage(*system);
        }
    }
    return false;
}

void CParticleSystemManager::releaseParticleStorage(CParticleSystem& system)
{
    // Also keeps the same reservation from being subtracted twice.
    if (!system.hasStorage())
        return;
    m_reserved -= static_cast<int32_t>(system.ReservedParticles);
    system.clearParticles();
    // Swapping with an empty list frees the memory, which clearing alone would keep.
    ParticleList().swap(system.Particles);
    system.setStorage(false);
    system.releaseStorage();
}

void CParticleSystemManager::setActive(CParticleSystem& system)
{
    const std::lock_guard lock(m_listLock);
    if (system.IsActive)
        return;
    // Relinks the node in place, so Link stays valid.
    m_systems.splice(m_systems.begin(), m_systems, system.Link);
    system.IsActive = 1;
}

void CParticleSystemManager::setIdle(CParticleSystem& system)
{
    const std::lock_guard lock(m_listLock);
    if (!system.IsActive)
        return;
    m_systems.splice(m_systems.end(), m_systems, system.Link);
    system.IsActive = 0;
}

// Batches behind a removed one move down a place, so the systems must be told to correct their
// stored indices.
void CParticleSystemManager::renumberBatches(int32_t removedIndex)
{
    const std::lock_guard lock(m_listLock);
    for (CParticleSystem* system : m_systems)
        system->onBatchRemoved(removedIndex);
}

size_t CParticleSystemManager::getSystemCount() const
{
    const std::lock_guard lock(m_listLock);
    return m_systems.size();
}

size_t CParticleSystemManager::getLiveParticleCount() const
{
    const std::lock_guard lock(m_listLock);
    size_t count = 0;
    for (const CParticleSystem* system : m_systems)
        count += system->Particles.size();
    return count;
}

}  // namespace ombrel::collada::ps
