#pragma once

#include "GameOptions/GameOptions.h"
#include "Sound/CarEngineSound.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "Support/TestFiles.h"
#include "Tny/Support/Signal.h"
#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "host/Log.h"

#include <gtest/gtest.h>
#include <numbers>
#include <thread>

/// The amplitude in one channel of a tone of fixtures.py that is heard in the middle, with half its power.
inline constexpr double kTone = 0.2 * 32767 / std::numbers::sqrt2;

inline std::string PackFolder()
{
    return (test::Fixture("data").parent_path() / "").string();
}

/// Waits for another thread, calling `isDone` about once a frame.
inline bool Eventually(const std::function<bool()>& isDone)
{
    for (int attempt = 0; attempt < 3000; ++attempt)
    {
        if (isDone())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// Leaves the game's sound as at start-up.
struct SoundOwner
{
    ~SoundOwner()
    {
        MusicManager::DestroyInstance();
        SoundManager::DestroyInstance();
        CarEngineSound::SetPlayerEngineVolume(1.0f, 0.0f);
        CarEngineSound::SetEffectsVolume(1.0f, 0.0f);
    }
};

struct FakeSoundContext : SoundContext
{
    std::optional<ListenerPlacement> GetCamera() const override { return camera; }
    bool IsProfileFlagClear() const override { return inTutorial; }

    std::optional<ListenerPlacement> camera;
    bool inTutorial = false;
};

/// The game's sound with the pack of fixtures.py, run frame by frame on a manual clock.
class SoundTest : public testing::Test
{
protected:
    static constexpr int kFrameMs = 20;

    SoundTest() { Restart(); }

    void Restart()
    {
        owner.emplace();
        Sounds().SetContext(&context);
        EXPECT_TRUE(Sounds().Init(PackFolder()));
    }

    test::StereoSignal Run(double seconds)
    {
        test::StereoSignal mix;
        for (int ms = 0; ms < std::lround(seconds * 1000); ms += kFrameMs)
        {
            clock.AdvanceMilliseconds(kFrameMs);
            Sounds().Update(kFrameMs);
            if (eachFrame)
                eachFrame();
            Sounds().EnableMusicGroup();
            mix.Append(test::StereoSignal::FromInterleaved(sink.Pull(host::kAudioSampleRate * kFrameMs / 1000)));
        }
        return mix;
    }

    /// Lets the latest change settle, and answers the next tenth of a second of the left channel.
    test::Signal Listen(double settleSeconds = 0.2)
    {
        Run(settleSeconds);
        return Run(0.1).left;
    }

    /// As a share of `kTone`.
    static double Level(test::SignalView mix, double hertz) { return test::AmplitudeAt(mix, hertz) / kTone; }

    /// Those of the pack's tones that are heard.
    std::vector<int> Heard(double settleSeconds = 0.2)
    {
        const test::Signal mix = Listen(settleSeconds);
        std::vector<int> tones;
        for (int hertz = 200; hertz <= 3200; hertz += 100)
        {
            if (Level(mix, hertz) > 0.05)
                tones.push_back(hertz);
        }
        return tones;
    }

    static SoundManager& Sounds() { return SoundManager::GetInstance(); }
    static MusicManager& Music() { return MusicManager::GetInstance(); }

    host::LogCapture log;
    host::ManualClock clock;
    host::AudioSink sink;
    FakeSoundContext context;
    std::optional<SoundOwner> owner;
    std::function<void()> eachFrame;
};
