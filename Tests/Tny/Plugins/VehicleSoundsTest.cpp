/*
 * Plays vehicle sound banks through an engine that is stepped by hand, and judges the result by
 * its pitch, level and jumps. Start loads a configuration of car.tnvs, registers the car as a
 * generator on a bus and plays it; Run then hands the shared inputs to the car before every block,
 * so a test changes the inputs and runs on. Many pitch checks expect a tenth of the rpm in hertz,
 * 300 Hz at 3000 rpm. Other tests cover the loader thread, streaming, several bank versions and
 * damaged banks.
 */
#include "tny/VehicleSounds.h"
#include "Support/TestFiles.h"
#include "Tny/Support/EngineRig.h"
#include "host/Log.h"
#include "tny/HQReverb.h"

#include <gmock/gmock.h>

#include <numbers>
#include <random>

namespace
{
using State = tny::VehicleSounds::State;
using PlayMode = tny::VehicleSounds::PlayMode;

/// The fixtures' tones, in one ear of a car that is straight ahead.
constexpr double kToneAmplitude = 0.25 * 32767 / std::numbers::sqrt2;
constexpr double kTolerance = 0.03 * kToneAmplitude;

class VehicleSoundsTest : public testing::Test
{
protected:
    // Runs while the rig is still alive, as the engine must let go of the car before the car is
    // destroyed.
    ~VehicleSoundsTest() override { Unload(); }

    // Leaves a new, unregistered car, so that nothing the last one held is carried into the next
    // bank. The pointer is null only before the first call.
    void Unload()
    {
        if (car)
            rig.Engine().UnregisterExternalDataGenerator(car.get());
        car = std::make_unique<tny::VehicleSounds>();
    }

    void Start(const char* configuration, PlayMode mode = PlayMode::EngineLoop, const char* bus = "MASTER")
    {
        Unload();
        ASSERT_TRUE(car->Load(test::Fixture("car.tnvs"), configuration, nullptr, {.offline = true}));
        rig.Engine().RegisterExternalDataGenerator(car.get(), bus);
        car->Play(mode);
    }

    test::StereoSignal Run(double seconds)
    {
        return rig.Run(seconds, [this](double) { car->SetInputs(inputs); });
    }

    /// What is heard once the ramps have settled.
    test::Signal Steady()
    {
        Run(0.05);
        return Run(0.2).left;
    }

    // The list of tones must not be empty, as the iterator that max_element returns is
    // dereferenced.
    static double Loudest(const test::Signal& signal, std::vector<double> tones)
    {
        return *std::max_element(tones.begin(), tones.end(), [&](double a, double b) {
            return test::AmplitudeAt(signal, a) < test::AmplitudeAt(signal, b);
        });
    }

