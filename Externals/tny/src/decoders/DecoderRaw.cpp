/*
 * Passes PCM without a header through unchanged, in the format given by the caller. The stream
 * itself holds the position, and a looping one is rewound as soon as it is found at its end.
 * Decode fills the caller's buffer, while DecodeBuffer uses ReadRef for a stream in memory; when
 * it gets nothing it sets m_ended, which makes HasData false until a valid Seek.
 */
#include "tny/DecoderInterface.h"
#include "tny/Log.h"

namespace tny
{
namespace
{

class DecoderRawCursor final : public DecoderCursorInterface
{
public:
    DecoderRawCursor(StreamCursorInterface& stream, const AudioFormat& format) : DecoderCursorInterface(stream)
    {
        m_format = format;
    }

    int Decode(void* buffer, int bytes) override
    {
        int done = 0;
        while (done < bytes)
        {
            const int read = m_stream.Read(static_cast<uint8_t*>(buffer) + done, bytes - done);
            done += read;
            // An empty read ends the call even in a loop, or a stream without data would keep it
            // here for ever.
            if (read == 0 || !WrapIfLooping())
                break;
        }
        return done;
    }

    int DecodeBuffer(uint8_t*& buffer, int bytes) override
    {
        // Unlike Decode, the in-memory path makes a single read and does not go on across the loop
        // point; the rewind after it readies the next call.
        const int done = IsInMemory() ? m_stream.ReadRef(buffer, bytes) : Decode(buffer, bytes);
        WrapIfLooping();
        m_ended = done == 0;
        return done;
    }

    bool IsInMemory() const override { return m_stream.IsInMemory(); }
    bool HasData() override { return !m_ended && WrapIfLooping() && !m_stream.EndOfStream(); }

    int Seek(uint32_t frame) override
    {
        // The position right after the last frame is allowed. A refused seek leaves the stream and
        // m_ended as they were.
        if (frame > m_format.frameCount)
        {
            Log(kLogNotice, "Decoder seek failed : position is outside stream");
            return -1;
        }
        m_ended = false;
        return m_stream.Seek(static_cast<int>(frame) * m_format.BytesPerFrame(), SeekOrigin::Start);
    }

private:
    /// False when the stream cannot be rewound.
    bool WrapIfLooping() { return !m_loop || !m_stream.EndOfStream() || m_stream.Seek(0, SeekOrigin::Start) == 0; }

    bool m_ended = false;
};

/// PCM without a header; the caller knows the format.
class DecoderRaw final : public DecoderInterface
{
public:
    explicit DecoderRaw(const AudioFormat& format) : m_format(format) {}

    std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) override
    {
        return std::make_unique<DecoderRawCursor>(stream, m_format);
    }

    DecoderType GetDecoderType() const override { return DecoderType::Raw; }
    const AudioFormat* GetRawFormat() const override { return &m_format; }

private:
    AudioFormat m_format;
};

}  // namespace

std::unique_ptr<DecoderInterface> DecoderRawFactory(const DecoderParams& params)
{
    // Parameters of another kind fall back to a default AudioFormat.
    const auto* format = std::get_if<AudioFormat>(&params);
    return std::make_unique<DecoderRaw>(format ? *format : AudioFormat{});
}

}  // namespace tny
