/*
 * Runs DriverRemoteIO against a fake audio device, so that the tests decide when a block is
 * rendered and when time passes. Open builds the driver around the device and comes first in each
 * test, Play queues samples on one voice, Pull calls the render callback for blocks of 512 frames,
 * and Wait passes time through Update. Pulling blocks passes no update time, and waiting pulls no
 * blocks. Many expectations are exact sample values that follow from the block size and the ramp
 * lengths.
 */
#include "Tny/Support/Signal.h"
#include "driver/DriverRemoteIO.h"
#include "host/Log.h"

#include <gmock/gmock.h>

namespace test
{
namespace
{

using testing::Each;

struct FakeDevice : tny::AudioDevice
{
    Status InitializeSession(InterruptionListener listener) override
    {
        interrupt = std::move(listener);
        return kOk;
    }

    Status CreateUnit(RenderCallback callback) override
    {
        render = std::move(callback);
        return kOk;
    }

    Status StartUnit() override
    {
        ++starts;
        // Counts down before it compares, so 2 failures give 1, 0 and -1: two starts fail, and the
        // third and later ones succeed.
        running = --failuresLeft < 0;
        return running ? kOk : -50;
    }

    Status StopUnit() override
    {
        running = false;
        return kOk;
    }

    Status DisposeUnit() override { return kOk; }
    int GetSampleRate() override { return rate; }
    float GetBufferDuration() override { return 512.0f / rate; }

    int rate = tny::kOutputRate;
    int failuresLeft = 0;
    int starts = 0;
    bool running = false;
    InterruptionListener interrupt;
    RenderCallback render;
};

class Driver : public testing::Test
{
protected:
    void Open(int rate = tny::kOutputRate, int failures = 0)
    {
        // The voice came from the old driver, so it has to go before that driver is replaced
        // below.
        m_voice.reset();
        auto device = std::make_unique<FakeDevice>();
        m_device = device.get();
        m_device->rate = rate;
        m_device->failuresLeft = failures;
        m_driver = std::make_unique<tny::DriverRemoteIO>(std::move(device));
    }

    /// Queues the samples in three parts.
    void Play(Signal samples, int channels, int rate = tny::kOutputRate)
    {
        // Kept in a member so that the memory handed to QueueBuffer outlives this call.
        m_samples = std::move(samples);
        m_voice = m_driver->CreateDriverSource();
        m_voice->SetFormat({channels, rate, 16, 0}, {});
        m_voice->SetOutputBus("master");
        // In bytes and rounded down: 2 * 1836 samples give parts of 2448 bytes, or 612 stereo
        // frames. A length that three does not divide loses its tail.
        const size_t third = m_samples.size() * sizeof(int16_t) / 3;
        for (size_t part = 0; part < 3; ++part)
            m_voice->QueueBuffer({reinterpret_cast<const uint8_t*>(m_samples.data()) + part * third, third});
        m_voice->Play();
    }

    StereoSignal Pull(int blocks = 1)
    {
        StereoSignal mix;
        // Filled with ones, so that a callback that leaves the first block untouched cannot pass
        // for silence.
        for (Signal block(2 * 512, 1); blocks-- > 0;)
        {
            m_device->render(block);
            mix.Append(StereoSignal::FromInterleaved(block));
        }
        return mix;
    }

    void Wait(int tenths)
    {
        // Slightly more than a tenth, so that rounding cannot leave ten updates short of a full
        // second.
        while (tenths-- > 0)
            m_driver->Update(0.1001f);
    }

