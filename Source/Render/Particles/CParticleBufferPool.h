#pragma once

#include "Render/Particles/Particle.h"

#include <bitset>
#include <span>
#include <vector>

namespace spark
{

/// All the particle records there are, lent to emitters in blocks of five sizes, so that emitting allocates nothing.
class CParticleBufferPool
{
public:
    /// `multiplier` scales the number of blocks of every size; it counts up to 8.
    explicit CParticleBufferPool(int multiplier);

    /// A block, which may be shorter than wanted; empty when all are lent. Blocks are lent from the largest size down,
    /// but from the smallest up when more is wanted than any holds.
    std::span<Particle> Acquire(uint32_t wanted);
    /// A pointer from elsewhere is ignored.
    void Release(const Particle* block);

private:
    static constexpr size_t kMaxBlocks = 128;

    struct SizeClass
    {
        std::span<Particle> Lend();

        std::vector<Particle> storage;
        size_t recordsPerBlock = 0;
        std::bitset<kMaxBlocks> inUse;
    };

    std::vector<SizeClass> m_classes;  ///< Largest first.
};

}  // namespace spark
