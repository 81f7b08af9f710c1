#pragma once

#include "ombrel/video/texture/TexturePtr.h"

#include <cstdint>
#include <shared_mutex>
#include <vector>

namespace ombrel::video
{

class CTextureManager;

/// Keeps the pixels of file textures within a number of bytes by dropping those used longest ago. Thread-safe.
class STextureBudget
{
public:
    /// Timer ticks that a texture has to lie unused before it may be evicted.
    static constexpr uint32_t kIdleTicks = 3;

    STextureBudget(uint32_t budgetBytes, CTextureManager& owner);

    /// Counts the texture; false when it is counted already or does not fit.
    bool reserve(ITexture& texture);
    /// Stops counting the texture and drops its data; false when it was not counted.
    bool remove(ITexture& texture);
    void touch(ITexture& texture);
    /// Evicts idle textures until that many bytes are free. What it evicts stays evicted when that is not enough.
    bool canReserve(uint32_t byteCount);

    uint32_t getUsedBytes() const;

private:
    struct SEntry
    {
        ITexture* texture = nullptr;  ///< A texture removes itself when it is destroyed.
        uint32_t size = 0;
    };

    bool fits(uint32_t byteCount) const { return byteCount <= m_budget - m_used; }
    bool evictUntilFits(uint32_t byteCount, std::vector<TexturePtr>& evicted);

    CTextureManager& m_owner;
    const uint32_t m_budget;
    mutable std::shared_mutex m_lock;
    std::vector<SEntry> m_entries;  ///< In the order of reservation.
    uint32_t m_used = 0;
};

}  // namespace ombrel::video
