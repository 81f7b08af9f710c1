/*
 * Keeps a ring of snapshots and a list of events while the race runs, and plays both back in a
 * rewind. `Update()` fills the ring and hands events that grow too old to `ReplayManager`.
 * `BeginRewind()` sets how far back the player may go, `Step()` moves the time shown and brings
 * objects, cars and camera to it, and `EndRewind()` restores the nearest snapshot, commits what
 * remains to the replay and empties the window. `RewindClock` stamps both snapshots and events, so
 * the two can be matched by time.
 */
#include "Race/Rewind/RewindManager.h"

#include "Race/CarSettings.h"
#include "Race/Replay/ReplayManager.h"
#include "Render/Car/RaceCar.h"

#include <algorithm>
#include <cstdlib>

int32_t RewindClock = 0;

namespace
{

constexpr int kPrunePeriodMs = 1000;
constexpr int kLimitHoldMs = 1000;
constexpr float kPitchPerMs = 0.04f;
constexpr int kCameraBlendA = 0;  // the camera's rewind timers after a restore
constexpr int kCameraBlendMs = 1500;

RewindWorld* g_world = nullptr;

// Given to an interpolated object in place of a missing neighbour, so that it gets no null
// pointer; its sender is -1.
const SRewindEvent kNoEvent{};

}  // namespace

RewindWorld& DefaultRewindWorld();

RewindManager& RewindManager::GetInstance()
{
    static RewindManager manager;
    return manager;
}

void RewindManager::SetWorld(RewindWorld* world)
{
    g_world = world;
}

RewindWorld& RewindManager::GetWorld()
{
    return g_world ? *g_world : DefaultRewindWorld();
}

CarSettings RewindWorld::GetCarSettings(int /*slot*/) const
{
    return {};
}

// `m_ring` refers into `m_ringStorage`, which must stay declared before it: members are
// initialised in the order of their declaration.
RewindManager::RewindManager()
    : m_ringStorage(std::make_unique<std::array<RewindSnapshot, kRingSize>>()), m_ring(*m_ringStorage),
      m_groups(std::make_unique<std::array<FullGroup, kFullGroupCount>>())
{
}

RewindManager::~RewindManager() = default;

// Registration and events

int RewindManager::Register(IRewindable& object)
{
    if (object.GetRewindId() >= 0)
        return -1;
    // Ids go up from 0 and are not given out again, so events kept after `Unregister()` cannot
    // pass for those of a newer object.
    object.SetRewindId(m_nextId++);
    m_objects.push_back(&object);
    ReplayManager::GetInstance().RegisterObject(object);
    return 0;
}

void RewindManager::Unregister(int id, bool keepEvents)
{
    ReplayManager::GetInstance().UnregisterObject(id, keepEvents);
    const auto found = std::ranges::find_if(m_objects, [id](const IRewindable* o) { return o->GetRewindId() == id; });
    if (found == m_objects.end())
        return;
    (*found)->SetRewindId(IRewindable::kNotRegistered);
    m_objects.erase(found);
    if (!keepEvents)
    {
        std::erase_if(m_events, [id](const SRewindEvent& e) { return e.senderId == id; });
        m_eventCursor = 0;
    }
}

void RewindManager::AddEvent(SRewindEvent event, uint32_t flags)
{
    if (m_rewinding || m_disabled)
        return;
    if (flags & IRewindable::kEventDriven)
        event.sequence = m_nextSequence++;
    // The clock never runs back, so adding at the end keeps the list in time order, on which
    // pruning and searching rely.
    event.timeMs = RewindClock;
    m_events.push_back(event);
}

void RewindManager::SetDisabled(bool on)
{
    m_disabled = on || World().IsMultiplayerActive();
}

// Recording

