#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravo
{

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

/// Appends numbers, low byte first.
class ByteArrayWriter
{
public:
    template <class Number>
    void Write(Number value)
    {
        for (const uint8_t byte : std::bit_cast<std::array<uint8_t, sizeof value>>(value))
            m_bytes.push_back(byte);
    }

    /// With a terminator.
    void WriteString(std::string_view text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
    }

    std::span<uint8_t> GetBytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

/// Reads numbers, low byte first, and never past the end.
class ByteArrayReader
{
public:
    explicit ByteArrayReader(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    /// False when too few bytes are left.
    template <class Number>
    bool Read(Number& value)
    {
        std::array<uint8_t, sizeof value> bytes{};
        if (m_rest.size() < bytes.size())
            return false;
        std::copy_n(m_rest.begin(), bytes.size(), bytes.begin());
        m_rest = m_rest.subspan(bytes.size());
        value = std::bit_cast<Number>(bytes);
        return true;
    }

    /// Up to a terminator or the end.
    std::string ReadString()
    {
        std::string text;
        for (char c = 0; Read(c) && c != '\0';)
            text += c;
        return text;
    }

private:
    std::span<const uint8_t> m_rest;
};

}  // namespace dravo
