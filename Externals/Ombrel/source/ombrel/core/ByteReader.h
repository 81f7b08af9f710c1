#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace ombrel::core
{

/// Reads little-endian values from bytes that it does not own, and never outside them. A read or seek past the end
/// gives zeros or an empty view, and makes `ok` false for good, so a parser can read a whole record and check once.
class ByteReader
{
    static_assert(std::endian::native == std::endian::little);

public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    ByteReader(const void* data, size_t size) : m_bytes(static_cast<const uint8_t*>(data), size) {}

    bool ok() const { return m_ok; }
    size_t getSize() const { return m_bytes.size(); }
    size_t getPos() const { return m_position; }
    size_t getRemaining() const { return m_bytes.size() - m_position; }

    /// True when that many elements remain. Ask before allocating for a count that the data gave.
    bool holds(size_t count, size_t elementSize = 1) const
    {
        return elementSize == 0 || count <= getRemaining() / elementSize;
    }

    bool seek(size_t position)
    {
        if (m_ok && position <= m_bytes.size())
            m_position = position;
        else
            fail();
        return m_ok;
    }

    bool skip(size_t count)
    {
        readBytes(count);
        return m_ok;
    }

    std::span<const uint8_t> readBytes(size_t count)
    {
        if (!holds(count))
        {
            fail();
            return {};
        }
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    /// A number, or a record whose layout in memory is its layout in the file.
    template <class T>
    T read()
    {
        T value{};
        readArray(std::span<T>(&value, 1));
        return value;
    }

    /// Fills `values`, or leaves them unchanged when too few bytes remain.
    template <class T>
    bool readArray(std::span<T> values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (const auto bytes = readBytes(values.size_bytes()); !bytes.empty())
            std::memcpy(static_cast<void*>(values.data()), bytes.data(), bytes.size());
        return m_ok;
    }

    uint8_t readU8() { return read<uint8_t>(); }
    uint16_t readU16() { return read<uint16_t>(); }
    uint32_t readU32() { return read<uint32_t>(); }
    int8_t readS8() { return read<int8_t>(); }
    int16_t readS16() { return read<int16_t>(); }
    int32_t readS32() { return read<int32_t>(); }
    float readF32() { return read<float>(); }

    /// A text field of a fixed width, up to its first zero byte.
    std::string_view readText(size_t width)
    {
        const auto bytes = readBytes(width);
        const std::string_view field(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return field.substr(0, field.find('\0'));
    }

    /// A zero-terminated text; fails when the terminator is missing.
    std::string_view readCString()
    {
        const std::string_view text = ByteReader(*this).readText(getRemaining());
        return skip(text.size() + 1) ? text : std::string_view();
    }

    /// Marks the data as bad, for the faults that only the parser can see.
    void fail()
    {
        m_ok = false;
        m_position = m_bytes.size();
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace ombrel::core