void RewindManager::Update(int dtMs)
{
    if (m_disabled || World().IsCountdownRunning())
        return;
    // Before the scene check, so that old events still reach the replay while there is no scene.
    PruneEvents(dtMs);
    if (!World().HasScene())
        return;
    m_recordedMs += dtMs;
    m_snapshotTimerMs += dtMs;
    if (m_snapshotTimerMs > kSnapshotPeriodMs)
    {
        // The remainder is kept, so that the period does not drift: sixteen frames of 16 ms make
        // 256, which takes a snapshot and leaves 6. A frame of 600 ms takes one snapshot, not two.
        m_snapshotTimerMs %= kSnapshotPeriodMs;
        TakeSnapshot(false);
    }
}

void RewindManager::PruneEvents(int dtMs)
{
    m_pruneTimerMs += dtMs;
    if (m_pruneTimerMs <= kPrunePeriodMs)
        return;
    m_pruneTimerMs -= kPrunePeriodMs;
    const int32_t cut = RewindClock - kWindowMs;
    ReplayManager& replay = ReplayManager::GetInstance();
    size_t count = 0;
    while (count < m_events.size() && m_events[count].timeMs <= cut)
        replay.RecordEvent(m_events[count++]);
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count));
    // The cursor is an index, so it moves down with the list: 30 becomes 18 when 12 events go.
    m_eventCursor = m_eventCursor >= count ? m_eventCursor - count : 0;
}

void RewindManager::TakeSnapshot(bool flushAll)
{
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.SetStartTime(RewindClock);

    // Once the ring is full, this entry is the oldest one, and it goes to the replay before it is
    // overwritten.
    RewindSnapshot& s = m_ring[static_cast<size_t>(m_ringIndex)];
    if (s.timeMs != 0)
        replay.RecordSnapshot(s);
    else if (flushAll && replay.GetFrameCount() == 0)
        for (int i = 0; i < m_ringIndex; ++i)
            replay.RecordSnapshot(m_ring[static_cast<size_t>(i)]);

    // Every entry carries the cars' full state, so that a rewind resumes from the very moment shown.
    s.timeMs = RewindClock;
    // The group index and the ring index move together and both return to 0 in `ClearRing()`, so
    // with as many groups as entries no two entries share one.
    s.fullGroup = &(*m_groups)[static_cast<size_t>(m_groupIndex)];
    m_groupIndex = (m_groupIndex + 1) % kFullGroupCount;

    const std::span<RaceCar* const> racers = World().GetRacers();
    const size_t count = std::min(racers.size(), static_cast<size_t>(kRewindMaxCars));
    for (size_t k = 0; k < count; ++k)
    {
        racers[k]->SaveFrame(s.cars[k]);
        s.cars[k].timeMs = s.timeMs;
        racers[k]->SaveKeyFrame((*s.fullGroup)[k]);
        (*s.fullGroup)[k].frame = &s.cars[k];
    }
    if (Camera* camera = World().GetCamera())
    {
        s.camera = camera->GetRewindSnapshot();
        s.camera.timeMs = s.timeMs;
    }
    m_ringIndex = (m_ringIndex + 1) % kRingSize;
}

void RewindManager::ClearRing()
{
    m_ringIndex = 0;
    m_snapshotTimerMs = 0;
    m_groupIndex = 0;
    // A time of 0 is what marks an entry as empty; its cars and camera stay until they are
    // overwritten.
    for (RewindSnapshot& s : m_ring)
    {
        s.timeMs = 0;
        s.fullGroup = nullptr;
    }
}

// Drops the window without giving it to the replay, and leaves the number of rewinds left as it
// is.
void RewindManager::Reset()
{
    m_events.clear();
    m_eventCursor = 0;
    m_recordedMs = 0;
    ClearRing();
}

// Rewinding

bool RewindManager::CanRewind() const
{
    return !m_disabled && m_recordedMs >= kMinRecordedMs && m_rewindsLeft > 0;
}

