#pragma once

#include "Race/Rewind/IRewindable.h"
#include "Race/Rewind/TimeRunsBackwards.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCarFrames.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

class RaceCar;
class RacerBase;
struct CarSettings;

/// ms; the clock of rewind and replay recording. It stands still while rewinding is disabled and never runs back.
extern int32_t RewindClock;

/// The most racers that a race has.
inline constexpr int kRewindMaxCars = 20;

/// One moment of the rewind window. All zero while empty.
struct RewindSnapshot
{
    int32_t timeMs = 0;  ///< RewindClock when taken; 0 = empty
    std::array<RaceCarFrame, kRewindMaxCars> cars{};
    /// Not owned; every entry has its own, so that a rewind resumes from the very moment shown.
    std::array<RaceCarKeyFrame, kRewindMaxCars>* fullGroup = nullptr;
    RewindCameraState camera;
};

/// What the rewind and the replay record and move: the current scene's cars and camera, and the race's set-up that a
/// replay keeps and puts back. The game's own answers from its current scene and set-up; a test installs its own.
class RewindWorld
{
public:
    virtual ~RewindWorld() = default;
    /// False while there is no scene, or the scene is of kind 0.
    virtual bool HasScene() const = 0;
    /// In racer order; at most kRewindMaxCars are recorded.
    virtual std::span<RaceCar* const> GetRacers() = 0;
    /// Null when there is none.
    virtual Camera* GetCamera() = 0;
    /// The race is in its start countdown, during which nothing is recorded.
    virtual bool IsCountdownRunning() const { return false; }
    virtual bool IsMultiplayerActive() const { return false; }
    /// Tells the sound how fast time runs: 1 forward, down to 0 while held.
    virtual void SetPitchAll(float /*pitch*/) {}

    // The race's set-up, as the replay records it and puts it back to show a saved race.
    /// False outside a game: a replay then records no set-up and changes none.
    virtual bool HasRaceSetUp() const { return false; }
    virtual int32_t GetTrackIndex() const { return -1; }
    virtual int GetRaceType() const { return -1; }
    /// The current scene's racer `index`; null past the last.
    virtual const RacerBase* GetRacer(int /*index*/) const { return nullptr; }
    /// Slot 0 is the player's.
    virtual CarSettings GetCarSettings(int slot) const;
    virtual void SetTrackAndRaceType(int32_t /*trackIndex*/, int /*raceType*/) {}
    virtual void SetCarSettings(int /*slot*/, const CarSettings& /*settings*/) {}
};

/// Records the last 10 seconds of a race, and takes the race back in it on the player's request: 40 snapshots at
/// 250 ms, each with the full state of every car, and the events of the registered objects. What leaves the window,
/// and what survives a rewind, goes to the replay. A race allows three rewinds of at most 9 seconds each.
///
/// One instance, created on first use. Game thread only. Taking a snapshot allocates nothing.
class RewindManager
{
public:
    static constexpr int kRingSize = 40;
    static constexpr int kSnapshotPeriodMs = 250;
    static constexpr int kFullGroupCount = kRingSize;  ///< one group for every entry
    static constexpr int kWindowMs = 10000;
    static constexpr int kMaxRewindMs = 9000;
    static constexpr int kMinRecordedMs = 3099;
    static constexpr int kMaxRewinds = 3;

    enum class Phase : int32_t
    {
        Moving = 0,
        AtLimit = 1,
    };

    static RewindManager& GetInstance();
    /// Null brings the game's own world back. `world` must live until it is replaced.
    static void SetWorld(RewindWorld* world);
    static RewindWorld& GetWorld();

    RewindManager();
    ~RewindManager();
    RewindManager(const RewindManager&) = delete;
    RewindManager& operator=(const RewindManager&) = delete;

    /// 0, or -1 when the object has an id already.
    int Register(IRewindable& object);
    /// Unknown ids change nothing. Unless `keepEvents`, the object's events go too.
    void Unregister(int id, bool keepEvents);
    /// Stamps the event with RewindClock (and, with the numbered flag, a sequence number) and keeps a copy. Dropped
    /// while rewinding or disabled.
    void AddEvent(SRewindEvent event, uint32_t flags);

