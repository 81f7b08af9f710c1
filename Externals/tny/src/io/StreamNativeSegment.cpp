/*
 * Presents part of another cursor as a stream that starts at 0. Each cursor counts its position
 * from the start of the range and assumes nothing about where the source stands, since others may
 * have moved it.
 */
#include "io/StreamNativeSegment.h"

#include <algorithm>

namespace tny
{
namespace
{

class StreamNativeSegmentCursor final : public StreamCursorInterface
{
public:
    StreamNativeSegmentCursor(StreamCursorInterface& source, int offset, int size)
        : m_source(source), m_offset(offset), m_size(size)
    {
    }

    int Seek(int offset, SeekOrigin origin) override
    {
        // A lost position gives nothing to count from; a seek from the start or the end can
        // recover it.
        if (origin == SeekOrigin::Current && m_position < 0)
            return -1;
        int64_t target = offset;
        // In a range of 100, an offset of -10 from the end lands on 90.
        if (origin != SeekOrigin::Start)
            target += origin == SeekOrigin::Current ? m_position : m_size;
        m_position = target >= 0 && target < m_size ? static_cast<int>(target) : -1;
        // If the source fails to move, the new position is kept all the same, and the next read
        // tries the source again.
        return m_position < 0 ? -1 : SeekSource();
    }

    int Read(void* buffer, int bytes) override
    {
        if (bytes < 1 || EndOfStream() || SeekSource() != 0)
            return 0;
        const int read = m_source.Read(buffer, std::min(bytes, m_size - m_position));
        m_position += read;
        return read;
    }

    int Tell() override { return m_position; }
    bool EndOfStream() override { return m_position < 0 || m_position >= m_size; }
    int GetSize() const override { return m_size; }

private:
    int SeekSource() { return m_source.Seek(m_offset + m_position, SeekOrigin::Start); }

    StreamCursorInterface& m_source;
    int m_offset;
    int m_size;
    int m_position = 0;  ///< -1 after a failed seek
};

}  // namespace

std::unique_ptr<StreamCursorInterface> StreamNativeSegment::CreateNewCursor()
{
    return m_size > 0 ? std::make_unique<StreamNativeSegmentCursor>(m_source, m_offset, m_size) : nullptr;
}

}  // namespace tny
