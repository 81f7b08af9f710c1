/*
 * Serves reads from a string of bytes through one position, which both kinds of seek keep between
 * 0 and the size, so a seek past either end stops there instead of failing.
 */
#pragma once

#include "swfplayer/core/io/File.h"

#include <algorithm>
#include <string>

namespace swfplayer
{

/// A file over bytes in memory.
class MemoryFile final : public File
{
public:
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    MemoryFile(std::initializer_list<uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    int seek(int position) override { return m_position = std::clamp(position, 0, size()); }
    int seekToEnd() override { return seek(size()); }
    int tell() const override { return m_position; }
    bool eof() const override { return m_position == size(); }

private:
    int size() const { return static_cast<int>(m_bytes.size()); }

    int readSome(void* destination, int count) override
    {
        // copy() takes no more than is left and gives 0 at the end; it would throw from a position
        // past the size, which the clamp in seek rules out.
        count = static_cast<int>(m_bytes.copy(static_cast<char*>(destination), count, m_position));
        m_position += count;
        return count;
    }

    std::string m_bytes;
    int m_position = 0;
};

}  // namespace swfplayer
