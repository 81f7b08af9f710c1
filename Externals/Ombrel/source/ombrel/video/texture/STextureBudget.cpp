/*
 * Counts the bytes of textures and evicts the least recently used ones when room is needed.
 * reserve adds an entry, remove and eviction take it away, and m_used stays the sum of the
 * entries' sizes under m_lock. canReserve only makes room and books nothing, so a later reserve
 * can still fail if another thread was faster.
 */
#include "ombrel/video/texture/STextureBudget.h"

#include "ombrel/Timer.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <algorithm>
#include <mutex>

namespace ombrel::video
{

STextureBudget::STextureBudget(uint32_t budgetBytes, CTextureManager& owner) : m_owner(owner), m_budget(budgetBytes) {}

bool STextureBudget::reserve(ITexture& texture)
{
    const uint32_t size =
        texture.getFaceCount() * pixel_format::computeMipChainSize(texture.getPixelFormat(), texture.getWidth(),
                                                                   texture.getHeight(), texture.getDepth(),
                                                                   texture.getLevelCount());

    const std::unique_lock lock(m_lock);
    // Bytes are added only after fits() agrees, so its unsigned subtraction cannot wrap: with 70
    // of 100 used, 30 fits and 31 does not.
    if (std::ranges::find(m_entries, &texture, &SEntry::texture) != m_entries.end() || !fits(size))
        return false;
    texture.stampLoadFrame();
    // The size is stored so that exactly this amount is given back later, even if the texture's
    // shape has changed.
    m_entries.push_back({&texture, size});
    m_used += size;
    return true;
}

bool STextureBudget::remove(ITexture& texture)
{
    {
        const std::unique_lock lock(m_lock);
        const auto entry = std::ranges::find(m_entries, &texture, &SEntry::texture);
        if (entry == m_entries.end())
            return false;
        m_used -= entry->size;
        m_entries.erase(entry);
    }
    // The pointer is null for a texture already being destroyed, which is then not unloaded here.
    if (const TexturePtr alive = texture.tryAddReference(); alive && alive->isBound())
        m_owner.unloadTextureData(*alive, false);
    return true;
}

void STextureBudget::touch(ITexture& texture)
{
    texture.stampLoadFrame();
}

bool STextureBudget::canReserve(uint32_t byteCount)
{
    // The shared lock ends with this if statement; evictUntilFits takes the same mutex exclusively
    // and would otherwise deadlock.
    if (const std::shared_lock lock(m_lock); fits(byteCount))
        return true;

    // Unloaded outside the lock: dropping the last reference to a texture comes back to remove().
    std::vector<TexturePtr> evicted;
    const bool madeRoom = evictUntilFits(byteCount, evicted);
    for (const TexturePtr& texture : evicted)
        if (texture && texture->isBound())
            m_owner.unloadTextureData(*texture, true);
    return madeRoom;
}

bool STextureBudget::evictUntilFits(uint32_t byteCount, std::vector<TexturePtr>& evicted)
{
    const std::unique_lock lock(m_lock);
    while (!fits(byteCount))
    {
        const auto oldest = std::ranges::min_element(
            m_entries, {}, [](const SEntry& entry) { return entry.texture->getLastLoadFrame(); });
        // With no entries left m_used is 0, so byteCount exceeds the whole budget.
        if (oldest == m_entries.end())
            return false;
        const uint32_t lastUse = oldest->texture->getLastLoadFrame();  // Before the tick, which may move on meanwhile.
        // A texture last used at tick 10 may go from tick 13 on. If the oldest is too recent, so
        // are the others, and the search ends.
        if (static_cast<uint32_t>(timer::getTickCount()) - lastUse < kIdleTicks)
            return false;
        // May add null for a dying texture, which canReserve skips; its entry goes all the same.
        evicted.push_back(oldest->texture->tryAddReference());
        m_used -= oldest->size;
        m_entries.erase(oldest);
    }
    return true;
}

uint32_t STextureBudget::getUsedBytes() const
{
    const std::shared_lock lock(m_lock);
    return m_used;
}

}  // namespace ombrel::video