void RewindManager::BeginRewind()
{
    if (!CanRewind())
        return;
    --m_rewindsLeft;
    m_rewindTimeMs = RewindClock;
    m_stepSumMs = 0;
    // The oldest second of a full window is kept back: 5000 ms recorded allow 4000, and anything
    // above 10000 allows 9000.
    m_budgetLeftMs = m_recordedMs > kWindowMs ? kMaxRewindMs : m_recordedMs - (kWindowMs - kMaxRewindMs);
    m_recordedMs = 0;
    m_rewoundMs = 0;
    // The callbacks must not register or unregister objects, which would change the list during
    // the walk.
    for (IRewindable* object : m_objects)
    {
        if (object->GetRewindFlags() & IRewindable::kInterpolated)
            object->PrepareRewind();
        object->OnRewindStart();
    }
    // Gives the ring an entry for the moment that the rewind starts from, so that the time shown
    // lies at or before the newest entry.
    TakeSnapshot(false);
    m_phase = Phase::Moving;
    m_rewinding = true;
    m_ending = false;
    m_eventCursor = m_events.empty() ? 0 : m_events.size() - 1;
}

void RewindManager::Step(int step)
{
    if (!m_rewinding || m_disabled)
        return;
    const float pitch = std::abs(static_cast<float>(step) * kPitchPerMs);
    int applied = 0;
    if (m_phase == Phase::AtLimit)
    {
        const bool leaving = (m_budgetLeftMs <= 0 && step < 0) || (m_rewoundMs <= 0 && step > 0);
        if (leaving)
        {
            m_rewoundMs += step;
            m_budgetLeftMs -= step;
            if (m_budgetLeftMs >= 1 && m_rewoundMs >= 1)
            {
                m_phase = Phase::Moving;
                applied = step;
            }
            m_limitTimerMs = kLimitHoldMs;
        }
        else
        {
            if (m_limitTimerMs >= 1)
            {
                m_limitTimerMs -= std::abs(step);
                if (m_limitTimerMs < 0 && m_autoEnd)
                {
                    EndRewind();
                    return;
                }
            }
        }
        World().SetPitchAll(pitch);
    }
    else
    {
        // `m_rewoundMs` and `m_budgetLeftMs` keep the same sum through the whole rewind. A step
        // past either end is cut to what is left: with 2000 rewound and a budget of 10, a step of
        // 16 applies 10 and leaves 2010 and 0.
        const int oldRewound = m_rewoundMs;
        const int oldBudget = m_budgetLeftMs;
        m_rewoundMs += step;
        m_budgetLeftMs -= step;
        if (m_rewoundMs >= 0 && m_budgetLeftMs >= 0)
            applied = step;
        else
        {
            if (step >= 1)
            {
                applied = oldBudget;
                m_rewoundMs = oldRewound + oldBudget;
                m_budgetLeftMs = 0;
            }
            else
            {
                applied = -oldRewound;
                m_budgetLeftMs = oldBudget + oldRewound;
                m_rewoundMs = 0;
            }
            m_phase = Phase::AtLimit;
            m_limitTimerMs = kLimitHoldMs;
        }
        World().SetPitchAll(pitch);
    }

    m_rewindTimeMs -= applied;
    m_stepSumMs += applied;
    TimeRunsBackwards = applied > 0;

    for (IRewindable* object : m_objects)
    {
        const uint32_t flags = object->GetRewindFlags();
        if (flags & IRewindable::kInterpolated)
            ApplyInterpolatedTo(*object, m_rewindTimeMs);
        else if (flags & IRewindable::kEventDriven)
        {
            // While the rewind is held at a limit `applied` is 0: nothing is collected, but the
            // object is still called, with no events.
            const bool any = CollectEvents(object->GetRewindId(), m_rewindTimeMs, applied, m_collected);
            object->ApplyEvents(any ? std::span<const SRewindEvent* const>(m_collected)
                                    : std::span<const SRewindEvent* const>(),
                                applied);
        }
    }

    FindEntries(m_rewindTimeMs, m_entryOlder, m_entryNewer);
    ShowEntries(m_entryOlder, m_entryNewer, applied);
}

