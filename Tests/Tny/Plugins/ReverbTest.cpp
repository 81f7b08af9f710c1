/*
 * Checks the reverb at three levels: each core by what is heard of it, each core against recorded
 * output, and the HQReverb plug-in by its glides, its ringing out and its bank loading. The
 * listening tests push a mono sound through Process in blocks of 100 frames and judge the left
 * channel, saturated to 16 bits; the network tests keep the raw 32-bit output of both channels.
 * Presets come from rooms.fxb, and a core gets its preset before Connect and Connect before its
 * first Process.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/Signal.h"
#include "host/Log.h"
#include "hq_reverb/HQReverbBank.h"
#include "hq_reverb/HQReverbDSP.h"
#include "hq_reverb/HQReverbDSPNeon.h"
#include "tny/HQReverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>

namespace
{
constexpr int kBlockFrames = 100;

/// The left channel of what the plug-in makes of a sound followed by silence.
test::Signal Reverberate(tny::DSPPlugin& plugin, test::Signal sound, double seconds)
{
    // Whole blocks only: the length is rounded down to a multiple of 100 frames. Growing appends
    // zeros, which are the silence after the sound, and a sound longer than the time asked for is
    // cut.
    sound.resize(static_cast<size_t>(seconds * tny::kOutputRate) / kBlockFrames * kBlockFrames);
    for (size_t start = 0; start < sound.size(); start += kBlockFrames)
    {
        std::array<int32_t, 2 * kBlockFrames> input{}, output{};
        // Both channels get the same sample, as i / 2 runs 0, 0, 1, 1 and so on. The block is
        // copied out here, before the result is written over it.
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = sound[start + i / 2];
        plugin.Process(input.data(), output.data(), kBlockFrames);
        for (size_t i = 0; i < kBlockFrames; ++i)
            sound[start + i] = tny::SaturateToInt16(output[2 * i]);
    }
    return sound;
}

test::Signal NoiseBurst()
{
    // The fixed seed makes every call return the same samples, between -8000 and 7999, so a test
    // can call this again to get the sound it played.
    std::mt19937 random(1);
    test::Signal noise(tny::kOutputRate / 5);
    for (int16_t& sample : noise)
        sample = static_cast<int16_t>(static_cast<int>(random() % 16000) - 8000);
    return noise;
}

/// Takes out the offset that the rounding of a fixed-point loop leaves.
double DeviationDb(test::SignalView signal)
{
    // The mean square less the squared mean is the variance, a power, hence 10 and not 20 before
    // the logarithm. Without the subtraction a steady offset would pass for a tail that stops
    // falling.
    const double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / static_cast<double>(signal.size());
    return 10 * std::log10(std::pow(test::Rms(signal), 2) - mean * mean);
}

template <class Core>
class ReverbCoreTest : public testing::Test
{
protected:
    test::Signal Play(const char* presetName, const test::Signal& sound, double seconds)
    {
        tny::HQReverbBank bank;
        tny::HQReverbPreset preset;
        EXPECT_TRUE(bank.loadBank(test::Fixture("rooms.fxb")) && bank.getPreset(presetName, preset));
        Core core;
        core.SetParameters(preset, 0.0f);
        EXPECT_TRUE(core.Connect(tny::kOutputRate, 2, 0));
        return Reverberate(core, sound, seconds);
    }
};

using Cores = testing::Types<tny::HQReverbDSP, tny::HQReverbDSPNeon>;
TYPED_TEST_SUITE(ReverbCoreTest, Cores);

TYPED_TEST(ReverbCoreTest, TheTailFallsBySixtyDecibelsInThePresetsDecayTime)
{
    for (const auto& [preset, decayTime] : {std::pair{"short", 0.8}, {"long", 2.4}})
    {
        const test::Signal tail = this->Play(preset, NoiseBurst(), 2.0);
        // A fall of 60 dB over the decay time is 30 dB over half of it. For the long preset the
        // gap is 1.2 s, so 0.35 to 0.55 s is held against 1.55 to 1.75 s, after the 0.2 s burst
        // and inside the 2 s played.
        const double gap = decayTime / 2;
        const double fall =
            DeviationDb(test::Slice(tail, 0.35, 0.55)) - DeviationDb(test::Slice(tail, 0.35 + gap, 0.55 + gap));
        EXPECT_NEAR(fall, 30, 4) << preset;
    }
}

TYPED_TEST(ReverbCoreTest, DryPassesUnchangedAndReflectionsComeAfterTheirDelay)
{
    EXPECT_EQ(test::LargestDifference(this->Play("Dry", NoiseBurst(), 0.2), NoiseBurst()), 0);

    const test::Signal echo = this->Play("Echo", {8000}, 0.1);
    // If nothing passes 100, this is the end of the echo, about 0.1 s in, so the assertion on the
    // 0.05 s delay fails and returns before the iterator is read.
    const auto first = std::find_if(echo.begin(), echo.end(), [](int16_t sample) { return std::abs(sample) > 100; });
    ASSERT_NEAR(first - echo.begin(), 0.05 * tny::kOutputRate, 1);
    EXPECT_NEAR(*first, 2 * 8000, 40);

    this->Play("Absurd", NoiseBurst(), 0.5);  // for the sanitizers
}

/// A burst of noise, and what a model of the network written from its design makes of it, from the fixtures.
class ReverbNetworkTest : public testing::Test
{
protected:
    static std::vector<int32_t> Frames(const char* name)
    {
        const std::string bytes = test::ReadFile(test::Fixture(name));
        std::vector<int32_t> samples(bytes.size() / sizeof(int32_t));
        std::memcpy(samples.data(), bytes.data(), bytes.size());
        return samples;
    }

    template <class Core>
    std::vector<int32_t> Reverberate()
    {
        tny::HQReverbBank bank;
        tny::HQReverbPreset preset;
        EXPECT_TRUE(bank.loadBank(test::Fixture("rooms.fxb")) && bank.getPreset("Measured", preset));
        Core core;
        core.SetParameters(preset, 0.0f);
        EXPECT_TRUE(core.Connect(tny::kOutputRate, 2, 0));
        std::vector<int32_t> output(m_input.size());
        for (size_t start = 0; start < m_input.size(); start += 2 * kBlockFrames)
        {
            // The last block may be short. The input holds two samples to a frame, so 250 samples
            // would make blocks of 100 and 25 frames.
            const int frames = static_cast<int>(std::min<size_t>(kBlockFrames, (m_input.size() - start) / 2));
            core.Process(&m_input[start], &output[start], frames);
        }
        return output;
    }

    const std::vector<int32_t> m_input = Frames("reverb-input.raw");
    const std::vector<int32_t> m_expected = Frames("reverb-output.raw");
};

TEST_F(ReverbNetworkTest, ThePortableCoreComputesItSampleForSample)
{
    const std::vector<int32_t> output = Reverberate<tny::HQReverbDSP>();
    ASSERT_EQ(output.size(), m_expected.size());
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ(output[i], m_expected[i]) << "frame " << i / 2 << (i % 2 ? " right" : " left");
}

TEST_F(ReverbNetworkTest, TheVectorCoreFollowsItWithinItsRounding)
{
    const std::vector<int32_t> output = Reverberate<tny::HQReverbDSPNeon>();
    ASSERT_EQ(output.size(), m_expected.size());
    // The burst ends after 50 ms; its tail is compared over the next two spans of 50 ms.
    constexpr size_t kSpan = 2 * tny::kOutputRate / 20;
    // Both channels are summed together, and the RMS error must stay under 5 % of the level, which
    // is about 26 dB below it.
    for (const size_t from : {kSpan, 2 * kSpan})
    {
        double level = 0, error = 0;
        for (size_t i = from; i < from + kSpan; ++i)
        {
            level += std::pow(m_expected[i], 2.0);
            error += std::pow(output[i] - m_expected[i], 2.0);
        }
        EXPECT_LT(std::sqrt(error), 0.05 * std::sqrt(level)) << "from frame " << from / 2;
    }
}

TEST(HQReverb, GlidesToAPresetAndRingsOnAfterItsLastInput)
{
    tny::HQReverb reverb;
    ASSERT_TRUE(reverb.LoadBank(test::Fixture("rooms.fxb")) && reverb.SetPreset("Dry", 0.0f));
    EXPECT_FALSE(reverb.Connect(tny::kOutputRate, 1, 0));
    ASSERT_TRUE(reverb.Connect(tny::kOutputRate, 2, 0));

    reverb.SetPreset("Half", 0.4f);
    // Dry leaves 10000 and Half makes it 5000, so half way through the 0.4 s glide the level is
    // 7500. By 0.5 s it must rest on 5000 exactly.
    const test::Signal heard = Reverberate(reverb, test::Signal(tny::kOutputRate, 10000), 0.5);
    EXPECT_NEAR(heard[tny::kOutputRate / 5], 7500, 50);
    EXPECT_EQ(heard.back(), 5000);

    int blocks = 0;
    // The first pass still counts as fed, the later ones do not, and each plays 0.1 s of silence.
    // The expected time is 2.884 s, so 28 or 29 blocks are accepted.
    for (bool fed = true; reverb.IsActive(fed); fed = false, ++blocks)
        Reverberate(reverb, {}, 0.1);
    EXPECT_NEAR(blocks * 0.1, 1.6 * 1.49 + 0.5, 0.11);
}

TEST(HQReverb, ADamagedBankIsNamedAndLeavesNoPresets)
{
    const test::TempDir folder;
    const std::string good = test::ReadFile(test::Fixture("rooms.fxb"));
    const auto with = [&](size_t offset, char byte) { return std::string(good).replace(offset, 1, 1, byte); };
    constexpr size_t kVersion = 15, kCount = 24, kFirstParameterCount = 156 + 27;

    for (const std::string& bytes : {good.substr(0, 20), good.substr(0, good.size() - 1), with(0, 'x'),
                                     with(kVersion, 3), with(kCount, 0x7F), with(kFirstParameterCount, 14)})
    {
        host::LogCapture log;
        tny::HQReverb reverb;
        // A good bank is loaded first, so that the refused one must also clear its presets: Dry
        // was there and has to be gone.
        ASSERT_TRUE(reverb.LoadBank(test::Fixture("rooms.fxb")));
        test::WriteFile(folder / "bad.fxb", bytes);
        EXPECT_FALSE(reverb.LoadBank(folder / "bad.fxb"));
        EXPECT_TRUE(log.Contains("bad.fxb"));
        EXPECT_FALSE(reverb.SetPreset("Dry", 0.0f));
    }
}
}  // namespace
