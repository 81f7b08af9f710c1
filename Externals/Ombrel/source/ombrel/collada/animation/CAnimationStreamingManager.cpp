/*
 * Shares the key data of animation segments between the holders that read it, and loads the
 * segment that follows ahead of time. A CAnimationBlockHolder asks findBlock for a time; when its
 * block no longer fits, exchangeBlock takes the new one and lets go of the old under m_mutex. A
 * block stays in m_blocks while it has holders or is the next of a held block. Streamed data can
 * outlive its blocks in m_segmentCache. The manager registers itself as the instance and has to
 * outlive the holders that use it.
 */
#include "ombrel/collada/animation/CAnimationStreamingManager.h"

#include "ombrel/Log.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/resource/CDeferredBlockReader.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

constinit std::atomic<CAnimationStreamingManager*> g_instance = nullptr;

struct STimeRange
{
    int32_t start = 0;
    int32_t end = 0;
};

STimeRange getRange(const CColladaDatabase& database, const SAnimationClip* clip)
{
    return clip ? STimeRange{clip->start, clip->end}
                : STimeRange{database.getRoot().startTime, database.getRoot().endTime};
}

}  // namespace

struct CAnimationStreamingManager::SSegmentData
{
    const SAnimationKeyData* keys = nullptr;  ///< null when the segment is damaged
    SBlockData storage{};                     ///< empty when the keys lie in the file's image
};

/// A segment as a part of one clip, which decides what follows it.
struct CAnimationStreamingManager::CAnimationBlock
{
    BlockKey getKey() const { return {database.getResFile().get(), clip, segment}; }

    const CColladaDatabase database;
    const SAnimationClip* const clip;
    const SAnimationSegment* const segment;
    const std::shared_ptr<SSegmentData> data;

    CAnimationBlock* next = nullptr;  ///< prefetched while this block has holders; may be the block itself
    int holders = 0;
    int predecessors = 0;  ///< the blocks whose `next` this is
};

CAnimationStreamingManager::CAnimationStreamingManager()
{
    g_instance = this;
}

