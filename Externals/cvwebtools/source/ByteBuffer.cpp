/*
 * Grows a byte array with realloc; the size and pointer change only after the growth has
 * succeeded.
 */
#include "ByteBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace cvwebtools
{

ByteBuffer::~ByteBuffer()
{
    std::free(m_data);
}

bool ByteBuffer::Reserve(int capacity)
{
    if (capacity <= m_capacity)
        return true;
    // Keeps the rounding below from overflowing; a capacity of 17 becomes 32.
    if (capacity > INT_MAX - kGranule)
        return false;
    const int rounded = (capacity + kGranule - 1) / kGranule * kGranule;
    void* grown = std::realloc(m_data, static_cast<size_t>(rounded));
    if (!grown)
        return false;
    m_data = static_cast<uint8_t*>(grown);
    m_capacity = rounded;
    return true;
}

bool ByteBuffer::Append(const void* data, int length)
{
    // The sum is tested by subtraction, because m_size + length itself could overflow.
    if (length < 0 || m_size > INT_MAX - length || !Reserve(m_size + length))
        return false;
    if (length > 0)
        std::memcpy(m_data + m_size, data, static_cast<size_t>(length));
    m_size += length;
    return true;
}

}  // namespace cvwebtools
