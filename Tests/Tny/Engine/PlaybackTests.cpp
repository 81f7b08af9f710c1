/*
 * Plays sounds through a whole engine that is advanced by hand, and checks the mix, the
 * notifications and the log. The tests create emitters from samples in memory, let time pass with
 * Step or Run, and then look at the samples that came out. A looping constant level makes gains
 * readable: the last frame divided by kLevel is the product of the fades and volumes at work, or
 * their sum over several emitters. Stealing, suspension and group calls are judged by which
 * emitters are done or still playing afterwards.
 */
#include "Tny/Support/EngineRig.h"
#include "host/Log.h"
#include "tny/DSPPlugin.h"
#include "tny/ExternalDataGenerator.h"

#include <gmock/gmock.h>

namespace test
{
namespace
{

using testing::Each;
using testing::ElementsAre;
using tny::StealBehaviour;
using State = tny::EmitterNotification;

constexpr int16_t kLevel = 10000;

// Run is brought in by name because testing::Test has a Run of its own, which would make the plain
// name ambiguous.
class Playback : public testing::Test, protected EngineRig
{
protected:
    using EngineRig::Run;

    /// A constant level in stereo, so that the mix shows the gain.
    tny::EmitterHandle PlayLevel(int group = tny::kMasterGroup, tny::EmitterParams params = {})
    {
        // The samples last only 0.1 seconds, so without the loop longer fades would outlive the
        // sound.
        params.loop = true;
        return Play(LoadSamples(Signal(8820, kLevel), 2, group), params);
    }

    tny::EmitterHandle PlayInBank(int bank, int priority, float distance = 0.0f)
    {
        tny::EmitterParams params;
        params.priorityBank = bank;
        params.priority = priority;
        params.position = {distance, 0, 0};
        return PlayLevel(tny::kMasterGroup, params);
    }

    /// The gain reached after this long.
    double GainAfter(double seconds) { return Run(seconds).left.back() / double{kLevel}; }

    tny::EmitterParams Recording()
    {
        tny::EmitterParams params;
        // Captures nothing; the vector arrives through the user data pointer, so the fixture has
        // to outlive the notifications.
        params.callback = [](const tny::EmitterHandle&, void* states, State state) {
            static_cast<std::vector<State>*>(states)->push_back(state);
        };
        params.callbackUserData = &m_states;
        return params;
    }

