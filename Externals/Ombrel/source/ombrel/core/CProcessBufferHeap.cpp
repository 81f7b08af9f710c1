#include "ombrel/core/CProcessBufferHeap.h"

#include "ombrel/ILogger.h"
#include "ombrel/core/Math.h"
#include "ombrel/core/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

namespace ombrel::core
{
namespace
{

constexpr size_t kWordSize = sizeof(int32_t);
constexpr size_t kBlockOverhead = 2 * kWordSize;
/// Words before the first header, which put its payload on the alignment.
constexpr size_t kLeadingWords = CProcessBufferHeap::kAlignment / kWordSize - 1;

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= CProcessBufferHeap::kAlignment);

}  // namespace

CProcessBufferHeap& CProcessBufferHeap::forThisThread()
{
    thread_local CProcessBufferHeap heap;
    return heap;
}

CProcessBufferHeap::~CProcessBufferHeap()
{
    if (m_top != m_begin)
    {
        log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
        listBlocks(getCurrentLogger().get(), ELL_ERROR);
    }
    discardBuffer();
}

void* CProcessBufferHeap::allocate(size_t size)
{
    if (m_top == m_end || size > getFreeSize())
        return m_overflow ? memory::allocateBlock(size).release() : nullptr;

    const auto words = static_cast<Word>(alignUp(size + kBlockOverhead, kAlignment) / kWordSize);
    Word* header = m_top;
    header[0] = header[words - 1] = words;
    m_top += words;
    return header + 1;
}

void CProcessBufferHeap::release(void* payload)
{
    if (!owns(payload))
    {
        memory::Block(static_cast<uint8_t*>(payload)).reset();
        return;
    }

    Word* first = static_cast<Word*>(payload) - 1;
    Word* end = first + *first;
    if (first[-1] < 0)
        first += first[-1];
    if (end == m_top)
    {
        m_top = first;
        return;
    }
    if (*end < 0)
        end -= *end;
    first[0] = end[-1] = static_cast<Word>(first - end);
}

E_PROCESS_BUFFER_RESIZE_RESULT CProcessBufferHeap::resize(size_t bytes)
{
    if (bytes > static_cast<size_t>(std::numeric_limits<Word>::max()))
        return EPBRR_OUT_OF_MEMORY;

    const size_t words = alignUp(bytes, kAlignment) / kWordSize;
    if (words == static_cast<size_t>(m_end - m_begin))
        return EPBRR_DONE;
    if (m_top != m_begin)
        return EPBRR_BLOCKS_IN_USE;

    discardBuffer();
    if (words == 0)
        return EPBRR_DONE;

    m_buffer.reset(new (std::nothrow) Word[kLeadingWords + words]());
    if (!m_buffer)
        return EPBRR_OUT_OF_MEMORY;
    m_begin = m_top = m_buffer.get() + kLeadingWords;
    m_end = m_begin + words;
    return EPBRR_DONE;
}

void CProcessBufferHeap::discardBuffer()
{
    m_buffer.reset();
    m_begin = m_end = m_top = nullptr;
}

size_t CProcessBufferHeap::getFreeSize() const
{
    return m_top == m_end ? 0 : static_cast<size_t>(m_end - m_top) * kWordSize - kBlockOverhead;
}

int CProcessBufferHeap::listBlocks(ILogger* logger, E_LOG_LEVEL level) const
{
    int used = 0;
    for (const Word* header = m_begin; header != m_top; header += std::abs(*header))
    {
        if (*header < 0)
            continue;
        ++used;
        char line[48];
        std::snprintf(line, sizeof(line), "0x%08lx: %8d", reinterpret_cast<unsigned long>(header + 1),
                      static_cast<int>(*header * kWordSize - kBlockOverhead));
        if (logger)
            logger->log(line, level);
    }
    return used;
}

bool CProcessBufferHeap::owns(const void* payload) const
{
    const std::less<const void*> before;
    return !before(payload, m_begin) && before(payload, m_end);
}

}  // namespace ombrel::core
