/*
 * Plays events of the fixture pack through the sound managers and checks which tones come out of
 * the mix. A test makes its requests, runs 20 ms frames on the manual clock through `Run`,
 * `Listen` or `Heard`, and recognises a sound by its frequency; position shows as the level in a
 * channel, as a share of `kTone`. The managers are singletons that the fixture sets up anew for
 * each of its tests. The case without a card uses no fixture and runs in real time.
 */
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/ITriggerVolume.h"
#include "Data/SfxSplineManager.h"
#include "Game/Support/MemoryFileSystem.h"
#include "SoundTest.h"

#include <gmock/gmock.h>

using ombrel::core::vector3df;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

using Sound = SoundTest;

TEST_F(Sound, WithoutAPackInitFailsAndEveryCallIsSilent)
{
    // `emplace` first destroys the old SoundOwner, whose destructor takes down the managers that
    // the fixture initialised, so the calls below meet a new SoundManager without a pack or a
    // context.
    owner.emplace();
    const test::TempDir empty;
    EXPECT_FALSE(Sounds().Init((empty / "").string()));
    EXPECT_FALSE(Sounds().IsInitialized());

    EXPECT_FALSE(Sounds().PlaySound("hum").HasEmitter());
    Sounds().SetMasterVolume(0.5f);
    Sounds().PauseAll(0.0f);
    Sounds().SuspendEngine();
    Sounds().ResumeEngine();
    Sounds().PlayMusic("hum", false, 0.0f);
    Sounds().PlaySplineSound("hum", -1, 0.0f);
    Music().PlayMenuTrack(true, 0.0f);
    Music().PlayVoiceOver("line", true);
    Sounds().StopAll(0.0f, false);
    CarEngineSound car;
    car.LoadBank("engine.tnvs", "normal");
    EXPECT_FALSE(car.SetEnabled(true));
    car.Update({}, kFrameMs);
    EXPECT_EQ(test::Peak(Run(0.2).left), 0);

    ASSERT_TRUE(Sounds().Init(PackFolder()));
    Sounds().PlaySound("hum");
    EXPECT_THAT(Heard(), ElementsAre(1500));
}

