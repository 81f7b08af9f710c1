/*
 * Plays one car's engine, tyres and ambience, and checks the result by measuring the frequency,
 * level or silence of the recorded sound. Tests change the shared VehicleSoundState, and the
 * eachFrame hook passes it to the car on each frame, so a change is heard in the next Run, Listen
 * or Heard. The hook uses the car without a check, so it must be cleared or replaced before frames
 * run without one. A restart of the sound needs the car released first and built again afterwards.
 */
#include "App/Core/GameRandom.h"
#include "SoundTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

// Turns off reverb and enhanced 3D for the CPU profile; GameOptions gets it as the content of
// whatever file it asks for.
constexpr const char* kPlainSound = R"({"header": {"library_version": 1}, "profiles": {"CPU": {"defaults":
    {"sound": [["use_reverb", false], ["use_enhanced_3d", false]]}}}})";

/// A player's car just ahead of the listener, in neutral. Its 1000 to 5000 rpm sound as 200 to 800 Hz.
class CarSound : public SoundTest
{
protected:
    CarSound()
    {
        // Halfway between floor and ceiling: 200 + (3000 - 1000) * 0.15 = 500 Hz, the 500 that the
        // later tests listen for.
        state.engineSpeed = 3000.0f;
        state.inputFloor = 1000.0f;
        state.inputCeiling = 5000.0f;
        state.outputFloor = 2000.0f;
        state.outputCeiling = 8000.0f;
        state.position = {0.0f, 0.0f, -1.0f};
        state.isPlayer = true;
        // Set before StartCar, which already runs frames.
        eachFrame = [this] { car->Update(state, kFrameMs); };
        StartCar();
    }

    void StartCar()
    {
        // Replaces a car from before. Both banks are named before the car is enabled, and 0.6 s
        // pass so that the start is not part of a measurement.
        car.emplace();
        car->LoadBank("engine.tnvs", "normal");
        car->LoadTyreBank("tyres.tnvs", "Configuration0");
        EXPECT_TRUE(car->SetEnabled(true));
        Run(0.6);
    }

    void RestartWithCar()
    {
        // The old car is destroyed before the sound restarts, so it never outlives what it was
        // playing on.
        car.reset();
        Restart();
        StartCar();
    }

    void ExpectNoteToFollowASweep()
    {
        // The sweep goes past both ends on purpose: 0 rpm would give 50 Hz and is held at 200,
        // 2000 gives 350, and 6000 would give 950 and is held at 800.
        for (int rpm = 0; rpm <= 6000; rpm += 500)
        {
            state.engineSpeed = static_cast<float>(rpm);
            EXPECT_NEAR(test::ToneFrequency(Listen()), std::clamp(200 + (rpm - 1000) * 0.15, 200.0, 800.0), 3.0) << rpm;
        }
    }

    VehicleSoundState state;
    std::optional<CarEngineSound> car;
};

TEST_F(CarSound, TheNoteFollowsTheEngineSpeedThroughTheReverb)
{
    EXPECT_EQ(Sounds().GetReverbPreset(), ReverbPreset::Initial);
    EXPECT_TRUE(Sounds().SetReverbPreset(ReverbPreset::Tunnel, 0.4f));
    // Setting the same preset with the same value again changes nothing and returns false.
    EXPECT_FALSE(Sounds().SetReverbPreset(ReverbPreset::Tunnel, 0.4f));
    ExpectNoteToFollowASweep();
    car->SetEnabled(false);
    EXPECT_GT(test::Peak(Listen(0.1)), 0) << "the room rings on";
}

TEST_F(CarSound, TheNoteFollowsTheEngineSpeedWithoutReverb)
{
    const test::TempDir saved;
    GameOptions options;
    options.init({"options", saved.Path(), [](const std::string&) { return kPlainSound; }}, {});
    // The restart follows the options, so that the sound starts with reverb off; the preset is
    // then refused.
    RestartWithCar();
    EXPECT_FALSE(Sounds().SetReverbPreset(ReverbPreset::Tunnel, 0.4f));
    ExpectNoteToFollowASweep();

    // The sweep ended at 6000 rpm, so the note to measure is the one at 800 Hz.
    EXPECT_NEAR(Level(Listen(), 800), 0.602, 0.02);
    car->SetEnabled(false);
    // Without a reverb to ring on, the recording is silent as soon as the car is disabled.
    EXPECT_EQ(test::Peak(Listen(0.1)), 0);
}

