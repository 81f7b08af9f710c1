#pragma once

#include "ombrel/core/ProcessBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ombrel::core
{

/// A stack of scratch blocks with constant-time allocation and release. Blocks may be released in any order:
/// free neighbours merge, and free space at the top returns to the stack.
///
/// A block is a header word, the payload and a trailer word. Both words hold the block's size in words, negated once
/// it is free. Sizes are rounded so that every payload is aligned to `kAlignment`.
class CProcessBufferHeap
{
public:
    static constexpr size_t kAlignment = 16;

    /// The calling thread's heap. It starts without a buffer and ends with the thread.
    static CProcessBufferHeap& forThisThread();

    CProcessBufferHeap() = default;
    CProcessBufferHeap(const CProcessBufferHeap&) = delete;
    CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;
    ~CProcessBufferHeap();

    void* allocate(size_t size);
    void release(void* payload);

    E_PROCESS_BUFFER_RESIZE_RESULT resize(size_t bytes);
    /// Frees the buffer even with blocks in use.
    void discardBuffer();

    bool getOverflow() const { return m_overflow; }
    void setOverflow(bool overflow) { m_overflow = overflow; }
    size_t getFreeSize() const;
    int listBlocks(ILogger* logger, E_LOG_LEVEL level) const;

private:
    using Word = int32_t;

    bool owns(const void* payload) const;

    std::unique_ptr<Word[]> m_buffer;
    Word* m_begin = nullptr;  ///< the first block; the word before it is 0 and acts as a trailer in use
    Word* m_end = nullptr;
    Word* m_top = nullptr;  ///< no block lies at or above it
    bool m_overflow = true;
};

}  // namespace ombrel::core
