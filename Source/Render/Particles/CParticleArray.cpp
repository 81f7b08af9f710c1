/*
 * Keeps the live particles packed at the front of a borrowed block, so that adding steps a counter
 * and erasing moves one record. EnsureStorage must have obtained a block before Add can succeed.
 */
#include "Render/Particles/CParticleArray.h"

#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CParticleBufferPool.h"

namespace spark
{

void CParticleArray::EnsureStorage()
{
    const CEffectsManager* manager = CEffectsManager::FindInstance();
    if (!m_block.empty() || !manager)
        return;
    m_lender = manager->GetParticlePool();
    m_block = m_lender->Acquire(m_requestedCapacity);
}

Particle* CParticleArray::Add()
{
    return FreeSlots() > 0 ? &m_block[m_count++] : nullptr;
}

void CParticleArray::Erase(uint32_t index)
{
    if (index >= m_count)
        return;
    m_block[index].RemoveMeshNode();
    // With 5 particles, erasing index 1 moves record 4 into slot 1, so a loop that erases must
    // look at the same index again.
    if (index != --m_count)
        m_block[index] = std::move(m_block[m_count]);
    if (m_count == 0)
        Clear();
}

void CParticleArray::Clear()
{
    for (Particle& particle : Live())
        particle.RemoveMeshNode();
    if (!m_block.empty())
        m_lender->Release(m_block.data());
    m_count = 0;
    m_block = {};
    m_lender.reset();
}

}  // namespace spark
