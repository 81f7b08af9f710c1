/*
 * Inflates a zlib stream on demand behind the `File` interface. Reads pull compressed chunks from
 * the source into `m_input`, and zlib writes straight into the caller's memory. Seeking forwards
 * inflates and discards, while seeking backwards rewinds the source and inflates again. The
 * source's position is shared, so nothing else may move it between reads.
 */
#include "swfplayer/core/io/File.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

namespace swfplayer
{
namespace
{

constexpr int kChunkSize = 4096;

class InflateFile final : public File
{
public:
    explicit InflateFile(File& source) : m_source(source), m_start(source.tell())
    {
        m_failed = inflateInit(&m_zlib) != Z_OK;
    }

    ~InflateFile() override
    {
        // Chunks are read ahead and may reach past the compressed data. If 96 bytes of the last
        // chunk are unused, the source moves back by 96.
        if (m_zlib.avail_in > 0)
            m_source.seek(m_source.tell() - static_cast<int>(m_zlib.avail_in));
        inflateEnd(&m_zlib);
    }

    int seek(int position) override
    {
        if (!m_failed && position < m_position)
            restart();
        std::array<Bytef, kChunkSize> discarded;
        // Zero bytes mean that the data ended or failed. Stopping there is what lets `seekToEnd`
        // ask for INT_MAX.
        while (m_position < position)
            if (readSome(discarded.data(), std::min(position - m_position, kChunkSize)) == 0)
                break;
        return m_position;
    }

    int seekToEnd() override { return seek(INT_MAX); }
    int tell() const override { return m_position; }
    bool eof() const override { return m_atEnd; }

private:
    int readSome(void* destination, int count) override
    {
        // Keeps `m_position` from overflowing.
        count = std::min(count, INT_MAX - m_position);
        m_zlib.next_out = static_cast<Bytef*>(destination);
        m_zlib.avail_out = count;
        while (m_zlib.avail_out > 0 && !m_atEnd && !m_failed)
        {
            if (m_zlib.avail_in == 0)
            {
                m_zlib.next_in = m_input.data();
                m_zlib.avail_in = m_source.read(m_input.data(), kChunkSize);
            }
            // zlib may still hold output when the source is used up; it says so itself when nothing is left.
            const int status = inflate(&m_zlib, Z_SYNC_FLUSH);
            if (status == Z_BUF_ERROR)
                break;
            m_atEnd = status == Z_STREAM_END;
            m_failed = !m_atEnd && status != Z_OK;
        }
        const int produced = count - static_cast<int>(m_zlib.avail_out);
        m_position += produced;
        return produced;
    }

    void restart()
    {
        m_failed = inflateReset(&m_zlib) != Z_OK;
        m_atEnd = false;
        // The leftover input belongs to the old source position and must not be inflated after the
        // rewind.
        m_zlib.avail_in = 0;
        m_source.seek(m_start);
        m_position = 0;
    }

    File& m_source;
    z_stream m_zlib{};
    std::array<Bytef, kChunkSize> m_input{};
    int m_start = 0;     ///< of the compressed data, in the source
    int m_position = 0;  ///< bytes produced
    bool m_atEnd = false;
    bool m_failed = false;
};

}  // namespace

std::unique_ptr<File> createInflateFile(File& source)
{
    return std::make_unique<InflateFile>(source);
}

}  // namespace swfplayer
