/*
 * Decodes single blocks of IMA and Microsoft ADPCM into interleaved 16-bit samples. Create picks
 * the codec by the format's tag and checks the channel count, the block size and the frames per
 * block, which DecodeBlock then relies on. DecodeBlock loads the state of the channels from the
 * block's header and turns the 4-bit codes of the body into samples through Channel::Decode, which
 * updates that state. The state lives only for the call, so blocks can be decoded in any order.
 */
#include "decoders/AdpcmCodec.h"

#include "tny/AudioFormat.h"
#include "tny/Log.h"

#include <array>
#include <climits>

namespace tny
{
namespace
{

class ImaAdpcmCodec final : public AdpcmCodec
{
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kHeaderBytes = 4;  ///< per channel

    explicit ImaAdpcmCodec(const WaveFormat& format) : m_channels(format.channels), m_blockAlign(format.blockAlign) {}

    // The header supplies one frame, and a body byte holds two codes: a mono block of 256 bytes
    // gives (256 - 4) * 2 + 1 = 505 frames.
    int GetFramesPerBlock() const override { return (m_blockAlign - kHeaderBytes * m_channels) * 2 / m_channels + 1; }

    void DecodeBlock(std::span<const uint8_t> block, std::vector<int16_t>& samples) const override
    {
        samples.clear();
        ByteReader reader(block);
        std::array<Channel, kMaxChannels> channels;
        for (Channel& channel : std::span(channels).first(m_channels))
        {
            channel.predictor = reader.Read<int16_t>();
            channel.stepIndex = reader.Read<uint8_t>();
            reader.Skip(1);
            // A larger index would read beyond kSteps. `samples` is still empty here, which is how
            // the caller learns of a bad header.
            if (reader.HasOverrun() || channel.stepIndex > kMaxStepIndex)
                return;
        }

        // The channels take turns in groups of bytes; only a mono block can end inside one.
        const auto body = reader.Take(reader.Remaining());
        const size_t stride = kGroupBytes * m_channels;
        // With several channels an incomplete last stride is dropped: a stereo body of 20 bytes
        // gives 20 / 8 * 4 = 8 bytes per channel.
        const size_t bytesPerChannel = m_channels == 1 ? body.size() : body.size() / stride * kGroupBytes;
        samples.resize((1 + 2 * bytesPerChannel) * m_channels);
        for (int c = 0; c < m_channels; ++c)
        {
            samples[c] = channels[c].predictor;
            for (size_t i = 0; i < bytesPerChannel; ++i)
            {
                // For channel 1 of a stereo block, i = 5 gives 1 * 8 + 1 * 4 + 1 = 13, the second
                // byte of that channel's second group.
                const uint8_t codes = body[i / kGroupBytes * stride + c * kGroupBytes + i % kGroupBytes];
                // The low four bits come first in time. Frame 0 is the header's predictor, so byte
                // i fills frames 2i + 1 and 2i + 2.
                samples[(2 * i + 1) * m_channels + c] = channels[c].Decode(codes & 0xF);
                samples[(2 * i + 2) * m_channels + c] = channels[c].Decode(codes >> 4);
            }
        }
    }

private:
    static constexpr size_t kGroupBytes = 4;
    static constexpr int kMaxStepIndex = 88;
    static constexpr int kIndexChanges[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    static constexpr int kSteps[kMaxStepIndex + 1] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

    struct Channel
    {
        // Bit 3 is the sign; the lower bits add the step, its half and its quarter to a fixed
        // eighth. Code 5 at index 0 has step 7, so the predictor rises by 0 + 7 + 1 = 8 and the
        // index by 4.
        int16_t Decode(int code)
        {
            const int step = kSteps[stepIndex];
            const int difference =
                (step >> 3) + (code & 4 ? step : 0) + (code & 2 ? step >> 1 : 0) + (code & 1 ? step >> 2 : 0);
            predictor = SaturateToInt16(code & 8 ? predictor - difference : predictor + difference);
            stepIndex = std::clamp(stepIndex + kIndexChanges[code & 7], 0, kMaxStepIndex);
            return predictor;
        }

        int16_t predictor = 0;
        int stepIndex = 0;
    };

    int m_channels;
    int m_blockAlign;
};

class MsAdpcmCodec final : public AdpcmCodec
{
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kHeaderBytes = 7;  ///< per channel

    explicit MsAdpcmCodec(const WaveFormat& format) : m_channels(format.channels), m_extension(format.msAdpcm) {}

    int GetFramesPerBlock() const override { return m_extension.framesPerBlock; }

