#pragma once

#include "VSConfiguration.h"
#include "tny/StreamInterface.h"

#include <memory>

namespace tny::vs
{
/// A segment's bytes in memory, shared by the cursors that read them.
using VSStreamBuffer = std::shared_ptr<const std::vector<uint8_t>>;

/// Shows a decoder one segment of a bank as a stream of its own, from the file or from a copy in memory.
class VSSegmentCursor final : public StreamCursorInterface
{
public:
    /// Null, and logged, when the segment cannot be read.
    static VSStreamBuffer LoadBuffer(VSBankStream& bank, const VSAudioSegment& segment);

    /// Without a buffer it reads the file.
    VSSegmentCursor(VSBankStream& bank, const VSAudioSegment& segment, VSStreamBuffer buffer);

    int Seek(int offset, SeekOrigin origin) override;
    int Tell() override { return m_position; }
    int Read(void* buffer, int bytes) override;
    bool EndOfStream() override { return m_position >= GetSize(); }
    int GetSize() const override { return static_cast<int>(m_segment.size); }

private:
    VSBankStream& m_bank;
    VSAudioSegment m_segment;
    VSStreamBuffer m_buffer;
    int m_position = 0;
};
}  // namespace tny::vs
