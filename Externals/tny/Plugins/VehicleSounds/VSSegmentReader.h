#pragma once

#include "VSSegmentCursor.h"
#include "VSSoundContext.h"
#include "tny/DecoderInterface.h"
#include "tny/Mutex.h"

#include <atomic>

namespace tny::vs
{
/// The decoded samples of one segment: all of them, or a ring that the loader thread keeps ahead of the audio thread.
/// A segment that cannot be decoded is logged, and has no samples.
class VSSegmentReader
{
public:
    struct Samples
    {
        const int16_t* data = nullptr;  ///< as many as asked for, with zeroes beyond `count`; valid until the next peek
        int32_t count = 0;
        int32_t fraction = 0;  ///< Q14 position within the first
    };

    VSSegmentReader(const VSSoundRecord& record, const VSBufferPlan& plan, VSBankStream& bank);

    int32_t SampleRate() const { return m_segment.sampleRate; }

    /// Fewer than `count` at the end of the segment, or when the loader has fallen behind.
    Samples Peek(int32_t count) const;

    /// Moves on by a Q14 number of samples. At the end of a segment that does not loop it rewinds and answers false.
    bool Advance(int64_t distance);

    void Rewind();
    void LoadFrom(const VSSegmentReader& other);

    /// Decodes into the buffers that have been played. The only call made on the loader thread.
    void Refill();

private:
    /// The loader owns a buffer until it sets `ready`, the audio thread until it clears it.
    struct VSInterpolationBuffer
    {
        std::vector<int16_t> samples;
        int32_t valid = 0;
        bool isLast = false;  ///< holds the end of a segment that does not loop
        std::atomic<bool> ready = false;
    };

    bool OpenDecoder();
    void CloseDecoder();
    bool DecodeSegment();
    void Fill(VSInterpolationBuffer& buffer);
    size_t Next(size_t index) const { return (index + 1) % m_buffers.size(); }

    VSBankStream& m_bank;
    std::string m_name;
    VSAudioSegment m_segment;
    VSStreamBuffer m_encoded;  ///< null when reading the file
    bool m_loop = false;
    bool m_streams = false;
    std::vector<VSInterpolationBuffer> m_buffers;
    size_t m_readIndex = 0;
    int64_t m_position = 0;  ///< Q14 samples into the buffer being read

    Mutex m_decoderMutex;  ///< guards all below, and changes of the segment
    std::unique_ptr<VSSegmentCursor> m_stream;
    std::unique_ptr<DecoderInterface> m_decoder;
    std::unique_ptr<DecoderCursorInterface> m_cursor;
    size_t m_writeIndex = 0;
    uint32_t m_decodedSamples = 0;  ///< in this pass through the segment
};
}  // namespace tny::vs
