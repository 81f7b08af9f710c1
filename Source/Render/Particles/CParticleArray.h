#pragma once

#include "Render/Particles/Particle.h"

#include <memory>
#include <span>

namespace spark
{

class CParticleBufferPool;

/// An emitter's live particles, in no order, on a block that it borrows for as long as it has any.
class CParticleArray
{
public:
    CParticleArray() = default;
    CParticleArray(const CParticleArray&) = delete;
    CParticleArray& operator=(const CParticleArray&) = delete;
    ~CParticleArray() { Clear(); }

    /// For the next borrowing.
    void SetRequestedCapacity(uint32_t capacity) { m_requestedCapacity = capacity; }
    /// Borrows a block from the effects manager's pool, unless it has one. The pool may have none left.
    void EnsureStorage();

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return static_cast<uint32_t>(m_block.size()); }
    uint32_t FreeSlots() const { return Capacity() - m_count; }
    std::span<Particle> Live() { return m_block.first(m_count); }
    std::span<const Particle> Live() const { return m_block.first(m_count); }

    /// A record to be initialised; null when there is no room.
    Particle* Add();
    /// The last particle takes its place.
    void Erase(uint32_t index);
    void Clear();

private:
    std::shared_ptr<CParticleBufferPool> m_lender;  ///< Held with the block: an emitter may outlive the manager.
    std::span<Particle> m_block;
    uint32_t m_count = 0;
    uint32_t m_requestedCapacity = 64;
};

}  // namespace spark
