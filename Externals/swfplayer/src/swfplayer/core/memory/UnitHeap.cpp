/*
 * Keeps blocks of one size in pages and tracks their use without writing into the blocks. Each
 * page holds a permutation of its units, split at `used`: allocation moves the split up, freeing
 * swaps a unit across it and moves it down. `init` has to set the sizes before `alloc` can return
 * a unit, and `release` clears them again.
 */
#include "swfplayer/core/memory/UnitHeap.h"

#include <algorithm>
#include <numeric>
#include <vector>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace swfplayer
{

struct UnitHeap::Page
{
    Page(size_t unitSize, size_t units) : data(unitSize * units), order(units), position(units)
    {
        std::iota(order.begin(), order.end(), uint16_t{0});
        std::iota(position.begin(), position.end(), uint16_t{0});
        ASAN_POISON_MEMORY_REGION(data.data(), data.size());
    }

    size_t offsetOf(const void* block) const
    {
        // The subtraction is unsigned, so a block below the page wraps to a huge offset. That lets
        // `findPage` test both ends of the page with one comparison.
        return reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(data.data());
    }

    std::vector<std::byte> data;
    std::vector<uint16_t> order;     ///< the units in use, then the free ones in the order they are handed out
    std::vector<uint16_t> position;  ///< the inverse of `order`
    size_t used = 0;
};

void UnitHeap::init(size_t unitSize, size_t unitsPerPage)
{
    release();
    m_unitSize = unitSize;
    m_unitsPerPage = unitsPerPage;
}

void* UnitHeap::alloc(size_t size)
{
    Page* page = size <= m_unitSize ? findRoom() : nullptr;
    if (!page)
        return nullptr;
    void* unit = page->data.data() + page->order[page->used++] * m_unitSize;
    ASAN_UNPOISON_MEMORY_REGION(unit, m_unitSize);
    return unit;
}

bool UnitHeap::free(void* block)
{
    Page* page = findPage(block);
    if (!page)
        return false;
    const size_t unit = page->offsetOf(block) / m_unitSize;
    // With units 0, 1 and 2 in use, freeing 0 lowers `used` to 2 and finds 2 as the last unit. The
    // swaps turn `order` from 0, 1, 2 into 2, 1, 0 and keep `position` its inverse, so the next
    // `alloc` hands out unit 0 again.
    const size_t lastUnit = page->order[--page->used];
    std::swap(page->order[page->position[unit]], page->order[page->used]);
    std::swap(page->position[unit], page->position[lastUnit]);
    ASAN_POISON_MEMORY_REGION(block, m_unitSize);
    return true;
}

int UnitHeap::usedBytes() const
{
    size_t units = 0;
    for (int i = 0; i < m_pageCount; ++i)
        units += m_pages[i]->used;
    return static_cast<int>(units * m_unitSize);
}

void UnitHeap::release()
{
    for (int i = 0; i < m_pageCount; ++i)
        delete m_pages[i];
    *this = UnitHeap();
}

UnitHeap::Page* UnitHeap::findPage(const void* block) const
{
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[i]->offsetOf(block) < m_pages[i]->data.size())
            return m_pages[i];
    return nullptr;
}

UnitHeap::Page* UnitHeap::findRoom()
{
    for (int i = 0; i < m_pageCount; ++i)
        if (m_pages[i]->used < m_unitsPerPage)
            return m_pages[i];
    if (m_pageCount == kMaxPages || m_unitsPerPage == 0)
        return nullptr;
    // Makes room at the front. The page limit was checked above, so only an empty place falls off
    // the end.
    std::shift_right(m_pages.begin(), m_pages.end(), 1);
    ++m_pageCount;
    return m_pages[0] = new Page(m_unitSize, m_unitsPerPage);
}

}  // namespace swfplayer
