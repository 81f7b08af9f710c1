#pragma once

#include "tny/StreamInterface.h"

namespace tny
{

/// A range of another cursor. Its cursors move that one before every read, so all must stay on one thread.
/// Their offsets from the end count forwards, and the end itself cannot be sought.
class StreamNativeSegment final : public StreamInterface
{
public:
    StreamNativeSegment(StreamCursorInterface& source, int offset, int size)
        : m_source(source), m_offset(offset), m_size(size)
    {
    }

    int GetSize() const override { return m_size; }
    /// The cursor needs only the source, not this stream.
    std::unique_ptr<StreamCursorInterface> CreateNewCursor() override;

private:
    StreamCursorInterface& m_source;
    int m_offset;
    int m_size;
};

}  // namespace tny
