/*
 * Reads segments out of one shared stream as 16-bit PCM, from plain PCM, ADPCM or Musepack. Create
 * picks the reader by format, and Read then takes the segment and frame with each call, so callers
 * may jump between segments. PCM goes straight to the stream, while the other two keep decoded
 * blocks or open decoders, keyed by the segment's address. The segments must therefore stay where
 * they are in memory, and the stream must outlive the reader.
 */
#include "music/TnyNativeSubDecoder.h"

#include "decoders/AdpcmCodec.h"
#include "io/StreamNativeSegment.h"
#include "tny/DecoderInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <array>
#include <map>

namespace tny
{
namespace
{

/// Reads up to `bytes` from `offset` within the segment, and returns how many.
int ReadSegmentBytes(StreamCursorInterface& stream, const Segment& segment, int64_t offset, int bytes, void* out)
{
    // The offset is checked against the size in 64 bits first, so the casts to int lose nothing.
    if (offset >= segment.size || stream.Seek(segment.offset + static_cast<int>(offset), SeekOrigin::Start) != 0)
        return 0;
    return stream.Read(out, std::min(bytes, segment.size - static_cast<int>(offset)));
}

class TnyNativeSubDecoderPCM final : public TnyNativeSubDecoder
{
public:
    TnyNativeSubDecoderPCM(StreamCursorInterface& stream, int frameBytes) : m_stream(stream), m_frameBytes(frameBytes)
    {
    }

    int Read(const Segment& segment, int frame, int count, int16_t* out) override
    {
        // The division drops a frame that was only partly read.
        return ReadSegmentBytes(m_stream, segment, int64_t{frame} * m_frameBytes, count * m_frameBytes, out) /
               m_frameBytes;
    }

private:
    StreamCursorInterface& m_stream;
    int m_frameBytes;
};

/// Both kinds of ADPCM.
class TnyNativeSubDecoderADPCM final : public TnyNativeSubDecoder
{
public:
    TnyNativeSubDecoderADPCM(StreamCursorInterface& stream, const WaveFormat& format, std::unique_ptr<AdpcmCodec> codec)
        : m_stream(stream), m_codec(std::move(codec)), m_channels(format.channels), m_readBuffer(format.blockAlign)
    {
    }

    int Read(const Segment& segment, int frame, int count, int16_t* out) override
    {
        const int framesPerBlock = m_codec->GetFramesPerBlock();
        const std::vector<int16_t>& samples = GetBlock(segment, frame / framesPerBlock);
        const int first = frame % framesPerBlock;
        // Stops at the block's end, so the caller has to ask again for the rest. With 505 frames
        // per block, frame 1200 is number 190 of block 2, and at most 315 frames come back. A
        // short block may leave none.
        const int frames = std::min(count, static_cast<int>(samples.size()) / m_channels - first);
        if (frames < 1)
            return 0;
        std::copy_n(samples.begin() + first * m_channels, frames * m_channels, out);
        return frames;
    }

private:
    struct Block
    {
        const Segment* segment = nullptr;
        int index = 0;
        std::vector<int16_t> samples;
    };

    // The reference holds until the next call, which may decode into the same entry.
    const std::vector<int16_t>& GetBlock(const Segment& segment, int index)
    {
        auto block = std::ranges::find_if(m_blocks, [&](const Block& b) { return b.segment == &segment; });
        // No entry belongs to this segment, so the one used longest ago is given up.
        if (block == m_blocks.end())
            --block;
        // Moves the entry to the front and the newer ones back by one, so that the last stays the
        // oldest.
        std::rotate(m_blocks.begin(), block, block + 1);

        Block& newest = m_blocks.front();
        if (newest.segment != &segment || newest.index != index)
        {
            const int size = static_cast<int>(m_readBuffer.size());
            const int read = ReadSegmentBytes(m_stream, segment, int64_t{index} * size, size, m_readBuffer.data());
            // The last block of a segment may be cut short, so only the bytes read are decoded.
            m_codec->DecodeBlock(std::span(m_readBuffer).first(read), newest.samples);
            newest.segment = &segment;
            newest.index = index;
        }
        return newest.samples;
    }

    StreamCursorInterface& m_stream;
    std::unique_ptr<AdpcmCodec> m_codec;
    int m_channels;
    std::vector<uint8_t> m_readBuffer;
    std::array<Block, 3> m_blocks;  ///< of the segments read last, one for each voice; newest first
};

/// Each segment is a Musepack stream of its own.
class TnyNativeSubDecoderMPC final : public TnyNativeSubDecoder
{
public:
    TnyNativeSubDecoderMPC(StreamCursorInterface& stream, int channels) : m_stream(stream), m_channels(channels) {}

    int Read(const Segment& segment, int frame, int count, int16_t* out) override
    {
        SegmentDecoder& decoder = m_segments[&segment];
        // Opened on first use and kept, so going back to a segment needs only a seek.
        if (!decoder.cursor)
            decoder = CreateSegmentDecoder(segment);
        // The caller sizes `out` for the container's channels; a stream with more of them would
        // write past it.
        if (!decoder.cursor || decoder.cursor->GetFormat().channels != m_channels)
            return 0;
        // Reading on from where the last call stopped needs no seek.
        if (decoder.position != frame && decoder.cursor->Seek(frame) != 0)
        {
            Log(kLogNotice, "Tzq mpc subdecoder seek failed : position is outside stream");
            return 0;
        }
        const int frameBytes = decoder.cursor->GetFormat().BytesPerFrame();
        const int frames = decoder.cursor->Decode(out, count * frameBytes) / frameBytes;
        decoder.position = frame + frames;
        return frames;
    }

private:
    struct SegmentDecoder
    {
        // Declared before the cursor made from it, so that it is destroyed after the cursor.
        std::unique_ptr<StreamCursorInterface> stream;
        std::unique_ptr<DecoderCursorInterface> cursor;
        int position = 0;  ///< frames
    };

    SegmentDecoder CreateSegmentDecoder(const Segment& segment)
    {
        SegmentDecoder decoder;
        decoder.stream = StreamNativeSegment(m_stream, segment.offset, segment.size).CreateNewCursor();
        if (decoder.stream)
            decoder.cursor = m_decoder->CreateNewCursor(*decoder.stream);
        return decoder;
    }

    StreamCursorInterface& m_stream;
    int m_channels;
    std::unique_ptr<DecoderInterface> m_decoder = DecoderMPC8Factory();
    std::map<const Segment*, SegmentDecoder> m_segments;
};

}  // namespace

std::unique_ptr<TnyNativeSubDecoder> TnyNativeSubDecoder::Create(const WaveFormat& format,
                                                                 StreamCursorInterface& stream)
{
    // Only 16-bit PCM is read directly: two channels need a block of 4 bytes.
    if (format.tag == WaveFormatTag::Pcm && format.blockAlign == format.channels * int{sizeof(int16_t)})
        return std::make_unique<TnyNativeSubDecoderPCM>(stream, format.blockAlign);
    if (format.tag == WaveFormatTag::Musepack)
        return std::make_unique<TnyNativeSubDecoderMPC>(stream, format.channels);
    if (auto codec = AdpcmCodec::Create(format))
        return std::make_unique<TnyNativeSubDecoderADPCM>(stream, format, std::move(codec));
    return nullptr;
}

}  // namespace tny
