/*
 * Tests the rewind manager with a bare scene and a simulated clock, then the step that a held key
 * makes. While the race runs, the manager puts a snapshot into a ring about every quarter of a
 * second, and what falls out of the ring goes to the replay. A rewind moves back and forth within
 * a time budget, hands events or interpolated pairs to the registered objects, and on ending
 * passes the remaining recording to the replay. The clock, the direction flag, the world and the
 * replay are shared, so the fixture sets them before each test and clears the world and replay
 * afterwards.
 */
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "States/Race/SubStateRewind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <vector>

namespace
{

/// A scene without cars or camera: only time, the window and the events are recorded.
class BareWorld final : public RewindWorld
{
public:
    bool HasScene() const override { return true; }
    std::span<RaceCar* const> GetRacers() override { return {}; }
    Camera* GetCamera() override { return nullptr; }
    void SetPitchAll(float pitch) override { pitches.push_back(pitch); }

    std::vector<float> pitches;
};

/// Writes down what the manager hands it.
class Recorder final : public IRewindable
{
public:
    explicit Recorder(uint32_t flags) : IRewindable(flags) {}

    // Dereferences both pointers without a test, so the manager has to pass real records even for
    // an object without events. They are copied so that a test can still read them after the call.
    void ApplyInterpolated(const SRewindEvent* before, const SRewindEvent* after, int timeMs) override
    {
        interpolated.push_back({*before, *after, timeMs});
    }
    void ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs) override
    {
        // Keeps the times only, because the records behind the pointers belong to the caller.
        std::vector<int> times;
        for (const SRewindEvent* e : events)
            times.push_back(e->timeMs);
        applied.push_back({times, stepMs});
    }
    void OnRewindStart() override { ++starts; }
    void OnRewindEnd() override { ++ends; }

    struct Interpolation
    {
        SRewindEvent before;
        SRewindEvent after;
        int timeMs = 0;
    };
    struct Application
    {
        std::vector<int> times;
        int stepMs = 0;
    };
    std::vector<Interpolation> interpolated;
    std::vector<Application> applied;
    int starts = 0;
    int ends = 0;
};

class RewindTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The world is known before the first update, and the clock restarts at 0 so that the
        // snapshot times in the tests can be written as plain numbers.
        RewindManager::SetWorld(&world);
        RewindClock = 0;
        TimeRunsBackwards = false;
        ReplayManager::GetInstance().StartRecording(ReplayRaceInfo{});
        ReplayManager::GetInstance().ResumeRecording();
    }
    void TearDown() override
    {
        // An object that a test has already unregistered is passed over. The others have to go
        // before the fixture's members are destroyed, since the list of objects dies before the
        // manager that refers to them.
        for (Recorder& object : recorders)
            if (object.GetRewindId() != IRewindable::kNotRegistered)
                manager.Unregister(object.GetRewindId(), false);
        ReplayManager::GetInstance().Clear();
        RewindManager::SetWorld(nullptr);
    }

    /// Runs the race for `ms` in frames of `dtMs`, as the game does: the clock first, then the recording.
    void Record(int ms, int dtMs = 25)
    {
        // A length that is not a whole number of frames is rounded up to the next frame.
        for (int t = 0; t < ms; t += dtMs)
        {
            RewindClock += dtMs;
            manager.Update(dtMs);
        }
    }

    /// Registered with the manager, and unregistered after the test.
    Recorder& Add(uint32_t flags)
    {
        Recorder& object = recorders.emplace_back(flags);
        manager.Register(object);
        return object;
    }

    BareWorld world;
    RewindManager manager;
    // A deque, because adding at its end does not move the elements already there. The manager and
    // the references returned by Add point straight at them.
    std::deque<Recorder> recorders;
};

TEST_F(RewindTest, NeedsMoreThanThreeSecondsRecorded)
{
    Record(3000);
    EXPECT_FALSE(manager.CanRewind());
    // The limit is crossed only in the last frame: 3075 ms is not enough and 3100 ms is.
    Record(75);
    EXPECT_FALSE(manager.CanRewind());
    Record(25);
    EXPECT_TRUE(manager.CanRewind());
    manager.SetDisabled(true);
    EXPECT_FALSE(manager.CanRewind());
}

TEST_F(RewindTest, TakesASnapshotWhenTheTimerPassesAQuarterSecond)
{
    // A snapshot needs more than 250 ms on the timer. After the one at 300 the timer keeps 50, so
    // it stands at exactly 250 at 500 and fires only at 600, when it reads 350 and keeps 100.
    Record(1100, 100);
    // The timer keeps 50, 100, 50, 100 after each snapshot.
    ASSERT_EQ(manager.GetRingIndex(), 4);
    const int expected[] = {300, 600, 800, 1100};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager.GetSnapshot(i).timeMs, expected[i]) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(manager.GetSnapshot(i).fullGroup, nullptr) << i;
}

