/*
 * Takes in the coin packs, sorts them and fetches their icons one at a time into the caches
 * folder. A single cursor, m_iconIndex, marks the pack being handled: DownloadNextPackIcon moves
 * it past icons already on disk and requests the first one missing. The reply comes back through
 * OnIconRequestDone, and its handler stores the file, retries or gives up, then sends the next
 * request.
 */
#include "Profile/Economy/PriceManager.h"

#include "Online/COnlineManager.h"
#include "Profile/SelectionSort.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

namespace
{

constexpr int32_t kHttpNotFound = 404;
constexpr int32_t kMaxIconAttempts = 3;

std::string GetIconPath(const std::string& assetName)
{
    return GetCachesFilePath(assetName + ".tga");
}

void OnIconRequestDone(int32_t resultCode, std::span<const uint8_t> data)
{
    // The instance is looked up afresh for each reply, and a reply that finds none is dropped.
    PriceManager* prices = PriceManager::FindInstance();
    if (prices && resultCode == 0)
        prices->OnPackIconDownloaded(data);
    else if (prices)
        prices->OnPackIconDownloadFailed(resultCode);
}

}  // namespace

void PriceManager::SetCoinPacks(std::vector<CoinPack> packs)
{
    m_coinPacks = std::move(packs);
    SortCoinPacks();
}

void PriceManager::SortCoinPacks()
{
    // ConvertThroughCoinPacks fills the tiers in this order, so upperBound must ascend.
    SelectionSort(m_coinPacks, [](const CoinPack& a, const CoinPack& b) { return a.upperBound < b.upperBound; });
}

/// Empty when there is no current pack, or when it has no icon whose name is fit for a file.
std::string PriceManager::GetCurrentIconAsset() const
{
    if (!m_packIcons || m_iconIndex >= m_coinPacks.size())
        return {};
    const std::string asset =
        cvwebtools::json::AsString(cvwebtools::json::Member(*m_packIcons, m_coinPacks[m_iconIndex].name));
    return IsPlainFileName(asset) ? asset : std::string();
}

void PriceManager::DownloadNextPackIcon()
{
    for (; m_iconIndex < m_coinPacks.size(); ++m_iconIndex)
    {
        const std::string asset = GetCurrentIconAsset();
        if (!asset.empty() && !IOManager::FileExists(GetIconPath(asset)))
        {
            COnlineManager::GetInstance().requestAsset(asset, OnIconRequestDone);
            return;
        }
        m_iconPresent[m_coinPacks[m_iconIndex].name] = !asset.empty();
    }
}

void PriceManager::OnPackIconDownloaded(std::span<const uint8_t> data)
{
    const std::string asset = GetCurrentIconAsset();
    // Past the last pack the asset is empty, which also keeps the index on the next line in range.
    if (!asset.empty() && IOManager::ReplaceFile(GetIconPath(asset), data))
        m_iconPresent[m_coinPacks[m_iconIndex].name] = true;
    m_iconRetryCount = 0;
    ++m_iconIndex;
    DownloadNextPackIcon();
}

void PriceManager::OnPackIconDownloadFailed(int32_t errorCode)
{
    if (m_iconIndex >= m_coinPacks.size())
        return;
    // The third failure in a row gives the pack up, and a 404 does so at once. Otherwise the
    // cursor stays put and the same icon is requested again.
    if (++m_iconRetryCount >= kMaxIconAttempts || errorCode == kHttpNotFound)
    {
        m_iconPresent[m_coinPacks[m_iconIndex].name] = false;
        m_iconRetryCount = 0;
        ++m_iconIndex;
    }
    DownloadNextPackIcon();
}
