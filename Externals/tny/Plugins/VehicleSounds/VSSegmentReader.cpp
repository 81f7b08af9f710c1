/*
 * Holds a segment's decoded samples, either whole or in a ring of buffers of which some are
 * decoded while others play. Peek copies samples out without moving, Advance moves on and hands
 * played buffers back, and Refill decodes into them. Each buffer passes between the threads by its
 * `ready` flag, so peeking and advancing take no lock; the decoder is guarded by the mutex, which
 * Rewind and LoadFrom take too. When the ring is dry, Peek answers short, and Advance does not
 * count that as the end.
 */
#include "VSSegmentReader.h"

#include "VSBankStream.h"
#include "tny/Log.h"

#include <algorithm>

namespace tny::vs
{
namespace
{
constexpr int kBytesPerSample = sizeof(int16_t);
constexpr int kBitsPerSample = 16;

/// Minutes of sound; a longer count comes from a damaged file.
constexpr uint32_t kMaxWholeSamples = 1 << 24;

std::unique_ptr<DecoderInterface> GetDecoder(const VSAudioSegment& segment)
{
    using Codec = VSAudioSegment::Codec;
    switch (segment.codec)
    {
    case Codec::Raw: return DecoderRawFactory(AudioFormat{1, segment.sampleRate, kBitsPerSample, segment.samples});
    case Codec::Wav:
    case Codec::ImaAdpcm:
    case Codec::MsAdpcm: return DecoderMSWavFactory();
    case Codec::Musepack: return DecoderMPC8Factory();
    case Codec::Vorbis: return DecoderStbVorbisFactory();
    case Codec::Native: return DecoderNativeFactory();
    }
    return nullptr;
}
}  // namespace

// m_buffers takes its size from m_streams, so m_streams has to stay declared before it.
VSSegmentReader::VSSegmentReader(const VSSoundRecord& record, const VSBufferPlan& plan, VSBankStream& bank)
    : m_bank(bank), m_name(record.name), m_segment(record.segment), m_loop(record.loop),
      m_streams(plan.loading != VSAudioSegment::Loading::DecodeWhole), m_buffers(m_streams ? plan.count : 1)
{
    if (!m_streams)
    {
        if (!OpenDecoder() || !DecodeSegment())
            Log(kLogError, "Could not decode segment associated with sound labeled %s !\n", m_name.c_str());
        // Without a cursor Refill has nothing to do, and the samples stay as decoded.
        CloseDecoder();
        return;
    }

    for (VSInterpolationBuffer& buffer : m_buffers)
        buffer.samples.resize(plan.samples);
    if (plan.loading == VSAudioSegment::Loading::StreamFromMemory)
        m_encoded = VSSegmentCursor::LoadBuffer(bank, m_segment);
    OpenDecoder();
    Refill();
}

VSSegmentReader::Samples VSSegmentReader::Peek(int32_t count) const
{
    thread_local std::vector<int16_t> gathered;
    gathered.assign(count, 0);

    int32_t done = 0;
    auto first = static_cast<int32_t>(m_position >> kQ14Shift);
    // Only the first buffer is entered part-way. A looping whole segment is its own next buffer,
    // so it is gathered as often as needed; a ring is gone round once at most.
    for (size_t index = m_readIndex; done < count && m_buffers[index].ready; first = 0)
    {
        const VSInterpolationBuffer& buffer = m_buffers[index];
        const int32_t taken = std::min(count - done, buffer.valid - first);
        std::copy_n(buffer.samples.begin() + first, taken, gathered.begin() + done);
        done += taken;
        index = Next(index);
        if (buffer.isLast || (m_streams && index == m_readIndex))
            break;
    }
    return {gathered.data(), done, static_cast<int32_t>(m_position & kQ14FractionMask)};
}

bool VSSegmentReader::Advance(int64_t distance)
{
    m_position += distance;
    while (m_buffers[m_readIndex].ready)
    {
        VSInterpolationBuffer& buffer = m_buffers[m_readIndex];
        const int64_t length = int64_t{buffer.valid} << kQ14Shift;
        if (m_position < length)
            return true;

        // Read before `ready` is cleared, for from then on the loader may overwrite the buffer.
        const bool ended = buffer.isLast;
        // With 1000 samples in the buffer, a position of 1001.5 becomes 1.5 in the next.
        m_position = ended ? 0 : m_position - length;
        buffer.ready = !m_streams;
        m_readIndex = Next(m_readIndex);
        if (ended)
            return false;
    }
    // The ring has run dry: the whole samples missed are dropped, and play goes on from the start
    // of the next buffer to be filled.
    m_position &= kQ14FractionMask;
    return true;
}

void VSSegmentReader::Rewind()
{
    m_readIndex = 0;
    m_position = 0;
    if (!m_streams)
        return;

    // Keeps the loader from filling while the ring is emptied. Peek then finds no samples until
    // the next Refill.
    const ScopedLock lock(m_decoderMutex);
    for (VSInterpolationBuffer& buffer : m_buffers)
        buffer.ready = false;
    m_writeIndex = 0;
    m_decodedSamples = 0;
    if (m_cursor)
        m_cursor->Reset();
}

// Only the source changes: the loop flag and the ring stay, and buffers already decoded hold the
// former segment until they are played or Rewind clears them. The encoded bytes are shared, not
// copied.
void VSSegmentReader::LoadFrom(const VSSegmentReader& other)
{
    const ScopedLock lock(m_decoderMutex);
    CloseDecoder();
    m_name = other.m_name;
    m_segment = other.m_segment;
    m_encoded = other.m_encoded;
    OpenDecoder();
}

void VSSegmentReader::Refill()
{
    const ScopedLock lock(m_decoderMutex);
    // One round at most, so that buffers released meanwhile cannot hold the loader here.
    for (size_t filled = 0; m_cursor && filled < m_buffers.size() && !m_buffers[m_writeIndex].ready; ++filled)
    {
        Fill(m_buffers[m_writeIndex]);
        m_writeIndex = Next(m_writeIndex);
    }
}

bool VSSegmentReader::OpenDecoder()
{
    m_decoder = GetDecoder(m_segment);
    if (!m_decoder)
    {
        Log(kLogError, "No decoder available to decode sound %s\n", m_name.c_str());
        return false;
    }

    m_stream = std::make_unique<VSSegmentCursor>(m_bank, m_segment, m_encoded);
    m_cursor = m_decoder->CreateNewCursor(*m_stream);
    if (m_cursor->GetFormat().channels != 1 || m_cursor->GetFormat().bitsPerSample != kBitsPerSample)
    {
        Log(kLogError, "No decoder cursor available to decode sound %s\n", m_name.c_str());
        CloseDecoder();
        return false;
    }
    m_cursor->SetLoop(m_streams);
    return true;
}

void VSSegmentReader::CloseDecoder()
{
    // The cursor goes first and the stream last, since the cursor was made to read from it.
    m_cursor.reset();
    m_decoder.reset();
    m_stream.reset();
}

bool VSSegmentReader::DecodeSegment()
{
    const uint32_t samples = m_cursor->GetFormat().frameCount;
    if (samples == 0 || samples > kMaxWholeSamples)
    {
        Log(kLogError, "Could not decode segment %s to ram\n", m_name.c_str());
        return false;
    }

    VSInterpolationBuffer& whole = m_buffers.front();
    whole.samples.resize(samples);
    whole.valid = m_cursor->Decode(whole.samples.data(), static_cast<int>(samples) * kBytesPerSample) / kBytesPerSample;
    whole.isLast = !m_loop;
    whole.ready = whole.valid > 0;
    if (!whole.ready)
        Log(kLogError, "Could not correctly decode segment %s to ram\n", m_name.c_str());
    return whole.ready;
}

void VSSegmentReader::Fill(VSInterpolationBuffer& buffer)
{
    // The decoder always loops, so that a one-shot's next playing is ready as soon as this one ends.
    const bool hasEnd = !m_loop && m_segment.samples > 0 && m_segment.codec != VSAudioSegment::Codec::Native;
    // A one-shot of 2500 samples in buffers of 1000 fills 1000, 1000 and 500, the third being the
    // last. One of 2000 ends with its second buffer, as `left` then equals the buffer's size, so
    // no empty buffer follows.
    const size_t left = hasEnd ? m_segment.samples - m_decodedSamples : SIZE_MAX;
    const auto wanted = static_cast<int>(std::min(buffer.samples.size(), left));

    buffer.valid = m_cursor->Decode(buffer.samples.data(), wanted * kBytesPerSample) / kBytesPerSample;
    buffer.isLast = buffer.valid == 0 || left <= buffer.samples.size();
    m_decodedSamples = buffer.isLast ? 0 : m_decodedSamples + buffer.valid;
    if (buffer.isLast)
        m_cursor->Reset();
    // Set last, as this hands the buffer to the audio thread.
    buffer.ready = true;
}
}  // namespace tny::vs
