#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tny
{

static_assert(std::endian::native == std::endian::little, "sound files are read without swapping bytes");

/// Reads little-endian values. What lies beyond the end reads as zero, and is remembered as an overrun.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Remaining() const { return m_bytes.size(); }
    bool HasOverrun() const { return m_overrun; }

    /// Shorter than asked at the end.
    std::span<const uint8_t> Take(size_t count)
    {
        m_overrun |= count > m_bytes.size();
        const auto taken = m_bytes.first(std::min(count, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }

    void Skip(size_t count) { Take(count); }

    std::string_view TakeText(size_t count)
    {
        const auto bytes = Take(count);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    template <class T>
    T Read()
    {
        T value{};
        if (const auto bytes = Take(sizeof(T)); !bytes.empty())
            std::memcpy(&value, bytes.data(), bytes.size());
        return value;
    }

private:
    std::span<const uint8_t> m_bytes;
    bool m_overrun = false;
};

}  // namespace tny