TEST_F(RewindTest, HandsWhatLeavesTheWindowToTheReplay)
{
    // Long enough to fill the ring and push a good part of the race out of it into the replay.
    Record(10000 + 40 * 250 + 250);
    const ReplayManager& replay = ReplayManager::GetInstance();
    ASSERT_GT(replay.GetFrameCount(), 0u);
    // The oldest ring entry is newer than what the replay has; together they are one sequence.
    const int oldestInRing = manager.GetSnapshot(manager.GetRingIndex()).timeMs;
    const ReplayFrame& last = replay.GetFrame(0, replay.GetFrameCount() - 1);
    // Frame times in the replay are relative to its start, so the start is added before comparing.
    // The last frame handed over must be exactly one snapshot period older than the ring's oldest,
    // without a gap or an overlap.
    EXPECT_EQ(last.timeMs + replay.GetStartTime(), oldestInRing - 250);
}

TEST_F(RewindTest, BudgetIsNineSecondsOrWhatWasRecordedLessOne)
{
    struct Case
    {
        int recordedMs;
        int budgetMs;
    };
    // The budget is the smaller of 9000 and the recorded time less 1000: 25000 is capped at 9000,
    // while 4000 leaves 3000.
    for (const Case c : {Case{25000, 9000}, Case{4000, 3000}})
    {
        RewindManager fresh;
        RewindManager::SetWorld(&world);
        for (int t = 0; t < c.recordedMs; t += 25)
        {
            RewindClock += 25;
            fresh.Update(25);
        }
        fresh.BeginRewind();
        ASSERT_TRUE(fresh.IsRewinding()) << c.recordedMs;
        EXPECT_EQ(fresh.GetBudgetLeft(), c.budgetMs) << c.recordedMs;
        int total = 0;
        // The bound of 1000 steps keeps a manager that never reaches its limit from hanging the
        // test. The larger budget needs 9000 / 25 = 360 steps.
        for (int i = 0; i < 1000 && fresh.GetPhase() == RewindManager::Phase::Moving; ++i)
        {
            const int before = fresh.GetRewindTime();
            fresh.Step(25);
            total += before - fresh.GetRewindTime();
        }
        EXPECT_EQ(total, c.budgetMs) << c.recordedMs;
        // Held at the limit: pushing further moves nothing.
        const int held = fresh.GetRewindTime();
        fresh.Step(25);
        EXPECT_EQ(fresh.GetRewindTime(), held);
        EXPECT_FLOAT_EQ(fresh.GetTimeFactor(), 0.0f);
        fresh.EndRewind();
    }
}

TEST_F(RewindTest, GoingForwardStopsAtThePresent)
{
    Record(5000);
    manager.BeginRewind();
    const int present = manager.GetRewindTime();
    // A positive step goes back in time and a negative one forward. After 25 back and 10 forward
    // the position is 15 ms before the present, so the next 25 forward must be cut to 15.
    manager.Step(25);
    manager.Step(-10);
    manager.Step(-25);  // 15 ms from the present
    EXPECT_EQ(manager.GetRewindTime(), present);
    EXPECT_EQ(manager.GetPhase(), RewindManager::Phase::AtLimit);
    EXPECT_FALSE(TimeRunsBackwards);
    // From the present only a step back leaves the limit.
    manager.Step(-25);
    EXPECT_EQ(manager.GetRewindTime(), present);
    manager.Step(25);
    EXPECT_EQ(manager.GetRewindTime(), present - 25);
    EXPECT_EQ(manager.GetPhase(), RewindManager::Phase::Moving);
    EXPECT_TRUE(TimeRunsBackwards);
}

TEST_F(RewindTest, AllowsThreeRewindsARace)
{
    for (int rewind = 0; rewind < 3; ++rewind)
    {
        // Each rewind sets the recorded time back to 0, so the race must run past the three-second
        // limit again before the next one.
        Record(3200);
        ASSERT_TRUE(manager.CanRewind()) << rewind;
        manager.BeginRewind();
        manager.Step(25);
        manager.StopRewind();
        EXPECT_FALSE(manager.IsRewinding());
        EXPECT_EQ(manager.GetRecordedTime(), 0);
    }
    // Enough time has been recorded here, so the refusal comes from the used-up count alone.
    Record(5000);
    EXPECT_FALSE(manager.CanRewind());
    // Beginning without the right to rewind has no effect, so the caller is not forced to ask
    // first.
    manager.BeginRewind();
    EXPECT_FALSE(manager.IsRewinding());
    manager.ResetRewindsLeft();
    EXPECT_TRUE(manager.CanRewind());
}

