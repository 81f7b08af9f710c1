#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace swfplayer
{

/// Reads the data of one action. Past its end every number is zero and every text is missing.
class ActionRecord
{
public:
    ActionRecord() = default;
    explicit ActionRecord(std::span<uint8_t> data) : m_rest(data) {}

    bool atEnd() const { return m_rest.empty(); }
    /// What has not been read, in the buffer's own bytes.
    std::span<uint8_t> rest() const { return m_rest; }
    void skip(size_t count) { m_rest = m_rest.subspan(std::min(count, m_rest.size())); }

    uint8_t readU8()
    {
        const uint8_t byte = atEnd() ? 0 : m_rest.front();
        skip(1);
        return byte;
    }
    uint16_t readU16()
    {
        const uint8_t low = readU8();
        return static_cast<uint16_t>(low | readU8() << 8);
    }
    uint32_t readU32()
    {
        const uint16_t low = readU16();
        return low | uint32_t{readU16()} << 16;
    }

    /// Nothing when the terminator lies outside the record.
    std::optional<std::string_view> readText()
    {
        const std::string_view bytes(reinterpret_cast<const char*>(m_rest.data()), m_rest.size());
        const size_t end = bytes.find('\0');
        skip(end == bytes.npos ? end : end + 1);
        return end == bytes.npos ? std::nullopt : std::optional(bytes.substr(0, end));
    }

private:
    std::span<uint8_t> m_rest;
};

}  // namespace swfplayer
