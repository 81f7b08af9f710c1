/*
 * Plays PCM and ADPCM from WAV files. DecoderMSWav parses the header for its first cursor, keeps
 * it for later ones, and picks a subclass by the format, or an UnreadableCursor if none fits. The
 * base cursor owns the position, the looping and the end of the data; a subclass fills m_format
 * and supplies ReadFrames and MoveTo. Both subclasses finish their constructor with Seek(0), since
 * ReadFrames continues from wherever MoveTo left the stream.
 */
#include "decoders/AdpcmCodec.h"
#include "decoders/UnreadableCursor.h"
#include "decoders/WavHeader.h"
#include "tny/DecoderInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <cstring>

namespace tny
{
namespace
{

/// Position, looping and the end of a WAV file; the subclasses know the encodings.
class DecoderMSWavCursor : public DecoderCursorInterface
{
public:
    using DecoderCursorInterface::DecoderCursorInterface;

    // Writes whole frames only, so a rest of `bytes` smaller than a frame stays unused. HasData
    // rewinds a loop, so one call can run across the loop point.
    int Decode(void* buffer, int bytes) final
    {
        const int frameBytes = m_format.BytesPerFrame();
        int done = 0;
        while (HasData() && bytes - done >= frameBytes)
        {
            // Stopping at frameCount also keeps out padding that a last ADPCM block may decode to.
            const auto wanted = std::min<uint32_t>((bytes - done) / frameBytes, m_format.frameCount - m_position);
            const int frames = ReadFrames(static_cast<uint8_t*>(buffer) + done, static_cast<int>(wanted));
            if (frames == 0)
                EndEarly();
            m_position += frames;
            done += frames * frameBytes;
        }
        return done;
    }

    bool HasData() final
    {
        if (m_loop && !m_ended && m_position >= m_format.frameCount)
            Seek(0);
        return !m_ended && m_position < m_format.frameCount;
    }

    int Seek(uint32_t frame) final
    {
        m_position = ClampSeek(frame);
        // A failed move ends the cursor, loop or not, until a later Seek succeeds.
        m_ended = !MoveTo(m_position);
        return m_ended ? -1 : 0;
    }

protected:
    /// Returns how many frames it wrote; none when the data has run out or is damaged.
    virtual int ReadFrames(uint8_t* out, int frames) = 0;
    // Makes `frame` the next one that ReadFrames delivers; false when the stream cannot be moved
    // there.
    virtual bool MoveTo(uint32_t frame) = 0;

private:
    void EndEarly()
    {
        Log(kLogNotice, "Reached end of file but still waiting for samples, missing : %d\n",
            static_cast<int>(m_format.frameCount - m_position));
        // A loop goes on with what there is, if there is anything.
        m_ended = m_position == 0;
        // At this position HasData either rewinds the loop or reports the end.
        m_position = m_format.frameCount;
    }

    uint32_t m_position = 0;  ///< frames
    bool m_ended = false;
};

class TnyMSWavSubDecoderPCM final : public DecoderMSWavCursor
{
public:
    // A block must be exactly one frame of whole bytes, such as 4 for 16-bit stereo. A positive
    // blockAlign also keeps the divisions by m_frameBytes valid.
    static bool CanDecode(const WaveFormat& format)
    {
        return format.tag == WaveFormatTag::Pcm && format.blockAlign > 0 &&
               format.blockAlign == format.channels * (format.bitsPerSample / 8);
    }

    TnyMSWavSubDecoderPCM(StreamCursorInterface& stream, const WavHeader& header)
        : DecoderMSWavCursor(stream), m_chunks(header.dataChunks), m_frameBytes(header.format.blockAlign)
    {
        m_format = {header.format.channels, header.format.sampleRate, header.format.bitsPerSample, 0};
        // Counted per chunk, as Enter does: at 4 bytes a frame, a chunk of 10 bytes adds 2 frames
        // and its last 2 bytes are ignored.
        for (const WavHeader::DataChunk& chunk : m_chunks)
            m_format.frameCount += chunk.size / m_frameBytes;
        Seek(0);
    }

private:
    int ReadFrames(uint8_t* out, int frames) override
    {
        // Reads at most to the end of the current chunk; Decode calls again, and this line then
        // moves on to the next chunk.
        if (m_framesLeftInChunk == 0 && !Enter(m_chunk + 1, 0))
            return 0;
        const int read = m_stream.Read(out, std::min(frames, m_framesLeftInChunk) * m_frameBytes) / m_frameBytes;
        m_framesLeftInChunk -= read;
        return read;
    }

    bool MoveTo(uint32_t frame) override { return Enter(0, frame); }

