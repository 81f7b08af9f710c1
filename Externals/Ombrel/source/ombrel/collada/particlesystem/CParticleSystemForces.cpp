/*
 * Owns the forces as raw pointers and applies them in turn to the same particles, sorting by
 * priority only after one was added.
 */
#include "ombrel/collada/particlesystem/CParticleSystemForces.h"

#include <algorithm>

namespace ombrel::collada::ps
{

CParticleSystemForces::~CParticleSystemForces()
{
    for (IForce* force : Forces)
        delete force;
}

size_t CParticleSystemForces::addForce(std::unique_ptr<IForce> force)
{
    Forces.push_back(force.release());
    NeedsSort = 1;
    return Forces.size();
}

void CParticleSystemForces::sortIfNeeded()
{
    if (!NeedsSort)
        return;
    std::sort(Forces.begin(), Forces.end(), SSortPriorityForce());
    NeedsSort = 0;
}

void CParticleSystemForces::reset()
{
    sortIfNeeded();
}

void CParticleSystemForces::updateParticles(ParticleIterator first, ParticleIterator last)
{
    // A force may have been added since reset, so the order is checked again before use.
    sortIfNeeded();
    for (IForce* force : Forces)
        force->apply(first, last, *this);
}

}  // namespace ombrel::collada::ps
