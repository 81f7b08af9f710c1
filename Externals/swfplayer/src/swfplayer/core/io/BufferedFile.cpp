/*
 * Puts a 4096-byte read buffer before another file, so that small reads and nearby seeks need not
 * reach it. The source stands at the end of the buffered bytes, and the position reported is
 * worked out from the buffer. The source is only referred to: it must outlive the wrapper and not
 * be moved by others meanwhile.
 */
#include "swfplayer/core/io/File.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace swfplayer
{
namespace
{

class BufferedFile final : public File
{
public:
    explicit BufferedFile(File& source) : m_source(source) { empty(); }

    int seek(int position) override
    {
        // The end counts as inside, as the next read refills from there.
        if (position >= m_start && position <= m_start + m_filled)
        {
            m_offset = position - m_start;
            return position;
        }
        m_source.seek(position);
        return empty();
    }

    int seekToEnd() override
    {
        m_source.seekToEnd();
        return empty();
    }

    int tell() const override { return m_start + m_offset; }
    // The source can reach its end while buffered bytes are still unread.
    bool eof() const override { return m_offset == m_filled && m_source.eof(); }

private:
    int readSome(void* destination, int count) override
    {
        if (m_offset == m_filled)
        {
            // Notes the source's position before the read below advances it.
            empty();
            m_filled = m_source.read(m_buffer.data(), static_cast<int>(m_buffer.size()));
        }
        count = std::min(count, m_filled - m_offset);
        std::memcpy(destination, m_buffer.data() + m_offset, count);
        m_offset += count;
        return count;
    }

    int empty()
    {
        m_filled = m_offset = 0;
        return m_start = m_source.tell();
    }

    File& m_source;
    std::array<uint8_t, 4096> m_buffer{};
    int m_start = 0;  ///< file position of the buffer's first byte
    int m_filled = 0;
    int m_offset = 0;
};

}  // namespace

std::unique_ptr<File> createBufferedFile(File& source)
{
    return std::make_unique<BufferedFile>(source);
}

}  // namespace swfplayer