TEST_F(RewindTest, StoppingTwiceEndsTheRewindOnce)
{
    // Added directly and not through Add, because the returned id is checked. A second
    // registration gives -1 and leaves the first id in place.
    Recorder& object = recorders.emplace_back(IRewindable::kEventDriven);
    ASSERT_EQ(manager.Register(object), 0);
    EXPECT_EQ(manager.Register(object), -1);
    EXPECT_EQ(object.GetRewindId(), 0);
    Record(4000);
    manager.BeginRewind();
    // Start and end are told to each registered object, and the second stop finds no rewind
    // running and so tells nobody.
    EXPECT_EQ(object.starts, 1);
    manager.StopRewind();
    manager.StopRewind();
    EXPECT_EQ(object.ends, 1);
    EXPECT_FALSE(TimeRunsBackwards);
    manager.Unregister(object.GetRewindId(), false);
    EXPECT_EQ(object.GetRewindId(), IRewindable::kNotRegistered);
}

TEST_F(RewindTest, CollectsTheEventsThatAStepCrosses)
{
    Recorder& object = Add(IRewindable::kEventDriven);
    Recorder& other = Add(IRewindable::kEventDriven);
    for (int t = 4970; t <= 5005; ++t)
    {
        // The clock is set directly and no update runs. An event is stamped with this time when it
        // is added, which is why its own time is never set here.
        RewindClock = t;
        SRewindEvent event;
        event.senderId = object.GetRewindId();
        manager.AddEvent(event, IRewindable::kEventDriven);
        // The second sender has events at the same times, so a search that ignored the sender
        // would return each time twice.
        event.senderId = other.GetRewindId();
        manager.AddEvent(event, IRewindable::kEventDriven);
    }
    std::vector<const SRewindEvent*> found;
    const auto times = [&found] {
        std::vector<int> t;
        for (const SRewindEvent* e : found)
            t.push_back(e->timeMs);
        return t;
    };
    // The position is where the step of 25 back ends, so it came from 5000. The end belongs to the
    // step and the origin does not, which gives 4975 to 4999.
    ASSERT_TRUE(manager.CollectEvents(object.GetRewindId(), 4975, 25, found));
    std::vector<int> back;
    for (int t = 4975; t <= 4999; ++t)
        back.push_back(t);
    EXPECT_EQ(times(), back);
    // Forward from 4975 the step takes 4976 to 5000. With one end left out in each direction,
    // steps that follow one another hand out each event once.
    ASSERT_TRUE(manager.CollectEvents(object.GetRewindId(), 5000, -25, found));
    std::vector<int> forward;
    for (int t = 4976; t <= 5000; ++t)
        forward.push_back(t);
    EXPECT_EQ(times(), forward);
    // A step of 0 crosses nothing, and the list still holding the last result is emptied.
    EXPECT_FALSE(manager.CollectEvents(object.GetRewindId(), 5000, 0, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(RewindTest, NumbersEventsAndDropsThemWhileRewinding)
{
    Recorder& object = Add(IRewindable::kEventDriven);
    Record(4000);
    SRewindEvent event;
    event.sequence = 77;
    event.senderId = object.GetRewindId();
    // Without the event-driven flag the sender's own sequence number is kept. With it the manager
    // overwrites the 77 by counting from 0.
    manager.AddEvent(event, 0);
    manager.AddEvent(event, IRewindable::kEventDriven);
    manager.AddEvent(event, IRewindable::kEventDriven);
    EXPECT_EQ(manager.GetEventCount(), 3u);
    manager.BeginRewind();
    // Dropped, because objects replaying the past would otherwise record their events a second
    // time.
    manager.AddEvent(event, IRewindable::kEventDriven);
    EXPECT_EQ(manager.GetEventCount(), 3u);
    manager.EndRewind();
    // Ending the rewind empties the manager's own list, and the events are found in the replay
    // from then on.
    EXPECT_EQ(manager.GetEventCount(), 0u);
    // The events reached the replay with their numbers: the sender's own, then 0 and 1.
    const auto& events = ReplayManager::GetInstance().GetEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].sequence, 77);
    EXPECT_EQ(events[1].sequence, 0);
    EXPECT_EQ(events[2].sequence, 1);
}

TEST_F(RewindTest, InterpolatedObjectWithoutEventsGetsEmptyRecords)
{
    Recorder& object = Add(IRewindable::kInterpolated);
    Record(4000);
    manager.BeginRewind();
    manager.Step(25);
    ASSERT_EQ(object.interpolated.size(), 1u);
    // The object has sent no events, so both sides are empty records and not null pointers, with
    // kind 0, sender -1 and time 0. The time passed along is the one after the step.
    const Recorder::Interpolation& got = object.interpolated[0];
    EXPECT_EQ(got.timeMs, manager.GetRewindTime());
    EXPECT_EQ(got.before.kind, 0);
    EXPECT_EQ(got.before.senderId, -1);
    EXPECT_EQ(got.after.timeMs, 0);
    manager.EndRewind();
}

TEST_F(RewindTest, EverySnapshotKeepsTheCarsFullStateOfItsOwnMoment)
{
    // A rewind resumes the cars from the full state of the snapshot shown, never from an older one.
    Record(12000);
    std::set<const void*> groups;
    for (int index = 0; index < RewindManager::kRingSize; ++index)
    {
        const RewindSnapshot& snapshot = manager.GetSnapshot(index);
        ASSERT_NE(snapshot.timeMs, 0) << index;
        ASSERT_NE(snapshot.fullGroup, nullptr) << index;
        groups.insert(snapshot.fullGroup);
    }
    EXPECT_EQ(groups.size(), static_cast<size_t>(RewindManager::kRingSize)) << "no two moments share one";
}

TEST_F(RewindTest, ReplayCarriesOnFromTheSnapshotShown)
{
    Record(6000);
    ReplayManager& replay = ReplayManager::GetInstance();
    const int32_t startBefore = replay.GetStartTime();
    manager.BeginRewind();
    // Stays inside the budget, which is 5000 ms after 6 s of recording.
    for (int i = 0; i < 80; ++i)  // 2 s back
        manager.Step(25);
    const int shown = manager.GetRewindTime();
    manager.EndRewind();
    const size_t count = replay.GetFrameCount();
    ASSERT_GT(count, 0u);
    // Uses the start from before the rewind, because EndRewind moves the start and leaves the
    // frame times as they are.
    const int32_t lastRecorded = replay.GetFrame(0, count - 1).timeMs + startBefore;
    // The replay ends at the snapshot nearest to the moment shown, so it can be off by at most
    // half a period, 125 ms.
    EXPECT_LE(std::abs(lastRecorded - shown), RewindManager::kSnapshotPeriodMs / 2);
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(replay.GetFrame(0, i - 1).timeMs, replay.GetFrame(0, i).timeMs) << i;
    // The start moved on by as much as the rewind took back, so that the next frame follows without a gap.
    EXPECT_EQ(replay.GetStartTime() - startBefore, RewindClock - lastRecorded);
    EXPECT_EQ(replay.GetLastTime(), RewindClock - replay.GetStartTime());
}

}  // namespace

