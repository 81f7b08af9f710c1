#pragma once

#include "Race/CarSettings.h"
#include "Race/Cars/RenderOptionFlags.h"
#include "Race/Rewind/IRewindable.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCarFrames.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct RewindSnapshot;

/// One recorded moment. Times are relative to the start of the recording.
struct ReplayFrame
{
    std::vector<RaceCarFrame> cars;  ///< one per racer, in racer order
    int32_t timeMs = 0;
    RewindCameraState camera;
};

/// A block of frames, allocated with its car arrays so that recording only copies.
struct TimeReplayBuffer
{
    std::vector<ReplayFrame> frames;  ///< capacity frames, `used` of them filled
    uint16_t used = 0;

    uint16_t Capacity() const { return static_cast<uint16_t>(frames.size()); }
    bool IsFull() const { return used >= frames.size(); }
};

/// One racer of a recording; the file's car record.
struct ReplayCarInfo
{
    CarSettings settings;
    RenderOptionFlags renderFlags;
};

/// The race that a recording shows.
struct ReplayRaceInfo
{
    int32_t trackIndex = -1;
    uint8_t raceType = 255;
    uint8_t carCount = 255;
    int32_t spare = 0;
    std::vector<ReplayCarInfo> cars;

    /// The game's track, race type and racers: each one's car, race mod and render options; no stages.
    static ReplayRaceInfo Capture();
};

/// Keeps the whole race for the replay: its description, a frame every 250 ms and the registered objects' events. The
/// rewind manager feeds it; the replay states play it back. It also reads the replay file "replay.rep".
///
/// One instance, created on first use. Game thread only.
class ReplayManager
{
public:
    static constexpr uint16_t kFramesPerBuffer = 720;  ///< three minutes
    /// A buffer counts its frames in 16 bits, so a loaded replay spreads over as many as it needs.
    static constexpr uint32_t kMaxBufferFrames = UINT16_MAX;
    static constexpr int kDefaultMaxBuffers = 3;
    static constexpr const char* kDefaultFile = "replay.rep";
    static constexpr size_t kCarRecordSize = 48;
    static constexpr size_t kCameraRecordSize = 56;
    static constexpr size_t kCarStateSize = 80;
    static constexpr size_t kEventSize = 40;

    static ReplayManager& GetInstance();

    ReplayManager() = default;
    ReplayManager(const ReplayManager&) = delete;
    ReplayManager& operator=(const ReplayManager&) = delete;

    // Recording
    /// A new, empty recording of the race that the game is about to run.
    void StartRecording();
    /// The same with a race description given.
    void StartRecording(ReplayRaceInfo race);
    void ResumeRecording();
    void PauseRecording();
    bool IsRecording() const { return m_recording; }
    int RegisterObject(IRewindable& object);
    void UnregisterObject(int id, bool keepEvents);
    /// Sets time 0 of the recording, once.
    void SetStartTime(int32_t clockMs);
    void ShiftStartTime(int32_t ms);
    void RecordSnapshot(const RewindSnapshot& snapshot);
    void RecordEvent(const SRewindEvent& event);

    // Playback
    void StartPlayback();
    void Pause() { m_paused = true; }
    void Unpause() { m_paused = false; }
    void StopPlayback();
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    void SetPlaybackSpeed(float speed) { m_speed = speed; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    bool GetAutoPlay() const { return m_autoPlay; }
    /// Moves the playback position by dt × speed and shows the cars there.
    void Update(int dtMs);
    /// Sets the frames around `timeMs`: frame A the last one below it, frame B the next.
    void FindFrames(int32_t timeMs);
    bool CollectEvents(int id, int timeMs, int stepMs, std::vector<const SRewindEvent*>& out);

    // The replay file
    /// Reads a recording; empty means "replay.rep". False, with one log line, when the file is missing or damaged;
    /// the old recording is gone either way. On success the recorded race is put into the game.
    bool LoadReplay(const std::string& path = {});
    /// The render-option flags of the next car of the recording, while there are cars left.
    std::optional<RenderOptionFlags> NextCarRenderFlags();
    void Clear();

    bool HasData() const { return m_hasData; }
    const ReplayRaceInfo* GetRaceInfo() const { return m_race.get(); }
    int32_t GetStartTime() const { return m_startTime; }
    int32_t GetLastTime() const { return m_lastTime; }
    int32_t GetPosition() const { return m_position; }
    int32_t GetRemaining() const { return m_remaining; }
    size_t GetBufferCount() const { return m_buffers.size(); }
    size_t GetFrameCount() const;
    const ReplayFrame& GetFrame(size_t buffer, size_t frame) const { return m_buffers[buffer]->frames[frame]; }
    const std::deque<SRewindEvent>& GetEvents() const { return m_events; }
    int GetFrameA() const { return m_frameA; }
    int GetFrameB() const { return m_frameB; }
    int GetBufferA() const { return m_bufferA; }
    int GetBufferB() const { return m_bufferB; }

private:
    std::unique_ptr<TimeReplayBuffer> NewBuffer(size_t frames) const;
    void CopyFrame(const RewindSnapshot& snapshot, ReplayFrame& frame);
    void ShowPosition(int stepMs);
    /// Puts the loaded race into the game.
    void ApplyRaceToGame() const;

    std::unique_ptr<ReplayRaceInfo> m_race;
    bool m_recording = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_hasData = false;
    bool m_firstUpdate = false;
    std::vector<IRewindable*> m_objects;  ///< not owned
    std::deque<SRewindEvent> m_events;    ///< times relative to the start
    size_t m_eventCursor = 0;
    int32_t m_startTime = -1;
    int32_t m_lastTime = -1;
    int32_t m_position = 0;
    int32_t m_remaining = 0;
    std::vector<std::unique_ptr<TimeReplayBuffer>> m_buffers;
    int m_maxBuffers = kDefaultMaxBuffers;
    int m_bufferA = 0;
    int m_bufferB = 0;
    int m_frameA = 0;
    int m_frameB = 0;
    uint8_t m_carCount = 0;
    uint8_t m_carCursor = 0;
    float m_speed = 1.0f;
    bool m_autoPlay = true;
    std::vector<const SRewindEvent*> m_collected;
};