    host::LogCapture m_log;
    std::vector<State> m_states;
};

TEST_F(Playback, PlaysASoundSampleForSampleAndReportsItsEndOnce)
{
    // Made as 0.2 seconds of mono but loaded as stereo, so it lasts 0.1 seconds. The slices below
    // leave out 3 ms at each end, the length of a ramp of 132 frames.
    const Signal samples = Sine(441, 0.2);
    const auto emitter = Engine().CreateEmitterAsync(LoadSamples(samples, 2), Recording());
    EXPECT_TRUE(Engine().IsDone(emitter));
    for (int round = 0; round < 2; ++round)
    {
        Engine().Play(emitter);
        EXPECT_TRUE(Engine().IsPlaying(emitter));
        const Signal mix = Run(0.3).left;
        const Signal expected = StereoSignal::FromInterleaved(samples).left;
        // A voice that has faded out ramps in again.
        EXPECT_LE(LargestDifference(Slice(mix, 0.003, 0.097), Slice(expected, 0.003, 0.097)), round * 100);
        EXPECT_EQ(Peak(Slice(mix, 0.1, 0.3)), 0);
        EXPECT_TRUE(Engine().IsDone(emitter));
    }
    EXPECT_THAT(m_states, ElementsAre(State::Playing, State::Stopped, State::Playing, State::Stopped));
}

TEST_F(Playback, PlayingAgainStartsOver)
{
    // Each frame holds its own index in both channels, so an output sample tells which frame of
    // the sound is playing.
    Signal ramp(30000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i / 2);
    const auto emitter = Engine().CreateEmitterAsync(LoadSamples(ramp, 2));
    Step();
    Engine().Play(emitter);
    Engine().Play(emitter);
    // Two calls before an update count as one start: the last frame of five blocks is the fifth
    // block's last, so the sound began at frame 0.
    EXPECT_EQ(Run(0.1).left.back(), 5 * kBlockFrames - 1);
    Engine().Play(emitter);
    // The old run fades out in this block, and the new one begins with the next.
    Step();
    EXPECT_EQ(Step().left.back(), kBlockFrames - 1);
    // The sound lasts 0.34 seconds, so anything heard after 0.4 would be a second run left behind.
    EXPECT_EQ(Peak(Slice(Run(0.8).left, 0.4, 0.8)), 0);
}

TEST_F(Playback, FadesAreLinearAndASecondStopOnlyShortensThem)
{
    const auto emitter = PlayLevel(tny::kMasterGroup, Recording());
    Step();
    Engine().Pause(emitter, 1.0f);
    EXPECT_NEAR(GainAfter(0.5), 0.5, 0.03);
    EXPECT_EQ(GainAfter(0.6), 0.0);
    Engine().Resume(emitter, 0.4f);
    EXPECT_NEAR(GainAfter(0.1), 0.25, 0.06);
    EXPECT_NEAR(GainAfter(0.4), 1.0, 0.001);

    Engine().Stop(emitter, 1.0f);
    EXPECT_NEAR(GainAfter(0.2), 0.8, 0.03);
    // Starts from the 0.8 reached so far and ends within 0.2 seconds, so after 0.09 a little under
    // half of it is gone. The longer request that follows must change nothing, or the sound would
    // still be heard at the end.
    Engine().Stop(emitter, 0.2f);
    Engine().Stop(emitter, 2.0f);
    EXPECT_NEAR(GainAfter(0.09), 0.42, 0.03);
    EXPECT_EQ(GainAfter(0.2), 0.0);
    EXPECT_THAT(m_states, ElementsAre(State::Playing, State::Paused, State::Playing, State::Stopped));
}

TEST_F(Playback, ASoundThatEndsDuringItsFadeOutCanBePlayedAgainWhole)
{
    const auto emitter = Play(LoadSamples(Signal(8820, kLevel), 2));
    Step();
    Engine().Stop(emitter, 5.0f);
    Run(0.3);
    Engine().Play(emitter);
    // Still within the 0.1 seconds of the sound; a remainder of the five-second fade would keep
    // the gain below 1.
    EXPECT_NEAR(GainAfter(0.08), 1.0, 0.01);
}

TEST_F(Playback, ObjectsLiveAsLongAsTheyAreUsedAndHandlesOutliveThem)
{
    tny::DataHandle sound = LoadSamples(Sine(441, 0.1));
    Play(sound);
    tny::EmitterHandle found[2];
    EXPECT_EQ(Engine().GetEmitterHandles(sound, found, 2), 1);
    // With this handle and the next gone, the test holds neither the emitter nor its data, and
    // playing alone keeps them alive.
    found[0] = {};
    sound = {};
    EXPECT_GT(Peak(Run(0.09).left), 7000);
    EXPECT_FALSE(m_log.Contains("Releasing Data source 1"));
    Run(0.1);
    EXPECT_TRUE(m_log.Contains("Killing Emitter 1") && m_log.Contains("Releasing Data source 1"));

    // Enough others come and go to use every generation slot.
    const auto survivor = PlayLevel();
    for (int i = 0; i < 20; ++i)
        Engine().CreateEmitterAsync(LoadSamples({1, 2}));
    Step();
    EXPECT_TRUE(Engine().IsPlaying(survivor));

    tny::TnyEngine::DestroyTnyEngine();
    Engine().Initialize(tny::TnyEngine::Updates::Manual);
    // The survivor was the second emitter of the old engine, so the second of the new one has an
    // equal handle. The old handle must be refused all the same.
    const tny::EmitterHandle sameIds[] = {PlayLevel(), PlayLevel()};
    ASSERT_EQ(sameIds[1], survivor);
    EXPECT_FALSE(Engine().IsValid(tny::EmitterHandle(survivor)));
}

TEST_F(Playback, AFormatThatCannotBeMixedEndsInAnError)
{
    const auto emitter = Play(LoadSamples(Signal(600, kLevel), 6), Recording());
    EXPECT_EQ(Peak(Run(0.1).left), 0);
    // Error is the only notification; neither Playing nor Stopped goes with it.
    EXPECT_THAT(m_states, ElementsAre(State::Error));
    EXPECT_FALSE(Engine().IsValid(emitter));
}

TEST_F(Playback, SuspensionNestsHoldsSoundsAndStopsThoseThatAskForIt)
{
    tny::EmitterParams lasting;
    lasting.stopOnResume = false;
    const auto kept = PlayLevel(tny::kMasterGroup, lasting);
    const auto dropped = PlayLevel();
    Step();
    Engine().Suspend();
    Engine().Suspend();
    // Both emitters together give 20000, so a cut without a fade would be one jump of that size.
    EXPECT_LT(LargestJump(Run(0.1).left), 30);
    Engine().Resume();
    EXPECT_EQ(GainAfter(0.1), 0.0);
    Engine().Resume();
    // A gain of 1 and not 2: only the emitter that does not stop on resume comes back.
    EXPECT_NEAR(GainAfter(0.1), 1.0, 0.001);
    EXPECT_TRUE(Engine().IsPlaying(kept));
    EXPECT_TRUE(Engine().IsDone(dropped));
    // One Resume too many leaves the engine running.
    Engine().Resume();
    EXPECT_FALSE(Engine().IsSuspended());
}

TEST_F(Playback, GroupsMultiplyDownTheTreeAndActOnTheirDescendants)
{
    const int sfx = Engine().AddGroup({"sfx", tny::kMasterGroup, 0.5f});
    const auto tyres = PlayLevel(Engine().AddGroup({"tyres", sfx, 0.5f}));
    EXPECT_EQ(Engine().AddGroup({"orphan", -1}), -1);
    Engine().SetMasterGain(0.8f);
    // 0.8 for the master times 0.5 for sfx times 0.5 for tyres.
    EXPECT_NEAR(GainAfter(0.2), 0.2, 0.001);

    Engine().SetGroupEnable("SFX", false, 1.0f);
    EXPECT_NEAR(GainAfter(0.5), 0.1, 0.005);
    // Disabling fades a factor of its own, so the volume that was set can still be read and comes
    // back later.
    EXPECT_EQ(Engine().GetGroupVolume("sfx"), 0.5f);
    // Limited to 1, as the 0.4 below shows: 0.8 * 1 * 0.5. While the group is disabled the new
    // volume stays unheard.
    Engine().SetGroupVolume("sfx", 7.0f, 0.0f);
    EXPECT_EQ(GainAfter(0.1), 0.0);
    Engine().SetGroupEnable("sfx", true, 0.0f);
    EXPECT_NEAR(GainAfter(0.1), 0.4, 0.001);

    const auto outside = PlayLevel();
    Engine().PauseGroup("sfx");
    EXPECT_NEAR(GainAfter(0.2), 0.8, 0.001);
    Engine().ResumeGroup("sfx");
    // 0.8 from the emitter outside and 0.4 from the one under sfx.
    EXPECT_NEAR(GainAfter(0.2), 1.2, 0.001);
    Engine().StopGroup("sfx", 0.0f);
    Step();
    EXPECT_TRUE(Engine().IsDone(tyres));
    EXPECT_TRUE(Engine().IsPlaying(outside));
}

TEST_F(Playback, AFullBankStealsByItsBehaviour)
{
    struct Case
    {
        StealBehaviour behaviour;
        int priority;
        float distance;
        int loser;  ///< 3 is the newcomer
    };
    // The bank holds emitter 0 with priority 5 at distance 20, emitter 1 with 1 at 30 and emitter
    // 2 with 1 at 50. Of two equal candidates the older goes: a newcomer of priority 2 takes the
    // place of 1, not 2. Priority -1 is below the bank's lowest, 0, and is refused although Oldest
    // would make room. With Quietest a newcomer at 60 is itself the quietest and loses in spite of
    // priority 9.
    const Case cases[] = {
        {StealBehaviour::Oldest, 0, 0, 0},
        {StealBehaviour::Oldest, -1, 0, 3},
        {StealBehaviour::LowerPriority, 2, 0, 1},
        {StealBehaviour::LowerPriority, 1, 0, 3},
        {StealBehaviour::LowerOrEqualPriority, 1, 0, 1},
        {StealBehaviour::LowerOrEqualPriority, 0, 0, 3},
        {StealBehaviour::Quietest, 0, 40, 2},
        {StealBehaviour::Quietest, 9, 60, 3},
        {StealBehaviour::Never, 9, 0, 3},
    };
    for (const Case& c : cases)
    {
        const int bank = Engine().AddPriorityBank({"bank", 0, 3, c.behaviour});
        std::vector emitters = {PlayInBank(bank, 5, 20), PlayInBank(bank, 1, 30), PlayInBank(bank, 1, 50)};
        Step();
        emitters.push_back(PlayInBank(bank, c.priority, c.distance));
        Run(0.15);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Engine().IsDone(emitters[i]), i == c.loser) << "case " << &c - cases << ", emitter " << i;
        // Clears the emitters, so that the next case starts with its own four.
        Engine().StopGroup("master", 0.0f);
    }
}

TEST_F(Playback, ChildBanksCountAgainstTheirParents)
{
    const int parent = Engine().AddPriorityBank({"parent", 0, 1, StealBehaviour::LowerPriority});
    const int plain = Engine().AddPriorityBank({"plain", 0, 1, StealBehaviour::Never, parent});
    const int urgent = Engine().AddPriorityBank({"urgent", 0, 1, StealBehaviour::Never, parent, true, 9});
    const auto first = PlayInBank(plain, 5);
    // The emitter in the child bank fills the parent's only place, and an equal priority does not
    // steal it.
    EXPECT_FALSE(Engine().IsPlaying(PlayInBank(parent, 5)));
    // Its own priority of 0 would lose against 5; the 9 given to its bank is what counts in the
    // parent.
    const auto second = PlayInBank(urgent, 0);
    Run(0.1);
    EXPECT_TRUE(Engine().IsDone(first) && Engine().IsPlaying(second));

    Engine().Stop(second, 1.0f);
    // An emitter that is fading out no longer holds its place, so even priority 0 gets in.
    EXPECT_TRUE(Engine().IsPlaying(PlayInBank(plain, 0)));
}

TEST_F(Playback, TheDefaultBankRefusesTheThirtyThirdUntilOneEnds)
{
    const auto sound = LoadSamples(Sine(441, 0.05, 100));
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(Engine().IsPlaying(Play(sound)));
    const auto refused = Play(sound, Recording());
    Run(0.15);
    // A refused emitter reports Stopped without ever having reported Playing.
    EXPECT_THAT(m_states, ElementsAre(State::Stopped));
    EXPECT_TRUE(Engine().IsPlaying(Play(sound)));
}

TEST_F(Playback, AuxiliaryBusesSendDryAndWetAndTheMixIsClamped)
{
    struct Inverter : tny::DSPPlugin
    {
        void Process(const int32_t* input, int32_t* output, int frames) override
        {
            // The buffers are interleaved stereo, hence two values a frame.
            std::transform(input, input + 2 * frames, output, std::negate{});
        }
    } inverter;
    struct Loud : tny::ExternalDataGenerator
    {
        void GetData(int32_t* mix, int frames, int) override { std::fill_n(mix, 2 * frames, 300000); }
    } loud;

    const auto emitter = PlayLevel();
    Engine().SetDSPEmitterParameter(emitter, tny::TnyEngine::kOutputBusParameter, "aux1");
    EXPECT_TRUE(Engine().AttachDSP("AUX1", &inverter));
    EXPECT_FALSE(Engine().AttachDSP("AUX2", &inverter));
    EXPECT_FALSE(Engine().AttachDSP("MASTER", &inverter));
    EXPECT_EQ(GainAfter(0.1), 1.0);
    Engine().SetRoutingVolume("AUX1", "MASTER", tny::RoutingType::DryAndWet, 0.25f, 1.0f);
    // A quarter of the dry signal plus the inverted wet one: 0.25 - 1. Once the plug-in is
    // detached, the dry quarter alone remains.
    EXPECT_EQ(GainAfter(0.1), -0.75);
    Engine().AttachDSP("AUX1");
    EXPECT_EQ(GainAfter(0.1), 0.25);

    // Even a quarter of 300000 is far above the 16-bit range, so each sample must stop at 32767
    // instead of wrapping round. The generator and the plug-in live on the stack and are taken off
    // the engine before the test ends.
    Engine().RegisterExternalDataGenerator(&loud, "AUX1");
    EXPECT_THAT(Step().right, Each(32767));
    Engine().UnregisterExternalDataGenerator(&loud);
    EXPECT_EQ(GainAfter(0.01), 0.25);
}

}  // namespace
}  // namespace test
