#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemColor.h"
#include "ombrel/collada/particlesystem/CParticleSystemEmission.h"
#include "ombrel/collada/particlesystem/CParticleSystemEmitter.h"
#include "ombrel/collada/particlesystem/CParticleSystemForces.h"
#include "ombrel/collada/particlesystem/CParticleSystemLife.h"
#include "ombrel/collada/particlesystem/CParticleSystemMotion.h"
#include "ombrel/collada/particlesystem/CParticleSystemRenderer.h"
#include "ombrel/collada/particlesystem/CParticleSystemRotation.h"
#include "ombrel/collada/particlesystem/CParticleSystemSize.h"

#include <list>

namespace ombrel::collada::ps
{

/// One particle system: nine policies over one shared base, driven in a fixed order by `update`. Its scene node owns
/// it; the particle-system manager lists it.
class CParticleSystem final : public CParticleSystemEmission,
                              public CParticleSystemEmitter,
                              public CParticleSystemLife,
                              public CParticleSystemSize,
                              public CParticleSystemMotion,
                              public CParticleSystemRotation,
                              public CParticleSystemColor,
                              public CParticleSystemRenderer,
                              public CParticleSystemForces
{
public:
    /// Through the particle-system manager, which lists it.
    CParticleSystem();
    ~CParticleSystem() override;

    CParticleSystem& getParticleSystem() override { return *this; }
    const CParticleSystem& getParticleSystem() const override { return *this; }
    void* getParameter(uint32_t id) override;
    /// Typed access for the loader and tests; null when the id has no storage.
    template <class T>
    T* getParameterAs(uint32_t id)
    {
        return static_cast<T*>(getParameter(id));
    }

    /// Seeds the generator, drops the particles and restarts every policy.
    void reset();
    /// Advances by `dt` seconds.
    void update(float dt);

    /// Particles that the system may hold at once.
    uint32_t getCapacity() const { return CParticleSystemRenderer::getCapacity(); }
    bool hasStorage() const { return m_hasStorage; }
    /// Reserves the capacity in the global budget, reclaiming it from idle systems when the budget is spent.
    void reserveStorage();
    /// Returns every particle to the pool.
    void clearParticles();

    /// The manager's.
    std::list<CParticleSystem*>::iterator Link;
    uint8_t IsActive = 0;
    float TimeSinceUpdate = 0.0f;                         ///< s
    float TimeSinceSnapshot = 0.0f;                       ///< s
    const CParticleChannel* UpdateRateChannel = nullptr;  ///< 98

private:
    friend class CParticleSystemManager;

    void* findParameter(uint32_t id);
    void updateWorldScaleAndLod();
    /// The interval between real updates, in seconds; -1 for every frame.
    float getMinimumInterval() const;
    void removeDead();
    void setStorage(bool held) { m_hasStorage = held; }

    bool m_hasStorage = false;
};

}  // namespace ombrel::collada::ps
