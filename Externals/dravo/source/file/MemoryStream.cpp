/*
 * Offers stream reading and writing over a memory block of fixed size. Read, Write and Seek share
 * one position, and a write never enlarges the block.
 */
#include "dravo/file/MemoryStream.h"

#include <algorithm>

namespace dravo
{

// A buffer handed over with ownsBuffer must come from new char[], as Close frees it with delete[].
MemoryStream::MemoryStream(void* buffer, int size, bool ownsBuffer)
    : m_buffer(static_cast<char*>(buffer)), m_ownsBuffer(ownsBuffer)
{
    m_size = size;
}

void MemoryStream::Close()
{
    if (m_ownsBuffer)
        delete[] m_buffer;
    // Cleared so that a second Close deletes null, which does nothing.
    m_buffer = nullptr;
    m_size = 0;
    m_position = 0;
}

int MemoryStream::Read(void* buffer, unsigned size)
{
    const int count = static_cast<int>(Available(size, m_position));
    std::copy_n(m_buffer + m_position, count, static_cast<char*>(buffer));
    m_position += count;
    return count;
}

int MemoryStream::Write(const void* buffer, int size)
{
    // A negative size counts as 0. A write that does not fit is cut short, so callers must compare
    // the returned count.
    const int count = static_cast<int>(Available(std::max(size, 0), m_position));
    std::copy_n(static_cast<const char*>(buffer), count, m_buffer + m_position);
    m_position += count;
    return count;
}

bool MemoryStream::Seek(int offset, Whence whence)
{
    const long long target = SeekTarget(offset, whence);
    // The end itself is a valid position.
    if (target < 0 || target > m_size)
        return false;
    m_position = static_cast<int>(target);
    return true;
}

}  // namespace dravo
