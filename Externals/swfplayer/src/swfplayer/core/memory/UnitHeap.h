#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace swfplayer
{

/// One size class of the pooled heap: pages of equal units, the newest page first.
///
/// It has no destructor, so that blocks may still be freed while the process exits; `release` returns the pages.
class UnitHeap
{
public:
    static constexpr int kMaxPages = 31;

    void init(size_t unitSize, size_t unitsPerPage);

    /// A unit that is not cleared, or null when `size` does not fit a unit or every page is full.
    void* alloc(size_t size);

    /// Takes a unit back; false when the block is not from this heap.
    bool free(void* block);

    bool owns(const void* block) const { return findPage(block) != nullptr; }
    int usedBytes() const;
    size_t unitSize() const { return m_unitSize; }

    /// Frees every page, whether or not its units are in use.
    void release();

private:
    struct Page;

    Page* findPage(const void* block) const;
    Page* findRoom();

    std::array<Page*, kMaxPages> m_pages{};
    int m_pageCount = 0;
    size_t m_unitSize = 0;
    size_t m_unitsPerPage = 0;
};

}  // namespace swfplayer
