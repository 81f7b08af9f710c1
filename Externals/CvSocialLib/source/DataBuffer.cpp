#include "sociallib/DataBuffer.h"

#include <bit>
#include <cstring>

namespace sociallib
{

DataBuffer::DataBuffer(const void* source, int32_t length)
{
    if (length <= 0)
        return;
    m_data = std::make_unique<uint8_t[]>(length);
    m_capacity = length;
    if (source)
    {
        std::memcpy(m_data.get(), source, length);
        m_size = length;
    }
}

DataBuffer::DataBuffer(const DataBuffer& other)
{
    *this = other;
}

DataBuffer& DataBuffer::operator=(const DataBuffer& other)
{
    if (this == &other)
        return *this;
    clear();
    if (other.m_size > 0 && other.m_data)
    {
        m_data = std::make_unique<uint8_t[]>(other.m_capacity);
        std::memcpy(m_data.get(), other.m_data.get(), other.m_size);
        m_capacity = other.m_capacity;
        m_size = other.m_size;
    }
    return *this;
}

void DataBuffer::clear()
{
    m_data.reset();
    m_size = 0;
    m_capacity = 0;
    m_position = 0;
}

void DataBuffer::reserve(int32_t n)
{
    if (m_capacity >= n)
        return;
    auto storage = std::make_unique<uint8_t[]>(n);
    if (m_size > 0)
        std::memcpy(storage.get(), m_data.get(), m_size);
    m_data = std::move(storage);
    m_capacity = n;
}

void DataBuffer::seek(int32_t mode, int32_t offset)
{
    switch (mode)
    {
    case SeekSet: m_position = offset; break;
    case SeekEnd: m_position = m_size + offset; break;
    case SeekCurrent: m_position += offset; break;
    default: break;
    }
}

int32_t DataBuffer::write(const void* source, int32_t n)
{
    if (n <= 0)
        return 0;
    if (m_position >= m_capacity)
        grow(n);
    if (m_capacity - m_position < n)
        grow(n);
    if (m_position < 0 || m_capacity - m_position < n)
        return 0;  // a fixed buffer, or a cursor placed before the start
    std::memcpy(m_data.get() + m_position, source, n);
    m_position += n;
    if (m_position > m_size)
        m_size = m_position;
    return n;
}

int32_t DataBuffer::read(void* target, int32_t n)
{
    if (n <= 0 || m_position >= m_size || m_position < 0)
        return 0;
    const int32_t count = std::min(n, m_size - m_position);
    std::memcpy(target, m_data.get() + m_position, count);
    m_position += count;
    return count;
}

int32_t DataBuffer::writeString(const std::string& text)
{
    if (text.size() > static_cast<size_t>(kMaxStringBytes))
        return 0;
    const uint16_t length = static_cast<uint16_t>(text.size());
    write(&length, sizeof(length));
    write(text.data(), length);
    return length + 2;
}

int32_t DataBuffer::readString(std::string& out)
{
    if (m_position >= m_size || m_position < 0)
        return 0;
    uint16_t length = 0;
    int32_t count = read(&length, std::min<int32_t>(sizeof(length), m_size - m_position));
    if (length == 0)
    {
        out.clear();
        return count;
    }
    std::string text(length, '\0');
    count += read(text.data(), length);
    out = std::move(text);
    return count;
}

void DataBuffer::grow(int32_t) {}

void DynamicDataBuffer::grow(int32_t n)
{
    const uint64_t needed = 2 * (static_cast<uint64_t>(n) + static_cast<uint64_t>(getCapacity()));
    const uint64_t size = std::bit_ceil(needed);
    if (size > static_cast<uint64_t>(INT32_MAX))
        return;  // the write then refuses: a buffer of 2 GB is no parameter stream
    reserve(static_cast<int32_t>(size));
}

}  // namespace sociallib
