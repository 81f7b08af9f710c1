#pragma once

#include "ombrel/collada/particlesystem/Forces.h"

#include <memory>

namespace ombrel::collada::ps
{

/// The forces that act on a system's particles, in priority order.
class CParticleSystemForces : public virtual CParticleSystemBase
{
public:
    ~CParticleSystemForces() override;

    /// Takes the force and returns the new count.
    size_t addForce(std::unique_ptr<IForce> force);

    void reset();
    void initParticles(ParticleIterator, ParticleIterator) {}
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override { return id == EPSP_FORCES ? &Forces : nullptr; }

    std::vector<IForce*> Forces;  ///< 1; owned
    uint8_t NeedsSort = 0;

private:
    void sortIfNeeded();
};

}  // namespace ombrel::collada::ps