    test::EngineRig rig;
    std::unique_ptr<tny::VehicleSounds> car;
    tny::VehicleSoundsInputs inputs{.rpm = 3000, .gear = 1, .listener = {}, .emitter = {{0, 0, -5}, {}, {}}};
};

TEST_F(VehicleSoundsTest, TheNoteFollowsAnRpmSweepWithoutClicksWithAndWithoutReverb)
{
    tny::HQReverb reverb;
    for (const bool reverberates : {false, true})
    {
        rig.Engine().AttachDSP("AUX1", reverberates ? &reverb : nullptr);
        rig.Engine().SetRoutingVolume("AUX1", "MASTER", tny::RoutingType::DryAndWet, !reverberates, reverberates);
        Start("whole", PlayMode::EngineLoop, "AUX1");
        inputs.rpm = 2000;
        Run(0.2);

        const auto sweep = [this](double time) {
            // Goes from 2000 to 7000 rpm in 5 s. At 2 s that is 4000 rpm and 400 Hz, and a slice
            // centred on that moment averages to it.
            inputs.rpm = static_cast<int>(2000 + 1000 * time);
            car->SetInputs(inputs);
        };
        const test::Signal heard = rig.Run(5.0, sweep).left;
        for (const double time : {0.5, 2.0, 4.5})
            EXPECT_NEAR(test::ToneFrequency(test::Slice(heard, time - 0.1, time + 0.1)), 200 + 100 * time, 4);

        // A sine of amplitude A and frequency f changes by at most 2 pi f A / rate from one sample
        // to the next. The sweep tops out at 700 Hz, so a jump more than a tenth above that limit
        // is a click.
        const double steepestOfTheTone = 2 * std::numbers::pi * 700 / tny::kOutputRate * test::Peak(heard);
        EXPECT_LT(test::LargestJump(heard), 1.1 * steepestOfTheTone);
    }
    // The reverb is a local and is destroyed before the rig, so the bus has to drop it here.
    rig.Engine().AttachDSP("AUX1");
}

TEST_F(VehicleSoundsTest, TheRpmIsClampedAndCarriedOnBetweenSlowFrames)
{
    Start("whole");
    inputs.rpm = 20000;
    EXPECT_NEAR(test::ToneFrequency(Steady()), 800, 1);

    // 2000 rpm/s, told every 0.2 s: the note is 20 Hz up in the middle of the next frame.
    for (const int rpm : {3000, 3400})
    {
        // The car is told once a frame, so this uses the rig's Run; the fixture's own would repeat
        // the inputs before every block. The first frame only gives a starting point. In the
        // second the note starts from 340 Hz and should pass about 360 Hz half way.
        car->SetInputs({.rpm = rpm, .listener = {}, .emitter = inputs.emitter});
        const test::Signal frame = rig.Run(0.2).left;
        if (rpm == 3400)
        {
            EXPECT_NEAR(test::ToneFrequency(frame), 358, 4);
        }
    }
}

TEST_F(VehicleSoundsTest, StreamedSegmentsPlayLikeWholeOnes)
{
    inputs.rpm = 7000;
    for (const char* configuration : {"file", "memory"})
    {
        Start(configuration);
        const test::Signal heard = Run(1.0).left;  // runs through the two-second loop's end
        EXPECT_NEAR(test::ToneFrequency(heard), 700, 3) << configuration;
        // For a pure tone the RMS times the root of 2 is the amplitude. Gaps in the stream would
        // lower it even where the pitch still measures right.
        EXPECT_NEAR(test::Rms(heard) * std::numbers::sqrt2, kToneAmplitude, 2 * kTolerance) << configuration;
    }
}

TEST_F(VehicleSoundsTest, SoundsCrossFadeByRpmUnderTheBanksGain)
{
    // The shares of the 500 Hz and 900 Hz sounds, before the bank's gain of 0.5. At 2750 rpm both
    // are heard: 0.5 * 0.5 * 5792 is about 1448, and 0.5 * 0.707 * 5792 about 2048. The second
    // 2000 checks the way back down.
    const struct
    {
        int rpm;
        double low;
        double high;
    } cases[] = {{1250, 0.5, 0}, {2000, 1, 0}, {2750, 0.5, std::sin(std::numbers::pi / 4)}, {5000, 0, 1}, {2000, 1, 0}};

    Start("windows");
    EXPECT_EQ(car->GetGain(), 0.5f);
    EXPECT_EQ(car->GetIdleRpm(), 7500);
    for (const auto& expected : cases)
    {
        inputs.rpm = expected.rpm;
        const test::Signal heard = Steady();
        EXPECT_NEAR(test::AmplitudeAt(heard, 500), 0.5 * expected.low * kToneAmplitude, kTolerance) << expected.rpm;
        EXPECT_NEAR(test::AmplitudeAt(heard, 900), 0.5 * expected.high * kToneAmplitude, kTolerance) << expected.rpm;
    }
}

TEST_F(VehicleSoundsTest, TheLoadIsEstimatedFromTheRpmUnlessGiven)
{
    // Gives the peak over the last 0.2 s of a one-second drive, as a share of the full tone. It
    // moves the shared rpm, so each call goes on from where the last one ended: steady at 3000, up
    // to nearly 4000, then down again.
    const auto load = [this](double rpmPerSecond) {
        const int from = inputs.rpm;
        const auto drive = [&](double time) {
            inputs.rpm = from + static_cast<int>(rpmPerSecond * time);
            car->SetInputs(inputs);
        };
        return test::Peak(test::Slice(rig.Run(1.0, drive).left, 0.8, 1.0)) / kToneAmplitude;
    };

    Start("load");
    EXPECT_NEAR(load(0), 0.5, 0.02);
    EXPECT_NEAR(load(1000), 1.0, 0.02);
    EXPECT_NEAR(load(-1000), 0.0, 0.02);
    inputs.loadOverride = 0.8f;
    EXPECT_NEAR(load(-1000), 0.8, 0.02);
}

TEST_F(VehicleSoundsTest, WobbleBendsThePitch)
{
    Start("wobble");
    inputs.wobble = true;
    // The crest comes a quarter of the way into the cycle, at 1 s, which is the middle of the
    // slice. It lies at 1.2 times the 300 Hz of 3000 rpm.
    EXPECT_NEAR(test::ToneFrequency(test::Slice(Run(1.1).left, 0.9, 1.1)), 360, 2);  // the crest of a 4 s cycle
    inputs.wobble = false;
    EXPECT_NEAR(test::ToneFrequency(Steady()), 300, 1);
}

TEST_F(VehicleSoundsTest, ACarFadesPansAndShiftsWithItsPlace)
{
    Start("whole");
    // The car is 40 to the right and closes at 50 a second. With sound at about 214.6 in the same
    // units, 300 Hz rises by 214.6 / 164.6 to about 391 Hz.
    inputs.emitter = {{40, 0, 0}, {-50, 0, 0}, {}};
    Run(0.05);
    const test::StereoSignal plain = Run(0.2);
    const double speedOfSound = 343.3 / 1.6;
    EXPECT_EQ(test::Peak(plain.left), 0);
    EXPECT_NEAR(test::Peak(plain.right), 10.0 / 40 * 0.25 * 32767, 20);
    EXPECT_NEAR(test::ToneFrequency(plain.right), 300 * speedOfSound / (speedOfSound - 50), 1);

    tny::VehicleSounds::SetEnhanced3D(true);
    Run(0.05);
    const test::StereoSignal enhanced = Run(0.2);
    // The switch belongs to the class and outlives this car, so it is put back for the tests that
    // follow.
    tny::VehicleSounds::SetEnhanced3D(false);
    EXPECT_NEAR(test::Rms(enhanced.left) / test::Rms(enhanced.right), std::sqrt(0.04 / 0.96), 0.02);
}

TEST_F(VehicleSoundsTest, TheStartSoundHoldsTheEngineBackEachTimeItStarts)
{
    Start("events");
    EXPECT_EQ(car->GetState(), State::Playing);
    Run(0.05);
    // The second round stops a car that is already paused, so the start sound is checked after
    // both ways to Idle.
    for (const bool pausedFirst : {false, true})
    {
        if (pausedFirst)
        {
            car->Pause();
            EXPECT_EQ(car->GetState(), State::Pausing);
            EXPECT_EQ(test::Peak(Steady()), 0);
            EXPECT_EQ(car->GetState(), State::Paused);
        }
        car->Stop();
        EXPECT_EQ(car->GetState(), State::Stopping);
        EXPECT_EQ(test::Peak(Steady()), 0);
        EXPECT_EQ(car->GetState(), State::Idle);

        // Going to gear -1 plays no clutch sound, which leaves the 700 Hz start sound and then the
        // 300 Hz engine. The pitch slices skip the handover between 0.495 and 0.502 s, but the
        // jump check covers it.
        inputs.gear = -1;
        car->Play(PlayMode::WithStartSound);
        EXPECT_EQ(car->GetState(), State::Starting);
        const test::Signal heard = Run(0.7).left;
        EXPECT_NEAR(test::ToneFrequency(test::Slice(heard, 0.0, 0.495)), 700, 2);
        EXPECT_NEAR(test::ToneFrequency(test::Slice(heard, 0.502, 0.7)), 300, 2);
        EXPECT_LT(test::LargestJump(heard), 0.15 * kToneAmplitude);
        EXPECT_EQ(car->GetState(), State::Playing);
    }
}

TEST_F(VehicleSoundsTest, ChangesOfGearPlayClutchSoundsThatDoNotRepeatSoon)
{
    const std::vector<double> clutchTones = {1000, 1500, 2000, 2500};
    const auto shift = [&](int gear, double seconds) {
        inputs.gear = gear;
        const test::Signal heard = Run(seconds).left;
        const double tone = Loudest(heard, clutchTones);
        return test::AmplitudeAt(heard, tone) > 0.2 * kToneAmplitude ? tone : 0.0;
    };

    Start("events");
    EXPECT_EQ(shift(-1, 0.05), 0);
    EXPECT_EQ(shift(3, 0.05), 0) << "only the engage gear sounds from neutral";
    std::vector<double> played;
    for (const int gear : {4, 5, 4, 3, 2, 1, 2, 3})
        played.push_back(shift(gear, gear % 2 ? 0.07 : 0.2));  // some cut the last one short
    // Four members mean that three sounds in a row all differ and none was silent: 1000, 1500,
    // 1000 would leave only 0, 1000 and 1500.
    for (size_t i = 2; i < played.size(); ++i)
        EXPECT_THAT((std::set{0.0, played[i - 2], played[i - 1], played[i]}), testing::SizeIs(4)) << i;
    // The gear is already 3, so this only gives the last clutch sound time to run out before
    // silence is expected.
    shift(3, 0.2);
    EXPECT_EQ(shift(-1, 0.05), 0);
    EXPECT_NE(shift(1, 0.1), 0);
}

TEST_F(VehicleSoundsTest, LiftingOffBlowsTheTurboOffByItsBoost)
{
    const struct
    {
        int rpm;
        double tone;
    } cases[] = {{2500, 0}, {4500, 4000}, {7500, 5000}, {7500, 5000}};

    Start("events");
    inputs.gear = -1;
    for (const auto& expected : cases)
    {
        inputs.rpm = expected.rpm;
        // Full load for 0.1 s builds the boost, and the drop to 0 sets off the sound. Both tones
        // are tested each time, so a wrong one fails as a missing one does; at 2500 rpm neither
        // may be heard.
        inputs.loadOverride = 1.0f;
        Run(0.1);
        inputs.loadOverride = 0.0f;
        const test::Signal heard = Run(0.14).left;
        for (const double tone : {4000, 5000})
            EXPECT_EQ(test::AmplitudeAt(heard, tone) > 0.5 * kToneAmplitude, tone == expected.tone) << expected.rpm;
    }
}

TEST_F(VehicleSoundsTest, EveryVersionOfTheBankLoadsOnTheLoaderThread)
{
    for (const char* file : {"0.0.1.tnvs", "0.0.2.tnvs", "0.0.3.tnvs"})
    {
        Unload();
        ASSERT_TRUE(car->Load(test::Fixture(file), "small", nullptr, {.asynchronous = true}));
        // True from an asynchronous Load does not settle the outcome, so the loaded flag is read
        // once parsed is set.
        while (!car->GetStatus().parsed)
            std::this_thread::yield();
        ASSERT_TRUE(car->GetStatus().loaded) << file;

        rig.Engine().RegisterExternalDataGenerator(car.get(), "MASTER");
        car->Play(PlayMode::EngineLoop);
        inputs = {.rpm = 6000, .listener = {}, .emitter = {}};
        EXPECT_NEAR(test::ToneFrequency(Steady()), 600, 1) << file;
    }
}

TEST_F(VehicleSoundsTest, TheLoaderThreadKeepsAStreamGoing)
{
    Unload();
    // This load is not offline, so the loader thread has to keep up. The rig does not wait for
    // real time, hence the yield between runs; silent runs are not counted, so a late loader only
    // makes the test longer.
    ASSERT_TRUE(car->Load(test::Fixture("car.tnvs"), "file"));
    rig.Engine().RegisterExternalDataGenerator(car.get(), "MASTER");
    car->Play(PlayMode::EngineLoop);

    // Far more than the ring holds; a loader that does not refill it never lets this end.
    for (int audibleBlocks = 0; audibleBlocks < 200; std::this_thread::yield())
        audibleBlocks += test::Peak(Run(0.001).left) > 0;
}

TEST_F(VehicleSoundsTest, DamagedBanksAreRefusedByNameOrPlayWithoutHarm)
{
    const test::TempDir folder;
    const std::string path = folder / "damaged.tnvs";
    const std::string good = test::ReadFile(test::Fixture("0.0.3.tnvs"));
    const auto loads = [&](const std::string& bytes, const char* configuration) {
        test::WriteFile(path, bytes);
        Unload();
        return car->Load(path, configuration, nullptr, {.offline = true});
    };

    host::LogCapture log;
    EXPECT_FALSE(loads(good, "absent"));
    EXPECT_TRUE(log.Contains("Cannot find configuration absent in file " + path));
    for (size_t length = 0; length < good.size(); length += 7)
        EXPECT_FALSE(loads(good.substr(0, length), "small")) << length;
    EXPECT_TRUE(log.Contains("Invalid vehicle sounds file " + path));

    // The fixed seed gives the same 500 banks on every run. A refusal is as good an outcome as
    // playing, and no sound is expected. A car that did play is unregistered by the Unload in the
    // next call.
    std::mt19937 random(1);
    constexpr size_t kChunkBytes = 600;
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        std::string mutated = good;
        for (int i = 0; i < 3; ++i)
            mutated[random() % kChunkBytes] = static_cast<char>(random());
        if (!loads(mutated, "small"))
            continue;
        rig.Engine().RegisterExternalDataGenerator(car.get(), "MASTER");
        car->Play(PlayMode::WithStartSound);
        Run(0.03);
    }
}
}  // namespace
