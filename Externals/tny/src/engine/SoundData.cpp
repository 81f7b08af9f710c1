/*
 * Opens cursors on a stream and its decoder, and can swap that pair for copies held in memory. On
 * success both conversions leave the format up to date: the first keeps the encoded bytes and
 * reads the format again, the second decodes everything and counts the frames that came.
 */
#include "engine/SoundData.h"

#include "tny/Log.h"

#include <algorithm>
#include <climits>

namespace tny
{
namespace
{

/// The length in a header is only a claim, so memory is taken as the frames really come.
constexpr int64_t kFramesPerStep = 1 << 18;

}  // namespace

SoundCursor SoundData::OpenCursor() const
{
    SoundCursor cursor;
    cursor.stream = m_stream->CreateNewCursor();
    // The decoder cursor reads through the stream cursor, which must therefore exist first.
    if (cursor.stream)
        cursor.decoder = m_decoder->CreateNewCursor(*cursor.stream);
    return cursor;
}

bool SoundData::ReadFormat()
{
    const SoundCursor cursor = OpenCursor();
    m_format = cursor.decoder ? cursor.decoder->GetFormat() : AudioFormat{};
    return m_format.channels > 0;
}

bool SoundData::ConvertToRamBufferSource()
{
    auto cursor = m_stream->CreateNewCursor();
    if (!cursor)
        return false;
    const int size = m_stream->GetSize();
    std::vector<uint8_t> bytes(size);
    if (cursor->Read(bytes.data(), size) != size)
    {
        LogAssertion("Stream conversion error");
        return false;
    }
    // The cursor belongs to the old stream, which the next assignment destroys.
    cursor.reset();
    m_stream = StreamMemoryBufferFactory(MemoryBufferParams::Adopt(std::move(bytes)));
    return ReadFormat();
}

bool SoundData::ConvertToRawSource()
{
    std::vector<uint8_t> pcm;
    {
        const SoundCursor cursor = OpenCursor();
        m_format = cursor.decoder ? cursor.decoder->GetFormat() : AudioFormat{};
        // The product is made in 64 bits: 1 billion frames of 4 bytes exceed an int and are
        // refused.
        const int64_t size = int64_t{m_format.frameCount} * m_format.BytesPerFrame();
        if (size < 1 || size > INT_MAX)
            return false;

        for (int decoded = 1; decoded > 0 && std::ssize(pcm) < size;)
        {
            const int64_t done = std::ssize(pcm);
            // A step holds whole frames: at 4 bytes a frame, at most 262144 * 4 = 1048576 bytes.
            const auto step = static_cast<int>(std::min(size - done, kFramesPerStep * m_format.BytesPerFrame()));
            pcm.resize(done + step);
            decoded = cursor.decoder->Decode(pcm.data() + done, step);
            pcm.resize(done + decoded);
        }
        if (std::ssize(pcm) != size)
        {
            Log(kLogNotice, "(%s) Data size not the size expected : %d B instead of %d B\n", __func__,
                static_cast<int>(pcm.size()), static_cast<int>(size));
        }
    }
    pcm.shrink_to_fit();
    // Counts whole frames really decoded, so 4002 bytes at 4 a frame give 1000. This must come
    // before the buffer is moved away.
    m_format.frameCount = static_cast<uint32_t>(pcm.size() / m_format.BytesPerFrame());
    m_stream = StreamMemoryBufferFactory(MemoryBufferParams::Adopt(std::move(pcm)));
    m_decoder = DecoderRawFactory(m_format);
    return m_format.frameCount > 0;
}

}  // namespace tny