void RewindManager::ApplyInterpolatedTo(IRewindable& object, int timeMs) const
{
    const SRewindEvent* before = nullptr;
    const SRewindEvent* after = nullptr;
    // From the newest event back, so that `after` ends as the closest later one. With events at
    // 1000, 2000 and 3000, a time of 2000 gives 2000 as `before` and 3000 as `after`.
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
    {
        if (it->senderId != object.GetRewindId())
            continue;
        if (it->timeMs <= timeMs)
        {
            before = &*it;
            break;
        }
        after = &*it;
    }
    object.ApplyInterpolated(before ? before : &kNoEvent, after ? after : &kNoEvent, timeMs);
}

void RewindManager::FindEntries(int timeMs, int& older, int& newer) const
{
    older = (m_ringIndex + kRingSize - 1) % kRingSize;
    // Walks back from the newest entry to one that is older than `timeMs`, or empty. An entry at
    // exactly `timeMs` becomes the newer one: of 1000, 1250 and 1500, a time of 1250 gives 1000
    // and 1250.
    for (int n = 0; n < kRingSize; ++n)
    {
        const RewindSnapshot& s = m_ring[static_cast<size_t>(older)];
        if (s.timeMs == 0 || s.timeMs < timeMs)
            break;
        older = (older + kRingSize - 1) % kRingSize;
    }
    newer = (older + 1) % kRingSize;
}

int RewindManager::NearestEntry(int timeMs) const
{
    if (timeMs <= 0)
        return (m_ringIndex + kRingSize - 1) % kRingSize;
    int older = 0;
    int newer = 0;
    FindEntries(timeMs, older, newer);
    const int toOlder = std::abs(timeMs - m_ring[static_cast<size_t>(older)].timeMs);
    const int toNewer = std::abs(m_ring[static_cast<size_t>(newer)].timeMs - timeMs);
    // An empty entry is never the nearer one.
    if (m_ring[static_cast<size_t>(older)].timeMs == 0)
        return newer;
    if (m_ring[static_cast<size_t>(newer)].timeMs == 0)
        return older;
    // A tie goes to the older entry: between 1000 and 1250, 1125 gives 1000 and 1126 gives 1250.
    return toNewer < toOlder ? newer : older;
}

void RewindManager::ShowEntries(int older, int newer, int appliedStep)
{
    const RewindSnapshot& a = m_ring[static_cast<size_t>(older)];
    const RewindSnapshot& b = m_ring[static_cast<size_t>(newer)];
    const std::span<RaceCar* const> racers = World().GetRacers();
    const size_t count = std::min(racers.size(), static_cast<size_t>(kRewindMaxCars));
    for (size_t k = 0; k < count; ++k)
        racers[k]->ShowRewindFrame(a.cars[k], b.cars[k], m_rewindTimeMs, appliedStep, GetTimeFactor());
    // After the cars: a camera that keeps its place beside the player's car follows the car as it is shown now.
    if (Camera* camera = World().GetCamera())
        camera->BlendRewindSnapshots(a.camera, b.camera, m_rewindTimeMs);
}

// `t` is the time after the step. A step of 16 that ends at 5000 takes events from 5000 up to just
// before 5016; one of -16 takes those after 4984, up to and at 5000. Steps in one direction thus
// meet without gap or overlap.
bool RewindManager::CollectEvents(int id, int t, int d, std::vector<const SRewindEvent*>& out)
{
    // Forwards the step covers the time from `t` up to just before `t + d`; backwards from just after `t + d` to `t`.
    return CollectSenderEvents(m_events, m_eventCursor, id, std::min(t, t + d), std::max(t, t + d), d < 0, out);
}

void RewindManager::EndRewind()
{
    if (!m_rewinding)
        return;
    for (IRewindable* object : m_objects)
        object->OnRewindEnd();
    // Before the clearing below, as both calls read the snapshots and the events.
    RestoreAt(m_rewindTimeMs);
    CommitToReplay(m_rewindTimeMs, true);
    m_events.clear();
    m_eventCursor = 0;
    m_recordedMs = 0;
    ClearRing();
    World().SetPitchAll(1.0f);
    // Cleared this late, so that events which objects add in the callbacks above are dropped.
    m_rewinding = false;
    m_ending = false;
    m_budgetLeftMs = -1;
    m_phase = Phase::Moving;
}