TEST_F(CarSound, ShiftsKickTheNoteAtRandomAndAlikeInEveryRun)
{
    host::SetRandomSeed(7);
    const auto drive = [&] {
        // Both drives start from the same random state, gear and seed, or their recordings could
        // not match.
        GameRandomState = {};
        state.gear = VehicleSoundState::kNeutralGear;
        state.engineSpeed = state.inputCeiling;
        RestartWithCar();
        test::Signal all;
        int kicks = 0;
        for (int shift = 0; shift < 20; ++shift)
        {
            // The gear alternates between 1 and 2, so each pass is a shift, the first one out of
            // neutral.
            state.gear = 1 + shift % 2;
            const test::Signal note = Listen();
            const double hertz = test::ToneFrequency(note);
            // A note is either plain, within 2 Hz of 800, or kicked, between 805 and 820. The gap
            // between the ranges makes the count of kicks unambiguous.
            EXPECT_TRUE(std::abs(hertz - 800) < 2 || (hertz > 805 && hertz < 820)) << hertz;
            kicks += hertz > 805;
            all.insert(all.end(), note.begin(), note.end());
        }
        EXPECT_NEAR(kicks, 10, 6);
        return all;
    };
    EXPECT_TRUE(drive() == drive());
    host::SetRandomSeed(std::nullopt);

    // A gear as high as 12 must still give a sensible note; 810 within 12 allows for a kicked and
    // a plain one.
    state.gear = 12;
    EXPECT_NEAR(test::ToneFrequency(Listen()), 810, 12);
}

TEST_F(CarSound, SharedVolumesFadeAtOnePaceHoweverManyCarsThereAre)
{
    std::array<CarEngineSound, 3> others;
    VehicleSoundState otherState = state;
    // At 1000 rpm the other cars sound at 200 Hz, so the level at 500 Hz is the player's car
    // alone.
    otherState.engineSpeed = 1000.0f;
    for (CarEngineSound& other : others)
    {
        other.LoadBank("engine.tnvs", "normal");
        other.SetEnabled(true);
    }
    eachFrame = [&] {
        car->Update(state, kFrameMs);
        for (CarEngineSound& other : others)
            other.Update(otherState, kFrameMs);
    };
    const double full = Level(Listen(1.0), 500);

    Music().PlayVoiceOver("line", true);
    // A voice lowers the effects by 10 dB, which is a factor of 0.316. The next value, 0.658, is
    // the middle of the way back: (0.316 + 1) / 2. If each of the four cars moved the fade on, it
    // would run four times too fast and miss both.
    EXPECT_NEAR(Level(Listen(0.7), 500) / full, 0.316, 0.03);
    EXPECT_NEAR(Level(Listen(0.8), 500) / full, 0.658, 0.05);
    Run(1.0);
    Sounds().SetMasterVolume(0.5f);
    EXPECT_NEAR(Level(Listen(0.6), 500) / full, 0.5, 0.03);
}

TEST_F(CarSound, TheTyresSquealByTheGripAndFadeOut)
{
    state.quickTyreResponse = true;
    state.grip = 0.5f;
    EXPECT_THAT(Heard(1.0), ElementsAre(500, 2000));
    state.grip = 1.0f;
    // The squeal at 2000 Hz is still heard in the first 0.1 s of full grip and has gone in the
    // listening after that.
    EXPECT_THAT(Heard(0.1), ElementsAre(500, 2000));
    EXPECT_THAT(Heard(0.4), ElementsAre(500));
    state.grip = 0.25f;
    EXPECT_THAT(Heard(1.0), ElementsAre(500, 1000));

    // With no updates running, the silence and the return of both sounds come from Pause and
    // Resume alone.
    eachFrame = {};
    car->Pause();
    EXPECT_THAT(Heard(), IsEmpty());
    car->Resume();
    EXPECT_THAT(Heard(), ElementsAre(500, 1000));
}

TEST_F(CarSound, ARefusedEngineBankIsReportedAndSilent)
{
    car->LoadBank("unknown.tnvs", "normal");
    // The bad bank shows up here, as a false from SetEnabled, and the engine heard before must not
    // play on.
    EXPECT_FALSE(car->SetEnabled(true));
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(CarSound, TheCockpitRumblesWithSpeedAndTheSprayStopsInTunnels)
{
    state.raining = true;
    car->CreateAmbienceLoops(state);
    state.speed = 55.0f;
    EXPECT_THAT(Heard(), ElementsAre(500, 3200));

    // In the tunnel the spray at 3200 Hz gives way to the cockpit's rumble at 3000 Hz.
    state.inTunnel = true;
    Sounds().SetReverbPreset(ReverbPreset::InteriorCockpit, 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(500, 3000));
    EXPECT_NEAR(Level(Listen(), 3000), 0.5, 0.04);

    // A negative speed still rumbles. With offroad at 0.25 the tone changes to 3100 Hz, and its
    // level is 0.25 too.
    state.speed = -150.0f;
    state.offroad = 0.25f;
    EXPECT_THAT(Heard(), ElementsAre(500, 3100));
    EXPECT_NEAR(Level(Listen(), 3100), 0.25, 0.03);

    eachFrame = {};
    car.reset();
    EXPECT_THAT(Heard(), IsEmpty());
}

}  // namespace