    /// Goes to the frame that lies `frame` frames after the start of `chunk`, in whichever chunk that is.
    bool Enter(size_t chunk, uint32_t frame)
    {
        m_framesLeftInChunk = 0;
        for (m_chunk = chunk; m_chunk < m_chunks.size(); ++m_chunk)
        {
            const uint32_t frames = m_chunks[m_chunk].size / m_frameBytes;
            // With chunks of 100 and 50 frames, frame 120 passes the first, which takes off 100,
            // and enters the second at frame 20. A chunk without a whole frame is passed over.
            if (frame < frames)
            {
                m_framesLeftInChunk = static_cast<int>(frames - frame);
                const int offset = m_chunks[m_chunk].offset + static_cast<int>(frame) * m_frameBytes;
                return m_stream.Seek(offset, SeekOrigin::Start) == 0;
            }
            frame -= frames;
        }
        // A position after the last chunk, as in a seek to the very end, is no failure: no frames
        // are left, and ReadFrames returns 0.
        return true;
    }

    // A view into the header that DecoderMSWav keeps, so the decoder must outlive its cursors.
    std::span<const WavHeader::DataChunk> m_chunks;
    int m_frameBytes;
    size_t m_chunk = 0;
    int m_framesLeftInChunk = 0;
};

/// Both kinds of ADPCM, from the first data chunk.
class TnyMSWavSubDecoderADPCM final : public DecoderMSWavCursor
{
public:
    TnyMSWavSubDecoderADPCM(StreamCursorInterface& stream, const WavHeader& header, std::unique_ptr<AdpcmCodec> codec)
        : DecoderMSWavCursor(stream), m_codec(std::move(codec)), m_data(header.dataChunks.front()),
          m_block(header.format.blockAlign)
    {
        // The codecs put out 16 bits whatever the header says. The length is the header's own
        // count, as the size of compressed data does not give it directly.
        m_format = {header.format.channels, header.format.sampleRate, 16, header.factFrameCount};
        // This reaches MoveTo, which uses m_format.channels and the codec, so both must be set by
        // now.
        Seek(0);
    }

private:
    int ReadFrames(uint8_t* out, int frames) override
    {
        // At most the rest of one block is handed out per call. A block that decodes to nothing
        // makes this return 0, which Decode takes as an early end.
        if (m_samplesHandedOut == m_samples.size())
            DecodeNextBlock();
        const size_t count = std::min<size_t>(frames * m_format.channels, m_samples.size() - m_samplesHandedOut);
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (count > 0)
            std::memcpy(out, m_samples.data() + m_samplesHandedOut, count * sizeof(int16_t));
        m_samplesHandedOut += count;
        return static_cast<int>(count) / m_format.channels;
    }

    // Decodes the block that holds the frame and skips what precedes it: with 505 frames per
    // block, frame 1200 is frame 190 of block 2. Past the data, nothing is read and no samples
    // remain.
    bool MoveTo(uint32_t frame) override
    {
        const uint32_t framesPerBlock = m_codec->GetFramesPerBlock();
        m_bytesRead = static_cast<int>(std::min<uint64_t>(frame / framesPerBlock * m_block.size(), m_data.size));
        if (m_stream.Seek(m_data.offset + m_bytesRead, SeekOrigin::Start) != 0)
            return false;
        DecodeNextBlock();
        m_samplesHandedOut = std::min<size_t>(frame % framesPerBlock * m_format.channels, m_samples.size());
        return true;
    }

    void DecodeNextBlock()
    {
        // Never reads beyond the data chunk, so the last block may be short; only the bytes that
        // were read are decoded.
        const int read = m_stream.Read(m_block.data(), std::min<int>(m_block.size(), m_data.size - m_bytesRead));
        m_bytesRead += read;
        m_codec->DecodeBlock(std::span(m_block).first(read), m_samples);
        m_samplesHandedOut = 0;
    }

    std::unique_ptr<AdpcmCodec> m_codec;
    WavHeader::DataChunk m_data;
    int m_bytesRead = 0;
    std::vector<uint8_t> m_block;
    std::vector<int16_t> m_samples;
    size_t m_samplesHandedOut = 0;
};

class DecoderMSWav final : public DecoderInterface
{
public:
    std::unique_ptr<DecoderCursorInterface> CreateNewCursor(StreamCursorInterface& stream) override
    {
        // Parsed once and reused, so the streams passed to one decoder must hold the same file. A
        // failed parse is tried again with the next cursor.
        if (!m_header)
            m_header = WavHeader::ParseFile(stream);
        if (m_header && m_header->isWave)
        {
            if (TnyMSWavSubDecoderPCM::CanDecode(m_header->format))
                return std::make_unique<TnyMSWavSubDecoderPCM>(stream, *m_header);
            if (auto codec = AdpcmCodec::Create(m_header->format))
                return std::make_unique<TnyMSWavSubDecoderADPCM>(stream, *m_header, std::move(codec));
        }
        if (m_header)
            LogAssertion("Could not initialize MSWav subdecoder");
        return std::make_unique<UnreadableCursor>(stream);
    }

    DecoderType GetDecoderType() const override { return DecoderType::Wav; }

private:
    std::optional<WavHeader> m_header;
};

}  // namespace

std::unique_ptr<DecoderInterface> DecoderMSWavFactory(const DecoderParams&)
{
    return std::make_unique<DecoderMSWav>();
}

}  // namespace tny
