#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sociallib
{

/// A byte buffer with one cursor for reading and writing. The fixed buffer never grows; every buffer that the library
/// makes is a `DynamicDataBuffer`. Multi-byte values are in the machine's order: nothing written here leaves the
/// process.
class DataBuffer
{
public:
    /// `length` bytes of zeroed storage, `source` copied into them when given; length 0 is an empty buffer.
    explicit DataBuffer(const void* source = nullptr, int32_t length = 0);
    DataBuffer(const DataBuffer& other);
    DataBuffer& operator=(const DataBuffer& other);
    virtual ~DataBuffer() = default;

    const uint8_t* getData() const { return m_data.get(); }
    int32_t getLength() const { return m_size; }
    int32_t getCapacity() const { return m_capacity; }
    int32_t getPosition() const { return m_position; }

    void clear();
    /// New zeroed storage of `n` bytes holding the old contents, when the capacity is below `n`.
    void reserve(int32_t n);

    enum SeekMode : int32_t
    {
        SeekSet = 0,      ///< the position becomes the offset
        SeekEnd = 1,      ///< size + offset
        SeekCurrent = 2,  ///< position + offset
    };
    /// The position is not clamped; reads past the size give nothing.
    void seek(int32_t mode, int32_t offset);

    /// Returns the bytes written: `n`, or 0 when the buffer could not make room.
    int32_t write(const void* source, int32_t n);
    /// Returns the bytes copied: at most what lies between the position and the size.
    int32_t read(void* target, int32_t n);

    /// A 16-bit length, then the bytes. Returns length + 2; a text of more than 65,535 bytes does not fit the length
    /// and is refused: nothing is written and 0 returned.
    int32_t writeString(const std::string& text);
    /// Returns the bytes read, 0 at the end (`out` untouched). A length that runs past the data gives zero bytes
    /// after the bytes that were there.
    int32_t readString(std::string& out);

    static constexpr int32_t kMaxStringBytes = 0xffff;

protected:
    /// Makes room for `n` more bytes; the fixed buffer does nothing.
    virtual void grow(int32_t n);

private:
    std::unique_ptr<uint8_t[]> m_data;  ///< null when empty
    int32_t m_size = 0;                 ///< bytes held
    int32_t m_capacity = 0;             ///< bytes allocated
    int32_t m_position = 0;             ///< read and write cursor
};

/// A buffer that grows to the smallest power of two of at least twice what it needs.
class DynamicDataBuffer : public DataBuffer
{
public:
    using DataBuffer::DataBuffer;

protected:
    void grow(int32_t n) override;
};

}  // namespace sociallib
