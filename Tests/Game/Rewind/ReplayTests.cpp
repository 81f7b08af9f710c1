#include "Race/CarSettings.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

class ReplayTest : public testing::Test
{
protected:
    // Runs after failed tests too, so a playback that was left running or backwards does not reach
    // the next test.
    void TearDown() override
    {
        replay.StopPlayback();
        replay.SetPlaybackSpeed(1.0f);
        replay.Clear();
    }

    bool Load(const char* name) { return replay.LoadReplay(test::Fixture(name).string()); }

    // The one instance that the whole program shares, not a fresh one for each test.
    ReplayManager& replay = ReplayManager::GetInstance();
};

TEST_F(ReplayTest, ReadsWhatTheWriterWrote)
{
    ASSERT_TRUE(Load("good.rep"));
    ASSERT_TRUE(replay.HasData());
    const ReplayRaceInfo& race = *replay.GetRaceInfo();
    EXPECT_EQ(race.trackIndex, 2);
    EXPECT_EQ(race.raceType, 5);
    ASSERT_EQ(race.carCount, 2);
    EXPECT_EQ(race.cars[0].settings.carId, 7);
    EXPECT_EQ(race.cars[0].settings.upgrades, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(race.cars[0].settings.racemod);
    EXPECT_EQ(race.cars[0].renderFlags.bytes[20], 20);
    EXPECT_EQ(race.cars[1].settings.carId, 3);
    EXPECT_FALSE(race.cars[1].settings.racemod);

    // Seven frames 250 ms apart cover 0 to 1500 ms, as both ends of the recording count.
    ASSERT_EQ(replay.GetFrameCount(), 7u);
    EXPECT_EQ(replay.GetLastTime(), 1500);
    for (size_t i = 0; i < 7; ++i)
    {
        const ReplayFrame& frame = replay.GetFrame(0, i);
        const int t = static_cast<int>(250 * i);
        EXPECT_EQ(frame.timeMs, t);
        EXPECT_FLOAT_EQ(frame.camera.position.Z, static_cast<float>(i));
        EXPECT_FLOAT_EQ(frame.camera.fov, 0.9f);
        EXPECT_FLOAT_EQ(frame.cars[0].nodePosition.X, 20.0f * t / 1000);
        EXPECT_FLOAT_EQ(frame.cars[1].nodePosition.X, 10.0f * t / 1000);
        EXPECT_FLOAT_EQ(frame.cars[1].nodePosition.Z, -4.0f);
        // Whole division by 3 gives gear 1 for frames 0 to 2, gear 2 for 3 to 5 and gear 3 for
        // frame 6.
        EXPECT_EQ(frame.cars[0].gear, 1 + static_cast<int>(i) / 3);
        EXPECT_FLOAT_EQ(frame.cars[0].nodeRotation.W, 1.0f);
    }
    ASSERT_EQ(replay.GetEvents().size(), 2u);
    EXPECT_EQ(replay.GetEvents()[0].kind, 1234);
    EXPECT_EQ(replay.GetEvents()[0].payload[5], 6);
    EXPECT_EQ(replay.GetEvents()[1].timeMs, 1200);

    // Each call moves on to the next car, so two cars give two results and the third call gives
    // none. The first call must therefore look at the flags and not only test for them.
    EXPECT_EQ(replay.NextCarRenderFlags()->bytes[3], 3);
    EXPECT_TRUE(replay.NextCarRenderFlags());
    EXPECT_FALSE(replay.NextCarRenderFlags());
}

TEST_F(ReplayTest, RefusesDamagedFilesAndForgetsTheOldRecording)
{
    for (const char* name :
         {"bad-magic.rep", "bad-version.rep", "cut-in-header.rep", "cut-in-cars.rep", "cut-in-frames.rep",
          "cut-in-events.rep", "too-many-cars.rep", "huge-frame-count.rep", "huge-event-count.rep", "missing.rep"})
    {
        // Loaded anew for each damaged file, so that there is a recording which the failed load
        // has to forget.
        ASSERT_TRUE(Load("good.rep"));
        EXPECT_FALSE(Load(name)) << name;
        EXPECT_FALSE(replay.HasData()) << name;
        EXPECT_EQ(replay.GetFrameCount(), 0u) << name;
        EXPECT_TRUE(replay.GetEvents().empty()) << name;
    }
}

TEST_F(ReplayTest, FileWithoutFramesHasNoData)
{
    ASSERT_TRUE(Load("no-frames.rep"));
    // The load succeeds and the race set-up can be read, but without a frame there is nothing to
    // play.
    EXPECT_FALSE(replay.HasData());
    EXPECT_EQ(replay.GetRaceInfo()->trackIndex, 4);
}

TEST_F(ReplayTest, PlaybackStaysInsideTheRecording)
{
    ASSERT_TRUE(Load("good.rep"));
    replay.StartPlayback();
    replay.SetPlaybackSpeed(-1.0f);
    replay.Update(33);
    // Going backwards from the start would give -33, which is held at 0.
    EXPECT_EQ(replay.GetPosition(), 0);
    replay.SetPlaybackSpeed(1.0f);
    replay.Update(1484);
    EXPECT_EQ(replay.GetRemaining(), 16);
    // 1484 + 33 would be 1517, which is cut to the last frame's time of 1500.
    replay.Update(33);
    EXPECT_EQ(replay.GetPosition(), 1500);
    EXPECT_EQ(replay.GetRemaining(), 0);
    replay.SetPlaybackSpeed(-1.0f);
    // Time turns round at the end without starting again: 1500 - 100 is 1400, and the global flag
    // for backward time follows the speed.
    replay.Update(100);
    EXPECT_EQ(replay.GetPosition(), 1400);
    EXPECT_TRUE(TimeRunsBackwards);
    replay.StopPlayback();
    EXPECT_FALSE(TimeRunsBackwards);
}

// A damaged file's only frame lies long before its start: forwards nothing is left to play, and backwards the position
// stays at 0 rather than running round to the far end of its range.
TEST_F(ReplayTest, ARecordingThatEndsBeforeItsStartStaysAtItsStart)
{
    ASSERT_TRUE(Load("before-start.rep"));
    replay.StartPlayback();
    for (const float speed : {1.0f, -1.0f})
    {
        replay.SetPlaybackSpeed(speed);
        replay.Update(33);
        EXPECT_EQ(replay.GetPosition(), 0) << speed;
    }
    replay.StopPlayback();
}

TEST_F(ReplayTest, FindsTheFramesAroundATime)
{
    ASSERT_TRUE(Load("good.rep"));
    struct Case
    {
        int timeMs;
        int frameA;
        int frameB;
    };
    // A time exactly on a frame makes that frame the later of the two, so 250 gives frames 0 and 1
    // and 251 gives 1 and 2. The last two cases go back after 1499, so the search must work in
    // both directions.
    for (const Case c :
         {Case{1, 0, 1}, Case{250, 0, 1}, Case{251, 1, 2}, Case{1499, 5, 6}, Case{700, 2, 3}, Case{10, 0, 1}})
    {
        replay.FindFrames(c.timeMs);
        EXPECT_EQ(replay.GetFrameA(), c.frameA) << c.timeMs;
        EXPECT_EQ(replay.GetFrameB(), c.frameB) << c.timeMs;
    }
}

TEST_F(ReplayTest, FramesCrossBufferBoundaries)
{
    replay.StartRecording(ReplayRaceInfo{});
    replay.ResumeRecording();
    // Frames are stored relative to this time, so the snapshot at 1000 becomes frame time 0 and
    // the one at 1250 becomes 250.
    replay.SetStartTime(1000);
    RewindSnapshot snapshot;
    // Ten frames more than all buffers hold, so that the last ones find no room.
    const int frames = ReplayManager::kFramesPerBuffer * ReplayManager::kDefaultMaxBuffers + 10;
    for (int i = 0; i < frames; ++i)
    {
        snapshot.timeMs = 1000 + 250 * i;
        replay.RecordSnapshot(snapshot);
    }
    // Full buffers drop what comes after them.
    ASSERT_EQ(replay.GetBufferCount(), static_cast<size_t>(ReplayManager::kDefaultMaxBuffers));
    // The 3 is the number of buffers, so it has to change together with kDefaultMaxBuffers.
    EXPECT_EQ(replay.GetFrameCount(), static_cast<size_t>(ReplayManager::kFramesPerBuffer) * 3);
    const int boundary = 250 * ReplayManager::kFramesPerBuffer;  // the first time of the second buffer
    // This time lies between the last frame of the first buffer and the first frame of the second,
    // so the pair spans both.
    replay.FindFrames(boundary - 100);
    EXPECT_EQ(replay.GetBufferA(), 0);
    EXPECT_EQ(replay.GetBufferB(), 1);
    EXPECT_EQ(replay.GetFrameA(), ReplayManager::kFramesPerBuffer - 1);
    EXPECT_EQ(replay.GetFrameB(), 0);
    // The second buffer has frames at 0, 250 and 500 after the boundary, so 300 lies between its
    // frames 1 and 2.
    replay.FindFrames(boundary + 300);
    EXPECT_EQ(replay.GetBufferA(), 1);
    EXPECT_EQ(replay.GetBufferB(), 1);
    EXPECT_EQ(replay.GetFrameA(), 1);
    EXPECT_EQ(replay.GetFrameB(), 2);
}

/// A race set-up without a scene: what a replay records from and puts back into.
class SetUpWorld final : public RewindWorld
{
public:
    bool HasScene() const override { return false; }
    std::span<RaceCar* const> GetRacers() override { return {}; }
    Camera* GetCamera() override { return nullptr; }

    // A race set-up can exist without a scene, and this is enough for a load to write into it.
    bool HasRaceSetUp() const override { return true; }
    int32_t GetTrackIndex() const override { return trackIndex; }
    int GetRaceType() const override { return raceType; }
    void SetTrackAndRaceType(int32_t track, int type) override
    {
        trackIndex = track;
        raceType = type;
    }
    void SetCarSettings(int slot, const CarSettings& settings) override { cars[slot] = settings; }

    // Differs from the track in the good recording, as the race type below does, so that a change
    // made by a load is visible.
    int32_t trackIndex = 9;
    int raceType = 1;
    std::map<int, CarSettings> cars;
};

TEST_F(ReplayTest, ALoadedReplayPutsItsRaceBackAndADamagedOneLeavesTheSetUpAlone)
{
    SetUpWorld world;
    RewindManager::SetWorld(&world);

    // The file breaks off among the cars. Track, race type and cars must be put back only after
    // the whole file was accepted, or the world would be left half changed.
    EXPECT_FALSE(Load("cut-in-cars.rep"));
    EXPECT_EQ(world.trackIndex, 9);
    EXPECT_EQ(world.raceType, 1);
    EXPECT_TRUE(world.cars.empty());

    ASSERT_TRUE(Load("good.rep"));
    EXPECT_EQ(world.trackIndex, 2);
    EXPECT_EQ(world.raceType, 5);
    // Checked before the lookups, because the map's index operator would add an entry for a
    // missing slot.
    ASSERT_EQ(world.cars.size(), 2u);
    EXPECT_EQ(world.cars[0].carId, 7);
    EXPECT_TRUE(world.cars[0].racemod);
    EXPECT_EQ(world.cars[1].carId, 3);

    // A recording takes the set-up that the race runs with, racers or none.
    replay.Clear();
    world.trackIndex = 4;
    // Without an argument the race set-up is taken from the world: track 4 as just set and race
    // type 5 as left by the load. No racers means no cars.
    replay.StartRecording();
    ASSERT_NE(replay.GetRaceInfo(), nullptr);
    EXPECT_EQ(replay.GetRaceInfo()->trackIndex, 4);
    EXPECT_EQ(replay.GetRaceInfo()->raceType, 5);
    EXPECT_EQ(replay.GetRaceInfo()->carCount, 0);
    // The manager keeps only a pointer, which must be taken back before the local world goes out
    // of scope.
    RewindManager::SetWorld(nullptr);
}

TEST_F(ReplayTest, EventsAreHandedOutOnceAStep)
{
    ASSERT_TRUE(Load("good.rep"));
    std::vector<const SRewindEvent*> found;
    // Old position 400 excluded, new position included.
    EXPECT_FALSE(replay.CollectEvents(1, 500, 100, found));
    // The position is the one reached after the step, and an event exactly on it belongs to that
    // step.
    EXPECT_TRUE(replay.CollectEvents(1, 400, 100, found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->timeMs, 400);
    EXPECT_FALSE(replay.CollectEvents(0, 1300, 100, found));
    // The same holds for a step of the other sign, which finds the event on its end at 1200.
    EXPECT_TRUE(replay.CollectEvents(0, 1200, -100, found));
}

}  // namespace
