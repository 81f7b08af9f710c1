/*
 * Turns a bit stream of ADPCM codes into 16-bit samples. The size of the codes is read once, then
 * the channels take turns reading from the same stream, each with its own running sample and step
 * index. Both are reset from the stream at the start of a block, and in between every code depends
 * on the one before it, so nothing can be skipped or read out of order.
 */
#include "swfplayer/media/Adpcm.h"

#include "swfplayer/core/io/Stream.h"

#include <algorithm>
#include <array>

namespace swfplayer
{

namespace
{

constexpr int kBlockLength = 4096;  ///< samples per channel
// Subtracted from the code size to pick a row of kStepIndexChanges.
constexpr int kMinCodeBits = 2;

constexpr std::array<int, 89> kSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

/// By the size of the codes and a code's magnitude.
constexpr int kStepIndexChanges[4][16] = {
    {-1, 2},
    {-1, -1, 2, 4},
    {-1, -1, -1, -1, 2, 4, 6, 8},
    {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16},
};

class Channel
{
public:
    int16_t startBlock(Stream& in)
    {
        m_sample = in.readSInt(16);
        m_stepIndex = static_cast<int>(in.readUInt(6));
        return static_cast<int16_t>(m_sample);
    }

    // The sign bit comes first, then codeBits - 1 bits of magnitude.
    int16_t decode(Stream& in, int codeBits)
    {
        const bool isNegative = in.readBool();
        const auto magnitude = static_cast<int>(in.readUInt(codeBits - 1));
        // With 4-bit codes, magnitude 3 and step 7 this is (7 * 7) >> 3 = 6.
        const int delta = ((2 * magnitude + 1) * kSteps[m_stepIndex]) >> (codeBits - 1);
        m_sample = std::clamp(m_sample + (isNegative ? -delta : delta), INT16_MIN, INT16_MAX);
        // Small magnitudes shrink the next step and large ones grow it. The clamp keeps the index
        // inside kSteps.
        m_stepIndex =
            std::clamp(m_stepIndex + kStepIndexChanges[codeBits - kMinCodeBits][magnitude], 0, int(kSteps.size()) - 1);
        return static_cast<int16_t>(m_sample);
    }

private:
    int m_sample = 0;
    int m_stepIndex = 0;
};

}  // namespace

std::vector<int16_t> decodeAdpcm(Stream& in, int samplesPerChannel, int channelCount)
{
    const int codeBits = static_cast<int>(in.readUInt(2)) + kMinCodeBits;
    std::vector<Channel> channels(channelCount);
    std::vector<int16_t> samples;
    for (int index = 0; index < samplesPerChannel; ++index)
    {
        // The first sample of a block is stored whole, not as a code.
        for (Channel& channel : channels)
            samples.push_back(index % kBlockLength == 0 ? channel.startBlock(in) : channel.decode(in, codeBits));
        if (in.hasFailed() || in.getPosition() > in.getTagEndPosition())
        {
            // The last round may hold bits from beyond the end. Dropping it for all channels keeps
            // the interleaving whole.
            samples.resize(samples.size() - channels.size());
            break;
        }
    }
    return samples;
}

}  // namespace swfplayer
