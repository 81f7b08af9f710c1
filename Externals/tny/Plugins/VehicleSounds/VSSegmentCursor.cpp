/*
 * Keeps a position of its own within one segment, and serves reads from the shared copy in memory
 * or, without one, from the bank. Reads are cut at the segment's end, so that a decoder does not
 * run into the bytes that follow.
 */
#include "VSSegmentCursor.h"

#include "VSBankStream.h"
#include "io/SeekTarget.h"
#include "tny/Log.h"

#include <algorithm>
#include <cstring>

namespace tny::vs
{
VSStreamBuffer VSSegmentCursor::LoadBuffer(VSBankStream& bank, const VSAudioSegment& segment)
{
    auto bytes = std::make_shared<std::vector<uint8_t>>(segment.size);
    // A short read gives up the whole copy; a cursor built with the null result reads the bank
    // instead.
    if (bank.ReadSegment(segment, 0, bytes->data(), static_cast<int>(segment.size)) == std::ssize(*bytes))
        return bytes;
    Log(kLogError, "Could not create buffer stream from file segment.\n");
    return nullptr;
}

VSSegmentCursor::VSSegmentCursor(VSBankStream& bank, const VSAudioSegment& segment, VSStreamBuffer buffer)
    : m_bank(bank), m_segment(segment), m_buffer(std::move(buffer))
{
}

int VSSegmentCursor::Seek(int offset, SeekOrigin origin)
{
    const std::optional<int> target = SeekTarget(offset, origin, m_position, GetSize());
    // A target that is refused leaves the position as it was.
    m_position = target.value_or(m_position);
    return target ? 0 : -1;
}

int VSSegmentCursor::Read(void* buffer, int bytes)
{
    bytes = std::min(bytes, GetSize() - m_position);
    if (bytes <= 0)
        return 0;
    if (m_buffer)
        std::memcpy(buffer, m_buffer->data() + m_position, bytes);
    else
        bytes = m_bank.ReadSegment(m_segment, m_position, buffer, bytes);
    m_position += bytes;
    return bytes;
}
}  // namespace tny::vs