void RewindManager::StopRewind()
{
    if (!m_rewinding || m_ending)
        return;
    // Turns away a second call made from a callback while `EndRewind()` is at work.
    m_ending = true;
    TimeRunsBackwards = false;
    EndRewind();
}

void RewindManager::RestoreAt(int timeMs)
{
    const int k = NearestEntry(timeMs);
    const RewindSnapshot& shown = m_ring[static_cast<size_t>(k)];
    // The cars resume at the snapshot's own time, not at `timeMs`: with 1000 and 1250 in the ring,
    // 1200 brings them to 1250.
    const int32_t T = shown.timeMs;

    for (IRewindable* object : m_objects)
    {
        const uint32_t flags = object->GetRewindFlags();
        if (flags & IRewindable::kInterpolated)
            ApplyInterpolatedTo(*object, timeMs);
        else if (flags & IRewindable::kEventDriven)
        {
            const int d = T - timeMs;
            const bool any = CollectEvents(object->GetRewindId(), timeMs, d, m_collected);
            object->ApplyEvents(
                any ? std::span<const SRewindEvent* const>(m_collected) : std::span<const SRewindEvent* const>(), d);
        }
    }

    // An entry that `TakeSnapshot()` filled has its group, so the search ends at once; with an
    // empty ring the cars stay as they are.
    int group = k;
    for (int n = 0; n < kRingSize && !m_ring[static_cast<size_t>(group)].fullGroup; ++n)
        group = (group + kRingSize - 1) % kRingSize;
    if (const FullGroup* full = m_ring[static_cast<size_t>(group)].fullGroup)
    {
        const std::span<RaceCar* const> racers = World().GetRacers();
        const size_t count = std::min(racers.size(), static_cast<size_t>(kRewindMaxCars));
        for (size_t c = 0; c < count; ++c)
            racers[c]->RestoreKeyFrame((*full)[c]);
    }

    if (Camera* camera = World().GetCamera())
    {
        camera->Reset(true);
        camera->SetRewindTimers(kCameraBlendA, kCameraBlendMs);
        camera->SetRewindSnapshot(shown.camera);
    }
}

void RewindManager::CommitToReplay(int timeMs, bool shift)
{
    ReplayManager& replay = ReplayManager::GetInstance();
    const int k = NearestEntry(timeMs);
    const int32_t T = m_ring[static_cast<size_t>(k)].timeMs;

    // Goes back to the oldest entry of the unbroken run before `k`. In a full ring with the newest
    // at 4 and `k` at 3, it passes 0 and 39 and stops at 5, since entry 4 is later than `T`.
    int first = k;
    for (int n = 0; n < kRingSize - 1; ++n)
    {
        const int before = (first + kRingSize - 1) % kRingSize;
        const RewindSnapshot& s = m_ring[static_cast<size_t>(before)];
        if (s.timeMs == 0 || s.timeMs >= T)
            break;
        first = before;
    }
    for (int i = first;; i = (i + 1) % kRingSize)
    {
        if (m_ring[static_cast<size_t>(i)].timeMs != 0)
            replay.RecordSnapshot(m_ring[static_cast<size_t>(i)]);
        if (i == k)
            break;
    }
    // A rewind does not turn the clock back, so the replay is told the gap: a clock of 20000 and a
    // snapshot at 15000 give 5000.
    if (shift)
        replay.ShiftStartTime(RewindClock - T);
    // Events after `T` belong to the stretch that was rewound, and `EndRewind()` drops them.
    // Pruned events have left the list, so they are not sent twice.
    for (const SRewindEvent& e : m_events)
    {
        if (e.timeMs > T)
            break;
        replay.RecordEvent(e);
    }
}
