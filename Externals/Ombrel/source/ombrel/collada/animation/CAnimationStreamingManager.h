#pragma once

#include "ombrel/IReferenceCounted.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace ombrel::collada
{
class CAnimationBlockHolder;
class CColladaDatabase;
class CResFile;
struct SAnimationClip;
struct SAnimationKeyData;
struct SAnimationSegment;

/// Lets animators share the key data of the segments that they are playing. A segment is loaded for its first holder,
/// together with the one that follows it in the clip, and is freed when neither is the case for anybody.
/// The device owns the one manager; any thread may use it.
class CAnimationStreamingManager final : public IReferenceCounted
{
public:
    CAnimationStreamingManager();
    ~CAnimationStreamingManager() override;

    /// Null while there is no device.
    static CAnimationStreamingManager* getInstance();

    /// Keeps up to about this many bytes of segments loaded after their use. It starts at 0, which keeps none.
    void setMaxCacheSize(size_t bytes);
    size_t getCacheSize() const;
    /// Drops what the cache has of a file that is going.
    void removeFile(const CResFile& file);

    /// The blocks that are held or prefetched.
    size_t getBlockCount() const;

private:
    friend class CAnimationBlockHolder;

    struct SSegmentData;
    struct CAnimationBlock;
    using BlockKey = std::tuple<const CResFile*, const SAnimationClip*, const SAnimationSegment*>;
    /// Blocks hold files, whose unloading takes other locks and calls back; so they are destroyed after unlocking.
    using RetiredBlocks = std::vector<std::unique_ptr<CAnimationBlock>>;

    struct SSegmentCacheEntry
    {
        std::shared_ptr<SSegmentData> data;
        const CResFile* file = nullptr;
    };

    /// Takes a holder's reference to the block of a time, and drops the one to `previous`, which may be null.
    CAnimationBlock* exchangeBlock(CAnimationBlock* previous, const CColladaDatabase& database,
                                   const SAnimationClip* clip, int32_t timeMs);
    void releaseBlock(CAnimationBlock& block);

    CAnimationBlock& getBlock(const CColladaDatabase& database, const SAnimationClip* clip, int32_t timeMs);
    std::shared_ptr<SSegmentData> loadSegment(CResFile& file, const SAnimationSegment& segment);
    void addHolder(CAnimationBlock& block);
    void dropHolder(CAnimationBlock& block, RetiredBlocks& retired);
    void retireIfUnused(CAnimationBlock& block, RetiredBlocks& retired);
    void addToCache(const std::shared_ptr<SSegmentData>& data, const CResFile& file);

    mutable std::mutex m_mutex;  ///< guards all below, and the blocks' counts and links
    std::map<BlockKey, std::unique_ptr<CAnimationBlock>> m_blocks;
    std::vector<SSegmentCacheEntry> m_segmentCache;  ///< the oldest first
    size_t m_maxCacheSize = 0;
    size_t m_cacheSize = 0;
};

/// One animator's hold on the segment that it is playing.
class CAnimationBlockHolder
{
public:
    CAnimationBlockHolder() = default;
    CAnimationBlockHolder(const CAnimationBlockHolder&) = delete;
    CAnimationBlockHolder& operator=(const CAnimationBlockHolder&) = delete;
    ~CAnimationBlockHolder();

    /// The keys for a time, which is clamped to the clip or, without one, to the file's range. They last until the
    /// next call. Null when the file has no animation or the segment is damaged.
    const SAnimationKeyData* findBlock(const CColladaDatabase& database, const SAnimationClip* clip, int32_t timeMs);

private:
    boost::intrusive_ptr<CAnimationStreamingManager> m_manager;
    CAnimationStreamingManager::CAnimationBlock* m_block = nullptr;
};

}  // namespace ombrel::collada