TEST(RewindPhase, AHeldKeyTakesBackAsMuchRaceASecondAtAnyFrameRate)
{
    // 25 ms of race for every 33 ms frame of the limiter's 30 a second, whatever frames the desktop keeps.
    constexpr float kHeldSpeed = SubStateRewind::kHoldSpeed;
    constexpr int kPaceMs = 33;
    constexpr int kHeldForMs = 2000;
    for (const int frameMs : {8, 33, 50, 83, 100})
    {
        for (const float direction : {1.0f, -1.0f})
        {
            // Holds the part of a millisecond that a frame could not move, and it has to live
            // across the frames of one hold. At 8 ms a frame the step is 25 * 8 / 33, about 6.06,
            // and dropping the rest would lose about 15 ms in 250 frames.
            float carry = 0.0f;
            int taken = 0;
            int held = 0;
            // The last frame may run past the 2000 ms, as 83 ms frames end at 2075, so the
            // expected value is worked out from the time really held.
            for (; held < kHeldForMs; held += frameMs)
                taken += SubStateRewind::HeldStep(direction * kHeldSpeed, frameMs, kPaceMs, carry);
            // At most the rest still in the carry may be missing, so the tolerance does not grow
            // with the number of frames.
            EXPECT_NEAR(taken, direction * kHeldSpeed * static_cast<float>(held) / kPaceMs, 1.0f)
                << frameMs << " ms a frame, direction " << direction;
        }
    }
    // At the limiter's own pace each frame moves the whole 25 ms, and nothing is left over.
    float carry = 0.0f;
    EXPECT_EQ(SubStateRewind::HeldStep(kHeldSpeed, kPaceMs, kPaceMs, carry), 25);
    EXPECT_EQ(carry, 0.0f);
}