    /// Records, once a frame of a race that is not rewinding.
    void Update(int dtMs);
    void TakeSnapshot(bool flushAll);
    /// Empties the window.
    void Reset();

    bool CanRewind() const;
    void BeginRewind();
    /// ms; positive goes back in time.
    void Step(int stepMs);
    void EndRewind();
    /// Ends the rewind once, however often it is called.
    void StopRewind();
    /// Fills `out` with the object's events that the step from `timeMs` by `stepMs` crosses.
    bool CollectEvents(int id, int timeMs, int stepMs, std::vector<const SRewindEvent*>& out);
    /// Puts everything into the recorded moment nearest to `timeMs`.
    void RestoreAt(int timeMs);
    /// Hands the window up to the snapshot nearest `timeMs` (the newest when 0 or less), and its events, to the
    /// replay. With `shift` the replay carries on from that snapshot.
    void CommitToReplay(int timeMs, bool shift);
    /// 0 while the rewind is held at a limit, else 1.
    float GetTimeFactor() const { return m_phase == Phase::AtLimit ? 0.0f : 1.0f; }

    /// On, or on anyway while a local-multiplayer session exists.
    void SetDisabled(bool on);
    bool IsDisabled() const { return m_disabled; }
    bool IsRewinding() const { return m_rewinding; }
    Phase GetPhase() const { return m_phase; }
    void SetAutoEnd(bool on) { m_autoEnd = on; }
    /// The race set-up and the countdown allow the maximum again.
    void ResetRewindsLeft() { m_rewindsLeft = m_maxRewinds; }
    int GetRecordedTime() const { return m_recordedMs; }
    int GetRewindTime() const { return m_rewindTimeMs; }
    /// ms that the running rewind has gone back from the moment that it began.
    int GetRewoundTime() const { return m_rewoundMs; }
    int GetBudgetLeft() const { return m_budgetLeftMs; }
    const RewindSnapshot& GetSnapshot(int index) const { return m_ring[static_cast<size_t>(index)]; }
    int GetRingIndex() const { return m_ringIndex; }
    size_t GetEventCount() const { return m_events.size(); }

private:
    using FullGroup = std::array<RaceCarKeyFrame, kRewindMaxCars>;

    RewindWorld& World() const { return GetWorld(); }
    void PruneEvents(int dtMs);
    /// The newest entry older than the rewind time, and the one after it.
    void FindEntries(int timeMs, int& older, int& newer) const;
    int NearestEntry(int timeMs) const;
    void ApplyInterpolatedTo(IRewindable& object, int timeMs) const;
    void ShowEntries(int older, int newer, int appliedStep);
    void ClearRing();

    int m_rewindsLeft = kMaxRewinds;
    int m_maxRewinds = kMaxRewinds;
    bool m_rewinding = false;
    bool m_ending = false;
    bool m_disabled = false;
    int m_nextId = 0;
    int m_nextSequence = 0;
    std::vector<IRewindable*> m_objects;  ///< not owned; in registration order
    std::deque<SRewindEvent> m_events;    ///< in time order
    size_t m_eventCursor = 0;
    int m_budgetLeftMs = -1;
    int m_rewindTimeMs = 0;
    int m_rewoundMs = 0;
    int m_stepSumMs = 0;
    int m_pruneTimerMs = 0;
    int m_recordedMs = 0;
    bool m_autoEnd = true;
    int m_ringIndex = 0;
    int m_snapshotTimerMs = 0;
    std::unique_ptr<std::array<RewindSnapshot, kRingSize>> m_ringStorage;
    std::array<RewindSnapshot, kRingSize>& m_ring;
    int m_groupIndex = 0;
    std::unique_ptr<std::array<FullGroup, kFullGroupCount>> m_groups;
    Phase m_phase = Phase::Moving;
    int m_limitTimerMs = 0;
    int m_entryOlder = 0;
    int m_entryNewer = 0;
    std::vector<const SRewindEvent*> m_collected;  ///< reused by every step
};
