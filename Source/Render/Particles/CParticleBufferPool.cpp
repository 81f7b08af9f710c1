/*
 * Hands out fixed slices of vectors that get their full size in the constructor, so a lent pointer
 * stays valid as long as the pool lives. Acquire tries the size classes in turn until one has a
 * free slice; Release finds class and slice again from the address alone.
 */
#include "Render/Particles/CParticleBufferPool.h"

#include <algorithm>
#include <functional>

namespace spark
{
namespace
{

struct ClassLayout
{
    size_t blocksPerMultiplier;
    size_t recordsPerBlock;
};

// At multiplier 8 the last two classes have 16 * 8 = 128 blocks, which just fills inUse; a higher
// count here needs a larger kMaxBlocks.
constexpr ClassLayout kLayouts[] = {{1, 256}, {2, 128}, {4, 64}, {16, 32}, {16, 16}};
constexpr int kMaxMultiplier = 8;

}  // namespace

CParticleBufferPool::CParticleBufferPool(int multiplier)
{
    const auto factor = static_cast<size_t>(std::clamp(multiplier, 0, kMaxMultiplier));
    for (const auto& [blocks, records] : kLayouts)
        m_classes.push_back({std::vector<Particle>(factor * blocks * records), records, {}});
}

std::span<Particle> CParticleBufferPool::SizeClass::Lend()
{
    for (size_t block = 0; block < storage.size() / recordsPerBlock; ++block)
    {
        if (!inUse[block])
        {
            inUse.set(block);
            return std::span(storage).subspan(block * recordsPerBlock, recordsPerBlock);
        }
    }
    return {};
}

std::span<Particle> CParticleBufferPool::Acquire(uint32_t wanted)
{
    const bool fits = wanted < m_classes.front().recordsPerBlock;
    for (size_t i = 0; i < m_classes.size(); ++i)
    {
        if (const std::span<Particle> block = m_classes[fits ? i : m_classes.size() - 1 - i].Lend(); !block.empty())
            return block;
    }
    return {};
}

void CParticleBufferPool::Release(const Particle* block)
{
    // std::less orders pointers into different vectors, which a plain < need not do.
    constexpr std::less<const Particle*> before;
    for (SizeClass& sizeClass : m_classes)
    {
        const Particle* first = sizeClass.storage.data();
        if (!before(block, first) && before(block, first + sizeClass.storage.size()))
            sizeClass.inUse.reset(static_cast<size_t>(block - first) / sizeClass.recordsPerBlock);
    }
}

}  // namespace spark