    void DecodeBlock(std::span<const uint8_t> block, std::vector<int16_t>& samples) const override
    {
        samples.clear();
        ByteReader reader(block);
        std::array<Channel, kMaxChannels> storage;
        const auto channels = std::span(storage).first(m_channels);
        for (Channel& channel : channels)
        {
            const size_t predictor = reader.Read<uint8_t>();
            // The byte selects a pair from the format's own list, so the limit is the length of
            // that list and not a constant.
            if (predictor >= m_extension.coefficients.size())
                return;
            channel.coefficients = m_extension.coefficients[predictor];
        }
        // The header is grouped by field, not by channel: in stereo both deltas come first, then
        // both sample1 values, then both sample2 values.
        for (int Channel::*field : {&Channel::delta, &Channel::sample1, &Channel::sample2})
        {
            for (Channel& channel : channels)
                channel.*field = reader.Read<int16_t>();
        }
        if (reader.HasOverrun())
            return;

        // The two header samples are also the block's first two frames, and sample2 is the older
        // one.
        for (int Channel::*field : {&Channel::sample2, &Channel::sample1})
        {
            for (const Channel& channel : channels)
                samples.push_back(static_cast<int16_t>(channel.*field));
        }
        for (const uint8_t codes : reader.Take(reader.Remaining()))
        {
            // The high four bits come first. In mono, front and back are the same channel, which
            // thus takes both codes in turn.
            samples.push_back(channels.front().Decode(codes >> 4));
            samples.push_back(channels.back().Decode(codes & 0xF));
        }
    }

private:
    // In 1/256ths: 230 shrinks the delta, while 307 and above let it grow.
    static constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                            768, 614, 512, 409, 307, 230, 230, 230};
    static constexpr int kMinDelta = 16;
    // 768 is the largest factor in kAdaptation, so a delta within this bound can be multiplied
    // without overflowing an int.
    static constexpr int kMaxDelta = INT_MAX / 768;  ///< only a damaged block gets this far

    struct Channel
    {
        // Predicts from the last two samples, then adds the code, read as -8 to 7, times delta.
        // Code 12 at delta 16 adds -4 * 16 = -64, and the new delta is 307 * 16 >> 8 = 19.
        int16_t Decode(int code)
        {
            const int predicted = (sample1 * coefficients.first + sample2 * coefficients.second) >> 8;
            const int16_t sample = SaturateToInt16(predicted + (code < 8 ? code : code - 16) * delta);
            delta = std::clamp((kAdaptation[code] * delta) >> 8, kMinDelta, kMaxDelta);
            sample2 = sample1;
            sample1 = sample;
            return sample;
        }

        MsAdpcmExtension::Coefficients coefficients;
        int delta = 0;
        int sample1 = 0;
        int sample2 = 0;
    };

    int m_channels;
    MsAdpcmExtension m_extension;
};

// Returns null for a format that the codec cannot take. The channel limits keep DecodeBlock inside
// its fixed array and the divisions by the channel count away from zero. An empty body passes,
// since an IMA header alone still makes one frame.
template <class Codec>
std::unique_ptr<AdpcmCodec> CreateIfUsable(const WaveFormat& format)
{
    const int bodyBytes = format.blockAlign - Codec::kHeaderBytes * format.channels;
    if (format.channels < 1 || format.channels > Codec::kMaxChannels || bodyBytes < 0)
        return nullptr;
    if (bodyBytes * 2 % format.channels != 0)
        Log(kLogWarning, "Block size of adpcm is not compatible with %d channels, may cause seek issues\n",
            format.channels);
    auto codec = std::make_unique<Codec>(format);
    // The Microsoft codec takes its count straight from the format, so it can be unusable even
    // when the block size is fine.
    return codec->GetFramesPerBlock() > 0 ? std::move(codec) : nullptr;
}

}  // namespace

std::unique_ptr<AdpcmCodec> AdpcmCodec::Create(const WaveFormat& format)
{
    if (format.tag == WaveFormatTag::ImaAdpcm)
        return CreateIfUsable<ImaAdpcmCodec>(format);
    if (format.tag != WaveFormatTag::MsAdpcm)
        return nullptr;
    if (format.channels < 1 || format.channels > MsAdpcmCodec::kMaxChannels)
        Log(kLogWarning, "Only mono and stereo files are presently supported for MS-ADPCM format");
    // More than two channels, warned of above, are refused in here and give null.
    return CreateIfUsable<MsAdpcmCodec>(format);
}

}  // namespace tny