TEST(SoundWithoutACard, RunsItsCourseOnTheEnginesThreadsAndCallsBackOnThisOne)
{
    const std::string driver = getenv("SDL_AUDIODRIVER");
    // Has to be set before Init. The inner block makes SoundOwner take the managers down before
    // the old value comes back.
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    {
        const host::LogCapture log;
        const SoundOwner owner;
        SoundManager& sounds = SoundManager::GetInstance();
        ASSERT_TRUE(sounds.Init(PackFolder()));
        MusicManager::GetInstance().PlayMenuTrack(true, 0.0f);
        CarEngineSound car;
        car.LoadBank("engine.tnvs", "normal");
        EXPECT_TRUE(car.SetEnabled(true));

        // A default id equals that of no thread, so the wait ends early only if the callback has
        // run on this thread.
        std::thread::id caller;
        sounds.PlaySoundWithCallback("line", [&] { caller = std::this_thread::get_id(); });
        EXPECT_TRUE(Eventually([&] {
            car.Update({}, 10);
            sounds.EnableMusicGroup();
            return caller == std::this_thread::get_id();
        }));
    }
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

TEST_F(Sound, OnlyEventsPlayButSoundsAndEventsBothStop)
{
    for (const char* name : {"", "unknown", "tone1500"})
        EXPECT_EQ(Sounds().PlaySound(name).id, SoundHandle::kNoSound) << name;

    for (const char* event : {"hum", "drone", "shuffle", "shuffle"})
        Sounds().PlaySound(event);
    // `Heard` scans upward, so the tones come in order of frequency, not of the calls; the two
    // plays of shuffle give 1900 and 2000 whichever came first.
    EXPECT_THAT(Heard(), ElementsAre(1500, 1600, 1900, 2000));
    Sounds().StopSound("tone1500", 0.0f);
    Sounds().StopSound("shuffle", 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(1600));
    Sounds().UnloadSounds();
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(Sound, AskingAboutAnEventSeesAllItsSoundsAndKeepsItsPlace)
{
    Sounds().PlaySound("list");
    EXPECT_TRUE(Sounds().IsSoundPlaying("list"));
    Sounds().PlaySound("list");
    EXPECT_THAT(Heard(), ElementsAre(1700, 1800));

    EXPECT_FALSE(Sounds().IsSoundPlaying("shuffle"));
    Sounds().PlaySound("shuffle");
    EXPECT_TRUE(Sounds().IsSoundPlaying("shuffle"));
}

TEST_F(Sound, PausesNestAndDoNotCountAsAnEnd)
{
    int ends = 0;
    Sounds().PlaySoundWithCallback("line", [&] { ++ends; });
    Run(0.1);
    Sounds().PauseAll(0.0f);
    Sounds().PauseAll(0.0f);
    Sounds().ResumeAll(0.0f);
    EXPECT_THAT(Heard(1.5), IsEmpty());
    EXPECT_EQ(ends, 0);
    Sounds().ResumeAll(0.0f);
    EXPECT_THAT(Heard(), ElementsAre(1000));
    // The line has now played for about 0.1 + 0.3 + 1.5 = 1.9 s, the paused time left out, and
    // must have ended just once.
    Run(1.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(Sound, PitchReachesOnlyWhatPlaysWhenItChanges)
{
    Sounds().PlaySound("drone");
    Run(0.1);
    Sounds().SetPitchAll(0.5f);
    Sounds().PlaySound("hum");
    // The same value again is no change: hum stays at 1500, and drone at 1600 * 0.5 = 800 rather
    // than 400.
    Sounds().SetPitchAll(0.5f);
    EXPECT_THAT(Heard(), ElementsAre(800, 1500));
}

TEST_F(Sound, TheMusicSlotChangesWithItsLastRequest)
{
    Sounds().PlayMusic("hum", false, 0.0f);
    Sounds().PlayMusic("hum", false, 0.0f);
    // hum was asked for twice, so one request for drone does not replace it yet; the second one
    // below does.
    Sounds().PlayMusic("drone", false, 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(1500));
    Sounds().PlayMusic("drone", false, 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(1600));
    Sounds().PlayPreviousMusic(0.0f);
    Sounds().SetMusicGain(0.5f);
    EXPECT_NEAR(Level(Listen(), 1500), 0.5, 0.02);

    Sounds().PlayMusic("drone", true, 0.0f);
    Sounds().PlayPreviousMusic(0.0f);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(Sound, TheListenerFollowsTheCamera)
{
    context.camera = {.position = {100, 0, 0}, .target = {105, 0, 0}};
    // Looking along +X, the offset (3, 2, 1) becomes 1 to the right, 2 up and 3 ahead.
    EXPECT_EQ(Sounds().ToListenerSpace({103, 2, 1}), vector3df(1, 2, 3));

    Sounds().PlaySound3D("crowd", {100, 0, 20});
    Run(0.2);
    const test::StereoSignal mix = Run(0.1);
    // The crowd is 20 m straight to the right. The gain is 10 / 20 = 0.5, and a tone wholly in one
    // channel has sqrt(2) times `kTone`, which holds half the power: about 0.71.
    EXPECT_NEAR(Level(mix.right, 2100), 0.5 * std::numbers::sqrt2, 0.03);
    EXPECT_NEAR(Level(mix.left, 2100), 0.0, 0.03);
}

TEST_F(Sound, ATrackSoundFollowsItsSplineUntilItsLastRequestGoes)
{
    struct Everywhere : RuntimeComponent<CComponentBuiltinCollisionBox>, ITriggerVolume
    {
        using RuntimeComponent::RuntimeComponent;
        bool Contains(const vector3df&) const override { return true; }
    };
    constexpr int kSpline = 7;
    test::MemoryFileSystem fileSystem;
    fileSystem.files["splines"] = test::ReadFile(test::Fixture("sfx.sspl")).substr(7);
    SfxSplineManager::GetInstance().Load(*fileSystem.openFile("splines"));
    GameObject trigger(kSoundTriggerObjectType);
    trigger.SetInstanceId(kSpline);
    trigger.AddComponent(std::make_unique<Everywhere>(trigger));
    SfxSplineManager::GetInstance().RegisterTriggerBox(&trigger);

    context.camera = {.position = {0, 0, 10}, .target = {}};
    Sounds().PlaySplineSound("hum", kSpline + 1, 0.0f);
    Sounds().PlaySplineSound("crowd", kSpline, 0.0f);
    Sounds().PlaySplineSound("crowd", kSpline, 0.0f);
    const double near = Level(Listen(), 2100);
    EXPECT_NEAR(near, 1.0, 0.04);

    // At speed the sound covers a fifth of the way in a frame, which leaves it 80 m to the left.
    context.camera = {.position = {100, 0, 10}, .target = {100, 0, 0}};
    Sounds().UpdateSplineSounds(200.0f);
    EXPECT_NEAR(Level(Listen(), 2100), std::numbers::sqrt2 * 10 / std::hypot(80, 10), 0.01);
    // At 60 one update brings the sound all the way to the camera, so the level is that of 10 m
    // again.
    Sounds().UpdateSplineSounds(60.0f);
    EXPECT_NEAR(Level(Listen(), 2100), near, 0.01);

    Sounds().StopNamedSounds("crowd", kSpline, 0.0f);
    // Two requests keep the crowd going: the first stop takes one back, this one names another
    // spline and counts for nothing, and the last one ends it.
    Sounds().StopNamedSounds("crowd", kSpline + 1, 0.0f);
    EXPECT_THAT(Heard(), ElementsAre(2100));
    Sounds().StopNamedSounds("crowd", kSpline, 0.0f);
    EXPECT_THAT(Heard(), IsEmpty());
    // The manager was given the address of a local trigger and SoundOwner does not take it down,
    // so it has to go before the trigger does.
    SfxSplineManager::DestroyInstance();
}

}  // namespace
