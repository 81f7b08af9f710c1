#pragma once

#include "ombrel/collada/particlesystem/SParticle.h"

#include <atomic>
#include <boost/pool/pool.hpp>
#include <list>
#include <memory>
#include <mutex>

namespace ombrel::collada::ps
{

class CParticleSystem;

/// Owns the pool that every particle comes from, the particle budget, and the list of all systems: those with
/// particles at the front, idle ones at the back.
class CParticleSystemManager
{
public:
    static constexpr int32_t kParticleBudget = 1500;
    static constexpr uint32_t kFirstPoolGrowth = 32;

    static CParticleSystemManager& getInstance();
    ~CParticleSystemManager();
    CParticleSystemManager(const CParticleSystemManager&) = delete;
    CParticleSystemManager& operator=(const CParticleSystemManager&) = delete;

    /// A new system, listed at the front; the caller owns it and removes it before destroying it.
    std::unique_ptr<CParticleSystem> createParticleSystem();
    void removeParticleSystem(CParticleSystem& system);

    /// A fresh record, or null when the pool cannot grow.
    SParticle* allocateParticle();
    void freeParticle(SParticle* particle);

    void reserveParticles(CParticleSystem& system, uint32_t count);
    /// Frees the storage of idle systems, the least recently active first; false when that did not free `count`.
    bool reclaimParticles(int32_t count);
    void releaseParticleStorage(CParticleSystem& system);

    void setActive(CParticleSystem& system);
    void setIdle(CParticleSystem& system);
    /// A batch at that index went: every renderer batched above it moves down.
    void renumberBatches(int32_t removedIndex);

    int32_t getParticleBudget() const { return m_budget; }
    void setParticleBudget(int32_t budget) { m_budget = budget; }
    int32_t getReservedCount() const { return m_reserved; }
    size_t getSystemCount() const;
    /// Live particles of every system.
    size_t getLiveParticleCount() const;
    /// The offset of each parameter id from a system's start, or -1; filled with the first system.
    static const std::array<std::ptrdiff_t, 107>& getParameterOffsets() { return s_parameterOffsets; }

private:
    CParticleSystemManager();

    /// Guards the pool only: particles are taken and given back from any system's update.
    class CSpinLock
    {
    public:
        void lock()
        {
            while (m_flag.test_and_set(std::memory_order_acquire))
                m_flag.wait(true, std::memory_order_relaxed);
        }
        void unlock()
        {
            m_flag.clear(std::memory_order_release);
            m_flag.notify_one();
        }

    private:
        std::atomic_flag m_flag;
    };

    static void fillParameterOffsets(CParticleSystem& system);

    int32_t m_budget = kParticleBudget;
    int32_t m_reserved = 0;
    std::list<CParticleSystem*> m_systems;
    boost::pool<> m_pool{sizeof(SParticle), kFirstPoolGrowth};
    CSpinLock m_poolLock;
    mutable std::recursive_mutex m_listLock;

    static std::array<std::ptrdiff_t, 107> s_parameterOffsets;
    static std::once_flag s_parameterOffsetsFilled;
};

}  // namespace ombrel::collada::ps
