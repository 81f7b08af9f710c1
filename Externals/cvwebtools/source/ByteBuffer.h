#pragma once

#include <cstdint>

namespace cvwebtools
{

/// Bytes that grow in steps of the granule, without doubling. A failed growth refuses the append and keeps the bytes.
class ByteBuffer
{
public:
    static constexpr int kGranule = 16;

    ByteBuffer() = default;
    virtual ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    /// False, changing nothing, when the buffer cannot grow.
    bool Append(const void* data, int length);
    /// Makes room for `capacity` bytes, rounded up to the granule.
    bool Reserve(int capacity);
    void Clear() { m_size = 0; }

    int GetSize() const { return m_size; }
    int GetCapacity() const { return m_capacity; }
    const uint8_t* GetData() const { return m_data; }

private:
    int m_size = 0;      ///< bytes held
    int m_capacity = 0;  ///< bytes allocated
    uint8_t* m_data = nullptr;
};

}  // namespace cvwebtools
