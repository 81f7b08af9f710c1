/*
 * Checks the order in which NativePlaylist picks segments, and the samples that the .tzq fixtures
 * produce through Decoding. Several fixtures hold counting or constant samples, so a value in the
 * output tells what is playing and the expected signal can be written down exactly. The last test
 * sends music through the whole engine.
 */
#include "Support/TestFiles.h"
#include "Tny/Support/Decoding.h"
#include "Tny/Support/EngineRig.h"
#include "music/NativePlaylist.h"

#include <gmock/gmock.h>
#include <set>

namespace test
{
namespace
{

using Order = tny::NativePlaylist::Order;
using testing::Each;
using testing::ElementsAre;

/// Runs of consecutive numbers, both ends included.
Signal Counting(std::initializer_list<std::pair<int, int>> runs)
{
    Signal samples;
    for (const auto& [first, last] : runs)
    {
        for (int value = first; value <= last; ++value)
            samples.push_back(static_cast<int16_t>(value));
    }
    return samples;
}

/// Each group gets one element for each weight; segments are numbered through.
tny::NativePlaylist MakePlaylist(Order order, int plays, const std::vector<tny::PlaylistGroup>& groups,
                                 const std::vector<int>& weights)
{
    tny::NativePlaylist playlist(order, plays);
    for (int group = 0, index = 0; group < std::ssize(groups); ++group)
    {
        playlist.AddGroup(groups[group]);
        for (const int weight : weights)
        {
            playlist.AddPlaylistElement({.segment = index}, index, group, weight);
            ++index;
        }
    }
    return playlist;
}

// Takes a copy of the playlist, so the caller's is not advanced. Peek has to announce what Next
// then gives, and the limit stops a playlist that has no end of its own.
std::vector<int> Picks(tny::NativePlaylist playlist, int limit)
{
    std::vector<int> segments;
    while (std::ssize(segments) < limit)
    {
        const auto peeked = playlist.Peek();
        const auto next = playlist.Next();
        if (!next)
            break;
        EXPECT_EQ(peeked->segment, next->segment);
        segments.push_back(next->segment);
    }
    return segments;
}

TEST(NativePlaylist, FollowsItsOrderAndCounts)
{
    // The first number limits the passes through a group, the second the elements taken from it,
    // and -1 sets no limit. So {1, -1} plays a group once, and {-1, 3} below gives 0, 1, 0.
    const tny::SequentialGroup once({1, -1});
    EXPECT_THAT(Picks(MakePlaylist(Order::OneAfterAnother, 2, {once, once}, {1, 1}), 99),
                ElementsAre(0, 1, 2, 3, 0, 1, 2, 3));
    EXPECT_THAT(Picks(MakePlaylist(Order::InTurn, 1, {once, once}, {1, 1}), 99), ElementsAre(0, 2, 1, 3));
    EXPECT_THAT(Picks(MakePlaylist(Order::InTurn, 1, {tny::SequentialGroup({-1, 3})}, {1, 1}), 99),
                ElementsAre(0, 1, 0));
}

TEST(NativePlaylist, DrawsByWeightAndAvoidsRepeats)
{
    const auto weighted = Picks(MakePlaylist(Order::InTurn, 1, {tny::RandomGroup({-1, -1}, 0)}, {1, 3}), 4000);
    // Weight 3 against 1 takes three quarters of 4000 picks; the standard deviation is about 27,
    // so 120 leaves ample room.
    EXPECT_NEAR(std::ranges::count(weighted, 1), 3000, 120);

    const auto shuffled = Picks(MakePlaylist(Order::InTurn, 1, {tny::RandomGroup({3, -1}, -1)}, {1, 5, 0, 2}), 99);
    ASSERT_EQ(shuffled.size(), 12u);
    // Four different segments in each run of four picks, across the ends of passes too, mean that
    // later passes repeat the order of the first. The element with weight 0 is played as well.
    for (auto window = shuffled.begin(); window + 4 <= shuffled.end(); ++window)
        EXPECT_EQ(std::set(window, window + 4).size(), 4u);
}

TEST(InteractiveMusic, PlaysThePickupOnceLoopsBetweenTheCuesAndEndsWithTheTail)
{
    for (const int framesPerCall : {1, 250, 5000})
    {
        Decoding music(Fixture("loops.tzq"));
        // A sample is its own frame number: 800 frames up to the exit cue, 700 from the entry cue
        // at 100, then 900 with the tail, 2400 in all.
        EXPECT_EQ(music.Read(9999, framesPerCall), Counting({{0, 799}, {100, 799}, {100, 999}})) << framesPerCall;
        EXPECT_FALSE(music->HasData());
        music->Reset();
        EXPECT_EQ(music.Read(3), Counting({{0, 2}}));
    }
}

TEST(InteractiveMusic, LaysTheNextEntryCueOnTheExitCue)
{
    // Two segments of 1000 frames: the second enters at 700, so 300 frames carry the sum 1000 + 30
    // before it plays on alone for 700.
    Signal expected(700, 1000);
    expected.resize(1000, 1030);
    expected.resize(1700, 30);
    for (const int framesPerCall : {1, 333, 5000})
        EXPECT_EQ(Decoding(Fixture("overlap.tzq")).Read(9999, framesPerCall), expected) << framesPerCall;
}

TEST(InteractiveMusic, ChangesStateByItsRules)
{
    Decoding music(Fixture("states.tzq"));
    music.Read(100);
    EXPECT_FALSE(music->CanRequestState("high"));
    EXPECT_FALSE(music->CanRequestState("unknown"));
    ASSERT_TRUE(music->CanRequestState("tense"));

    music->RequestState("tense");
    const Signal crossFade = music.Read(300);
    // The fade goes from 10000 to -10000 in 200 frames, 100 a frame, and then holds: frame 50 is
    // at 5000.
    for (int frame = 0; frame < 300; ++frame)
        ASSERT_NEAR(crossFade[frame], 10000 - 100 * std::min(frame, 200), 2) << frame;

    music->RequestState("calm");
    music.Read(400);
    music->RequestState("low");
    const Signal atExitCue = music.Read(700);
    // low waits for the exit cue, so calm plays on for 600 frames after the request.
    EXPECT_THAT(SignalView(atExitCue).first(600), Each(10000));
    EXPECT_EQ(atExitCue[699], 100);

    music->RequestState("high");
    EXPECT_EQ(music.Read(10), Counting({{5101, 5110}}));
}

TEST(InteractiveMusic, QuickChangesNeverJump)
{
    Decoding music(Fixture("states.tzq"));
    Signal all = music.Read(50);
    // The fade to tense takes 200 frames, but the next request comes after 50, so calm is asked
    // for in the middle of a fade.
    for (const char* state : {"tense", "calm", "tense", "calm"})
    {
        music->RequestState(state);
        const Signal block = music.Read(50);
        all.insert(all.end(), block.begin(), block.end());
    }
    EXPECT_LT(LargestJump(all), 300);
}

TEST(InteractiveMusic, DecodesEveryEncodingAndRewindsToTheSameSamples)
{
    const std::pair<const char*, const char*> files[] = {
        {"ima.tzq", "stereo-own-ima.wav"}, {"ms.tzq", "stereo-own-ms.wav"}, {"mpc.tzq", "stereo.mpc"}};
    for (const auto& [name, plainName] : files)
    {
        Signal expected = Decoding(Fixture(plainName)).Read(20000);
        // The music plays frames 0 to 19999 and then again from 3000, 20000 + 17000 = 37000
        // frames; the factor 2 is for the stereo samples.
        const Signal secondPass(expected.begin() + 2 * 3000, expected.end());
        expected.insert(expected.end(), secondPass.begin(), secondPass.end());

        Decoding music(Fixture(name));
        EXPECT_LE(LargestDifference(music.Read(25000), expected), 1) << name;
        // Counted in bytes, 4 for a stereo frame: back by 8000 from 25000 to frame 17000, before
        // the join, so the rest crosses it again.
        music->Rewind(4 * 8000);
        const Signal rest = music.Read(99999);
        EXPECT_EQ(rest.size(), 2u * (37000 - 17000)) << name;
        EXPECT_LE(LargestDifference(rest, SignalView(expected).subspan(2 * 17000)), 1) << name;
    }
}

TEST(InteractiveMusic, AnEmitterAnswersARequestSoonerThanItsQueueIsLong)
{
    EngineRig rig;
    const auto emitter = rig.Play(rig.LoadFile(Fixture("states.tzq")));
    rig.Run(2.2);
    rig.Engine().RequestMusicState(emitter, "tense");
    const Signal mix = rig.Run(1.0).left;
    // The steady 10000 reaches the left channel as 7071, which is 10000 divided by the root of 2.
    // Within 0.35 s the new state has turned it to -7071, and the small jump shows that it faded
    // there.
    EXPECT_NEAR(mix.front(), 7071, 20);
    EXPECT_NEAR(Slice(mix, 0.35, 1.0).front(), -7071, 20);
    EXPECT_LT(LargestJump(mix), 10);
}

}  // namespace
}  // namespace test
