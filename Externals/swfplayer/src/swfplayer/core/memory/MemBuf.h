#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace swfplayer
{

/// A byte buffer that grows in steps of 256 bytes.
class MemBuf
{
public:
    static constexpr int roundCapacity(int size) { return size == 0 ? kStep : (size + kStep - 1) / kStep * kStep; }

    /// Sets the capacity, not the size. The buffer never shrinks.
    void resize(int capacity) { m_bytes.reserve(capacity); }

    /// New bytes are zero.
    void setSize(int size)
    {
        if (size > capacity())
            resize(roundCapacity(size));
        m_bytes.resize(size);
    }

    int size() const { return static_cast<int>(m_bytes.size()); }
    int capacity() const { return static_cast<int>(m_bytes.capacity()); }
    uint8_t* data() { return m_bytes.data(); }
    const uint8_t* data() const { return m_bytes.data(); }
    std::span<const uint8_t> bytes() const { return m_bytes; }

private:
    static constexpr int kStep = 256;

    std::vector<uint8_t> m_bytes;
};

}  // namespace swfplayer
