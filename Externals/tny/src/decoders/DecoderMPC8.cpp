/*
 * Decodes Musepack through libmpcdec, which reads the stream by callbacks onto its cursor. The
 * constructor opens the demuxer and takes over the format; Decode then has the library fill
 * m_samples frame by frame and converts them to 16 bits. A library frame may be spread over
 * several calls, so m_framesHandedOut and m_framesBuffered track what is left of it, while
 * m_position counts from the start of the stream. HasData does the looping, and Seek resets all
 * three counters.
 */
#include "tny/DecoderInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mpc/mpcdec.h>

namespace tny
{
namespace
{

StreamCursorInterface& CursorOf(mpc_reader* reader)
{
    return *static_cast<StreamCursorInterface*>(reader->data);
}

mpc_reader StreamCursorReader(StreamCursorInterface& stream)
{
    return {
        .read = [](mpc_reader* reader, void* buffer,
                   mpc_int32_t bytes) { return CursorOf(reader).Read(buffer, bytes); },
        // As with a file, a seek past the end succeeds and leaves nothing to read: the library looks for the seek
        // table at the offset that the header gives, and a cut file then plays as far as it goes.
        .seek = [](mpc_reader* reader, mpc_int32_t position) -> mpc_bool_t {
            StreamCursorInterface& stream = CursorOf(reader);
            // A negative size sets no limit, and the position is passed on as it is.
            const int end = stream.GetSize();
            return stream.Seek(end >= 0 ? std::min(position, end) : position, SeekOrigin::Start) == 0;
        },
        .tell = [](mpc_reader* reader) { return CursorOf(reader).Tell(); },
        .get_size = [](mpc_reader* reader) { return CursorOf(reader).GetSize(); },
        .canseek = [](mpc_reader*) -> mpc_bool_t { return true; },
        .data = &stream,
    };
}

int16_t ToInt16(MPC_SAMPLE_FORMAT sample)
{
    constexpr float kFullScale = 32768.0f;
    // Full scale 1.0 would become 32768, one more than an int16_t holds, hence the upper bound of
    // 32767. A NaN comes out as -32768, because fmax returns its other operand.
    return static_cast<int16_t>(std::fmin(std::fmax(std::floor(sample * kFullScale), -kFullScale), kFullScale - 1));
}

class DecoderMPC8Cursor final : public DecoderCursorInterface
{
public:
    DecoderMPC8Cursor(StreamCursorInterface& stream, int sampleRateOverride)
        : DecoderCursorInterface(stream), m_reader(StreamCursorReader(stream)),
          m_demux(mpc_demux_init(&m_reader), &mpc_demux_exit)
    {
        // Without a demuxer HasData stays false and Seek returns -1.
        if (!m_demux)
            return;
        mpc_streaminfo info{};
        mpc_demux_get_info(m_demux.get(), &info);
        // An override changes only the rate that is reported; the samples are not resampled.
        m_format = {static_cast<int>(info.channels),
                    sampleRateOverride > 0 ? sampleRateOverride : static_cast<int>(info.sample_freq), 16,
                    static_cast<uint32_t>(info.samples)};
    }

    int Decode(void* buffer, int bytes) override
    {
        if (m_format.channels < 1)
            return 0;
        const int wanted = bytes / m_format.BytesPerFrame();
        int done = 0;
        // HasData also rewinds a loop, so one call can run across the loop point.
        while (done < wanted && HasData())
        {
            if (m_framesHandedOut == m_framesBuffered)
                DecodeNextFrame();
            // With 1000 frames wanted, 1152 buffered and 300 left in the stream, 300 are copied.
            // This may be 0 after an empty or failed decode, and the loop condition then decides
            // whether to go on.
            const auto frames = static_cast<int>(std::min<int64_t>(
                std::min(wanted - done, m_framesBuffered - m_framesHandedOut), m_format.frameCount - m_position));
            const MPC_SAMPLE_FORMAT* source = m_samples.data() + m_framesHandedOut * m_format.channels;
            std::transform(source, source + frames * m_format.channels,
                           static_cast<int16_t*>(buffer) + done * m_format.channels, ToInt16);
            m_framesHandedOut += frames;
            m_position += frames;
            done += frames;
        }
        return done * m_format.BytesPerFrame();
    }

    bool HasData() override
    {
        if (!m_demux || m_failed)
            return false;
        if (m_loop && m_position >= m_format.frameCount)
            Seek(0);
        return m_position < m_format.frameCount;
    }

    int Seek(uint32_t frame) override
    {
        frame = ClampSeek(frame);
        // The flag is set anew by each seek, so a successful one revives a cursor that had failed.
        m_failed = !m_demux || mpc_demux_seek_sample(m_demux.get(), frame) != MPC_STATUS_OK;
        if (m_failed)
            return -1;
        m_position = frame;
        // What is still buffered belongs to the old position and must not be handed out.
        m_framesBuffered = m_framesHandedOut = 0;
        return 0;
    }

private:
    // Refills m_samples from the library, which reports the end of the stream as bits == -1. At
    // the end m_position jumps to frameCount, so that HasData stops or rewinds a loop. After an
    // error m_failed stops a loop too, until a Seek succeeds.
    void DecodeNextFrame()
    {
        mpc_frame_info frame{};
        frame.buffer = m_samples.data();
        m_failed = mpc_demux_decode(m_demux.get(), &frame) != MPC_STATUS_OK;
        m_framesHandedOut = 0;
        m_framesBuffered = static_cast<int>(frame.samples);
        if (m_failed || frame.bits == -1)
        {
            Log(kLogAssertion, "Went past mpc ending! (or got mpc error)");
            // A stream that ends at its very start would loop in silence for ever.
            m_failed |= m_position == 0;
            m_framesBuffered = 0;
            m_position = m_format.frameCount;
        }
    }

    // The demuxer is given this address, so the reader must be declared before m_demux, to be
    // built first and destroyed last.
    mpc_reader m_reader;
    std::unique_ptr<mpc_demux, void (*)(mpc_demux*)> m_demux;
    std::array<MPC_SAMPLE_FORMAT, MPC_DECODER_BUFFER_LENGTH> m_samples{};
    int m_framesBuffered = 0;
    int m_framesHandedOut = 0;
    uint32_t m_position = 0;  ///< frames
    bool m_failed = false;
};

class DecoderMPC8 final : public DecoderInterface
{
public:
    explicit DecoderMPC8(int sampleRateOverride) : m_sampleRateOverride(sampleRateOverride) {}

    std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) override
    {
        return std::make_unique<DecoderMPC8Cursor>(stream, m_sampleRateOverride);
    }

    DecoderType GetDecoderType() const override { return DecoderType::Musepack; }

private:
    int m_sampleRateOverride;  ///< Hz; below 1 for none
};

}  // namespace

std::unique_ptr<DecoderInterface> DecoderMPC8Factory(const DecoderParams& params)
{
    // Parameters of another kind give -1, which keeps the stream's own rate.
    const int* sampleRate = std::get_if<int>(&params);
    return std::make_unique<DecoderMPC8>(sampleRate ? *sampleRate : -1);
}

}  // namespace tny