    // Members are destroyed from the last to the first: the voice goes before its samples and the
    // driver, and the log captures until the end.
    host::LogCapture m_log;
    // Owned by the driver, and valid only until the next Open.
    FakeDevice* m_device = nullptr;
    std::unique_ptr<tny::DriverInterface> m_driver;
    Signal m_samples;
    std::unique_ptr<tny::DriverSourceInterface> m_voice;
};

TEST_F(Driver, GainsRampInWholeStepsAndTheLastFramesFadeOut)
{
    Open();
    Play(Signal(2 * 1836, 16384), 2);
    EXPECT_THAT(Pull().left, Each(16384));
    m_voice->Pause();
    m_voice->Play();
    const Signal mix = Pull(3).left;
    // At a level of 16384 the output equals the gain. A ramp takes 132 steps of 124, reaching
    // 16368, and the next block adds the missing 16 in steps of 1. Of 1836 frames 512 are gone, so
    // the sound ends at 1324 and its fade starts 132 frames earlier, at 1192.
    const std::pair<int, int> gains[] = {{0, 124},      {131, 16368},  {511, 16368}, {512, 16369}, {527, 16384},
                                         {1191, 16384}, {1192, 16260}, {1323, 16},   {1324, 0}};
    for (const auto& [frame, gain] : gains)
        EXPECT_EQ(mix[frame], gain) << frame;
    EXPECT_EQ(m_voice->GetState(), tny::PlayState::Stopped);
}

TEST_F(Driver, ResamplesVoicesAndTheOutputWithoutSeams)
{
    for (const int hardwareRate : {44100, 48000})
    {
        Open(hardwareRate);
        Play(Sine(300, 0.3, 10000, 22050), 1, 22050);
        const Signal mix = Pull(20).left;
        EXPECT_NEAR(ToneFrequency(mix) * hardwareRate / tny::kOutputRate, 300, 0.1);
        // A centred 300 Hz tone of amplitude 10000 moves by at most about 302 a frame at 44100 Hz,
        // so a seam between buffers or blocks would show.
        EXPECT_LT(LargestJump(mix), 310);
        Pull(10);
        EXPECT_EQ(m_voice->GetState(), tny::PlayState::Stopped);
    }
}

TEST_F(Driver, SpreadsAChangeOfPitchOverAnUpdateAndLimitsIt)
{
    Open();
    Play(Sine(1000, 0.9), 1);
    m_voice->SetPitch(2.0f);
    // A block lasts 11.6 ms and raises the pitch by 0.352, so the change takes about 33 ms. The
    // third step stops at 2 instead of overshooting to 2.056.
    for (const double hertz : {1352, 1704, 2000, 2000})
        EXPECT_NEAR(ToneFrequency(Pull().left), hertz, 2);
    m_voice->SetPitch(100.0f);
    EXPECT_NEAR(m_voice->GetPitch(), 0.25 / (512.0 / 44100 * 1.02) / 2.9, 0.02);
}

TEST_F(Driver, Enhanced3DPlacesAVoiceAtTheRightLevels)
{
    Open();
    m_driver->Set3DGeneralParameter(tny::General3DParameter::Enhanced3D, 1);
    Play(Sine(1500, 0.3), 1);
    m_voice->Set3DParameter(tny::Source3DParameter::Position, tny::Vector3{2, 0, 0});
    const StereoSignal mix = Pull(20);
    EXPECT_NEAR(AmplitudeAt(mix.left, 1500), 5000 * 0.2, 20);
    EXPECT_NEAR(AmplitudeAt(mix.right, 1500), 5000 * 0.98, 50);
}

TEST_F(Driver, DroppingQueuedDataSparesTheNextTwoBlocks)
{
    Open();
    Play(Signal(3000, 1), 1);
    const tny::DroppedData first = m_voice->DropQueuedData(2500);
    EXPECT_EQ(first.buffersFreed, 1);
    EXPECT_EQ(first.bytes, 2500);
    // The first call took one buffer of 2000 bytes and 500 of the next, which leaves 3500. Two
    // blocks of 516 mono frames, 2064 bytes, must stay, so 1436 can go.
    EXPECT_EQ(m_voice->DropQueuedData(9999).bytes, 3500 - 2 * 2 * 516);
    EXPECT_EQ(m_voice->DropQueuedData(9999).bytes, 0);
}

TEST_F(Driver, SuspensionFadesOutAndInAndTheLastRequestWins)
{
    Open();
    Play(Signal(2 * 9000, 16384), 2);
    m_driver->Suspend();
    m_driver->Resume();
    m_driver->Suspend();
    EXPECT_EQ(Pull().left[256], 8192);
    // These 30 blocks are 15360 frames, more than the 9000 queued, so the sound heard after Resume
    // proves that the voice was held.
    EXPECT_EQ(Peak(Pull(30).left), 0);
    m_driver->Resume();
    EXPECT_EQ(Peak(Pull().left), 0);
    EXPECT_EQ(Pull().left[128], 4096);
    EXPECT_THAT(Pull().left, Each(16384));
}

TEST_F(Driver, ComesBackAfterAnInterruptionWhileSoundsRunTheirCourse)
{
    Open();
    Play(Sine(300, 0.3), 1);
    m_device->interrupt(true);
    Wait(30);
    EXPECT_EQ(m_voice->GetState(), tny::PlayState::Playing);
    m_device->interrupt(false);
    // The device stays off until 1.5 seconds of updates have passed, and meanwhile the updates
    // alone bring the sound of 0.3 seconds to its end.
    Wait(14);
    EXPECT_FALSE(m_device->running);
    EXPECT_EQ(m_voice->GetState(), tny::PlayState::Stopped);
    Wait(1);
    EXPECT_TRUE(m_device->running);

    // Interruptions are counted: two beginnings need two ends, and Resume does not stand in for
    // one of them.
    m_device->interrupt(true);
    m_device->interrupt(true);
    m_device->interrupt(false);
    m_driver->Resume();
    EXPECT_FALSE(m_device->running);
    m_device->interrupt(false);
    EXPECT_TRUE(m_device->running);
}

TEST_F(Driver, RetriesAFailedStartOnceASecondButNotForEver)
{
    Open(tny::kOutputRate, 2);
    // The first attempt and the retry after one second use up both failures, and until a start
    // succeeds no voice can be created.
    Wait(19);
    EXPECT_EQ(m_driver->CreateDriverSource(), nullptr);
    Wait(1);
    EXPECT_NE(m_driver->CreateDriverSource(), nullptr);

    Open(tny::kOutputRate, 99);
    Wait(200);
    EXPECT_EQ(m_device->starts, 1 + 6);
    EXPECT_TRUE(m_log.Contains("Audio unit initialization failed"));
}

}  // namespace
}  // namespace test
