/*
 * Works out how many bytes a player's buffers need for one block at its highest pitch, lets the
 * load options enlarge the ring, and last weighs the ring against decoding the segment whole.
 */
#include "VSSoundContext.h"

#include <algorithm>

namespace tny::vs
{
namespace
{
constexpr int64_t kBufferCount = 3;
constexpr int64_t kBytesPerSample = 2;
constexpr int64_t kLookAheadBytes = 7;

/// Several seconds. Keeps the absurd pitch of a damaged bank from taking all memory.
constexpr float kMaxBufferBytes = 1 << 20;

int64_t DivideUp(int64_t dividend, int64_t divisor)
{
    return (dividend + divisor - 1) / divisor;
}
}  // namespace

VSBufferPlan VSSoundContext::GetBufferSizes(const VSAudioSegment& segment, float highestPitch,
                                            bool mayDecodeWhole) const
{
    const int64_t blockBytes = (int64_t{blockDuration + 1} * kOutputRate / kQ14One + 1) * kBytesPerSample;
    const float wanted = static_cast<float>(blockBytes * segment.sampleRate) / kOutputRate * highestPitch;
    // A product that is negative or not a number gives 0, and the cap comes before the cast, as a
    // huge float would not fit the integer.
    int64_t bytes = static_cast<int64_t>(wanted > 0.0f ? std::min(wanted, kMaxBufferBytes) : 0.0f) + kLookAheadBytes;
    bytes += bytes % kBytesPerSample;
    int64_t count = kBufferCount;

    const int64_t hintedTotal = int64_t{options.minimumBufferCount} * options.minimumBufferBytes;
    if (options.minimumBufferCount > 0 && count * bytes <= hintedTotal)
    {
        // The hinted total is spread over buffers no smaller than needed: a hint of 10 times 1000
        // bytes with 1936 needed gives 6 - 1 = 5 buffers of 2000.
        count = bytes < options.minimumBufferBytes ? options.minimumBufferCount : DivideUp(hintedTotal, bytes) - 1;
        bytes = DivideUp(hintedTotal, count);
    }

    using Loading = VSAudioSegment::Loading;
    // Streaming from memory also keeps the encoded bytes, so they count towards its cost.
    const int64_t streamingBytes = count * bytes + (segment.loading == Loading::StreamFromMemory ? segment.size : 0);
    const bool wholeIsCheaper = segment.samples > 0 && streamingBytes >= segment.samples * kBytesPerSample;
    return {mayDecodeWhole && wholeIsCheaper ? Loading::DecodeWhole : segment.loading, count,
            DivideUp(bytes, kBytesPerSample)};
}
}  // namespace tny::vs
