#include "dravo/task/ThreadLocalAllocator.h"

#include "dravo/thread/ThreadLocal.h"
#include "task/StripedQueue.h"

#include <new>
#include <utility>

namespace dravo
{
namespace
{

constexpr size_t kAlignment = alignof(std::max_align_t);

struct Page
{
    static constexpr size_t kCapacity = ThreadLocalAllocator::kPageSize - kAlignment;

    Page* nextFree = nullptr;
    std::atomic<int> useCount = 0;  ///< live blocks, plus 1 while it is a thread's current page
    alignas(kAlignment) std::byte blocks[kCapacity];
};
static_assert(sizeof(Page) == ThreadLocalAllocator::kPageSize);

struct alignas(kAlignment) BlockHeader
{
    Page* page = nullptr;  ///< null for a block from the heap
};

class FreePages
{
public:
    void Put(Page* page)
    {
        const ScopedLock lock(m_lock);
        page->nextFree = std::exchange(m_head, page);
    }

    Page* TryTake()
    {
        const ScopedLock lock(m_lock);
        return m_head ? std::exchange(m_head, m_head->nextFree) : nullptr;
    }

private:
    TicketLock m_lock;
    Page* m_head = nullptr;
};

constinit StripedQueue<Page, FreePages> g_pool;

void Release(Page* page)
{
    if (page && --page->useCount == 0)
        g_pool.Push(page);
}

/// Where a thread cuts its next block.
struct Cursor
{
    Page* page = nullptr;
    size_t used = Page::kCapacity;

    ~Cursor() { Release(page); }

    void TurnPage()
    {
        Release(page);
        page = g_pool.Pop();
        if (!page)
            page = new Page;
        ++page->useCount;
        used = 0;
    }
};

Cursor& GetCursor()
{
    static auto* const cursor = new ThreadLocal<Cursor>;
    return cursor->Get();
}

}  // namespace

void* ThreadLocalAllocator::Alloc(size_t size)
{
    const size_t total = sizeof(BlockHeader) + (size + kAlignment - 1) / kAlignment * kAlignment;
    if (total > Page::kCapacity)
        return new (::operator new(total)) BlockHeader + 1;

    Cursor& cursor = GetCursor();
    if (cursor.used + total > Page::kCapacity)
        cursor.TurnPage();
    auto* header = new (cursor.page->blocks + cursor.used) BlockHeader{cursor.page};
    ++cursor.page->useCount;
    cursor.used += total;
    return header + 1;
}

void ThreadLocalAllocator::Free(void* block)
{
    if (!block)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->page)
        Release(header->page);
    else
        ::operator delete(header);
}

}  // namespace dravo