CAnimationStreamingManager::~CAnimationStreamingManager()
{
    // Clears the instance only if it is still this one, so a manager made later stays registered.
    // The local copy is needed because a failed compare_exchange_strong writes into its first
    // argument.
    CAnimationStreamingManager* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

CAnimationStreamingManager* CAnimationStreamingManager::getInstance()
{
    return g_instance;
}

CAnimationStreamingManager::CAnimationBlock* CAnimationStreamingManager::exchangeBlock(CAnimationBlock* previous,
                                                                                       const CColladaDatabase& database,
                                                                                       const SAnimationClip* clip,
                                                                                       int32_t timeMs)
{
    // Declared before the guard and so destroyed after it: retired blocks, with the data and
    // database they hold, are freed once the mutex is unlocked.
    RetiredBlocks retired;
    const std::lock_guard guard(m_mutex);
    CAnimationBlock& block = getBlock(database, clip, timeMs);
    // The new block gets its holder first. It may be the next of the previous one, and dropping
    // that first could retire the block just found.
    addHolder(block);
    if (previous)
        dropHolder(*previous, retired);
    return &block;
}

void CAnimationStreamingManager::releaseBlock(CAnimationBlock& block)
{
    RetiredBlocks retired;
    const std::lock_guard guard(m_mutex);
    dropHolder(block, retired);
}

CAnimationStreamingManager::CAnimationBlock& CAnimationStreamingManager::getBlock(const CColladaDatabase& database,
                                                                                  const SAnimationClip* clip,
                                                                                  int32_t timeMs)
{
    CResFile& file = *database.getResFile();
    const SAnimationSegment* segment = database.findAnimationSegment(timeMs);
    // Blocks live on the heap, so a reference to one stays valid when addHolder inserts another
    // here.
    std::unique_ptr<CAnimationBlock>& block = m_blocks[{&file, clip, segment}];
    if (!block)
        block.reset(new CAnimationBlock{database, clip, segment, loadSegment(file, *segment)});
    return *block;
}

std::shared_ptr<CAnimationStreamingManager::SSegmentData> CAnimationStreamingManager::loadSegment(
    CResFile& file, const SAnimationSegment& segment)
{
    if (!(file.getRoot().flags & SRootRecord::EF_STREAMED_SEGMENTS))
        return std::make_shared<SSegmentData>(SSegmentData{segment.getEmbeddedData().get()});

    return file.share<SSegmentData>(&segment, [&] {
        auto data = std::make_shared<SSegmentData>();
        data->storage = CDeferredBlockReader(file).load<SAnimationKeyData>(segment.block);
        // After a failed load nothing enters the cache. Data that fails validation is cached, but
        // in both cases keys stays null and findBlock returns null.
        if (!data->storage)
            return data;
        CRecordChecker check(data->storage.getSpan());
        if (data->storage.as<SAnimationKeyData>().validateFor(check, file.getRoot()))
            data->keys = &data->storage.as<SAnimationKeyData>();
        else
            file.reportFault(check.getFault());
        addToCache(data, file);
        return data;
    });
}

void CAnimationStreamingManager::addHolder(CAnimationBlock& block)
{
    if (++block.holders > 1)
        return;
    // After its last segment a clip wraps around to its first.
    const STimeRange range = getRange(block.database, block.clip);
    const bool continues = range.end > block.segment->end;
    // With a clip from 0 to 1000, a segment that ends at 499 is followed by the one at 500, and
    // one that ends at 1000 by the one at 0. For a clip within a single segment the block becomes
    // its own next.
    const int32_t nextTime = continues ? std::max(range.start, block.segment->end + 1) : range.start;
    block.next = &getBlock(block.database, block.clip, nextTime);
    ++block.next->predecessors;
}

void CAnimationStreamingManager::dropHolder(CAnimationBlock& block, RetiredBlocks& retired)
{
    if (--block.holders > 0)
        return;
    CAnimationBlock& next = *std::exchange(block.next, nullptr);
    --next.predecessors;
    // A block that is its own next is retired once, by the last call; a second would work on a
    // block already taken out of the map.
    if (&next != &block)
        retireIfUnused(next, retired);
    retireIfUnused(block, retired);
}

void CAnimationStreamingManager::retireIfUnused(CAnimationBlock& block, RetiredBlocks& retired)
{
    if (block.holders == 0 && block.predecessors == 0)
        retired.push_back(std::move(m_blocks.extract(block.getKey()).mapped()));
}

void CAnimationStreamingManager::addToCache(const std::shared_ptr<SSegmentData>& data, const CResFile& file)
{
    if (m_maxCacheSize == 0)
        return;
    m_cacheSize += data->storage.size;
    // Older entries are tried first, and only those that nothing but the cache owns can go. With a
    // limit of 100, unused entries of 40 and 50 and a new one of 30, the total of 120 drops to 80
    // when the 40 goes, and the 50 stays. If every entry is in use, the new one is still added.
    std::erase_if(m_segmentCache, [this](const SSegmentCacheEntry& entry) {
        const bool evicted = m_cacheSize > m_maxCacheSize && entry.data.use_count() == 1;
        m_cacheSize -= evicted ? entry.data->storage.size : 0;
        return evicted;
    });
    if (m_cacheSize > m_maxCacheSize)
        log("AnimationStreamingManager : Memory usage exceed maximum cache size", ELL_WARNING);
    m_segmentCache.push_back({data, &file});
}

void CAnimationStreamingManager::removeFile(const CResFile& file)
{
    const std::lock_guard guard(m_mutex);
    std::erase_if(m_segmentCache, [&](const SSegmentCacheEntry& entry) {
        m_cacheSize -= entry.file == &file ? entry.data->storage.size : 0;
        return entry.file == &file;
    });
}

void CAnimationStreamingManager::setMaxCacheSize(size_t bytes)
{
    const std::lock_guard guard(m_mutex);
    // Evicts nothing by itself; a smaller limit above zero is applied when the next segment enters
    // the cache.
    m_maxCacheSize = bytes;
}

size_t CAnimationStreamingManager::getCacheSize() const
{
    const std::lock_guard guard(m_mutex);
    return m_cacheSize;
}

size_t CAnimationStreamingManager::getBlockCount() const
{
    const std::lock_guard guard(m_mutex);
    return m_blocks.size();
}

CAnimationBlockHolder::~CAnimationBlockHolder()
{
    if (m_block)
        m_manager->releaseBlock(*m_block);
}

const SAnimationKeyData* CAnimationBlockHolder::findBlock(const CColladaDatabase& database, const SAnimationClip* clip,
                                                          int32_t timeMs)
{
    if (!m_manager)
        m_manager = CAnimationStreamingManager::getInstance();
    if (!m_manager || database.getRoot().animations.empty())
        return nullptr;

    const STimeRange range = getRange(database, clip);
    timeMs = std::clamp(timeMs, range.start, range.end);
    // Needs no lock, since the held block cannot be retired before this holder releases it.
    const bool holdsIt = m_block && m_block->database.getResFile() == database.getResFile() && m_block->clip == clip &&
                         m_block->segment->covers(timeMs);
    if (!holdsIt)
        m_block = m_manager->exchangeBlock(m_block, database, clip, timeMs);
    // The keys stay valid only until this holder moves to another block or is destroyed.
    return m_block->data->keys;
}

}  // namespace ombrel::collada
