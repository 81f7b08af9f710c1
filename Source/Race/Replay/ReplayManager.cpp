/*
 * Records a race as blocks of timed frames plus a list of events, and plays it back from memory or
 * from a loaded file. Recorded times are stored relative to a start time, so playback runs on its
 * own position counted from 0. Each playback update moves that position, hands the registered
 * objects their events, finds the two frames around the position and shows the cars between them.
 * StartRecording only prepares storage; ResumeRecording and then SetStartTime must follow before
 * snapshots arrive. Recording and playback share the paused flag, the buffers and the event list.
 */
#include "Race/Replay/ReplayManager.h"

#include "App/Core/Log.h"
#include "Data/CarManager.h"
#include "GameOptions/GameOptions.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Car/RaceCar.h"
#include "host/Directories.h"
#include "ombrel/core/ByteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

constexpr std::array<char, 4> kMagic = {'S', 'P', 'H', 'P'};
constexpr uint8_t kVersion = 1;
// The time word and the camera: 4 + 56 = 60 bytes ahead of the car states of each frame.
constexpr size_t kFrameHeaderSize = 4 + ReplayManager::kCameraRecordSize;

using ombrel::core::ByteReader;

// The named locals fix the order of the reads. As arguments of an ordinary function call they
// could be evaluated in any order.
vector3df ReadVector(ByteReader& r)
{
    const float x = r.readF32();
    const float y = r.readF32();
    const float z = r.readF32();
    return {x, y, z};
}

ombrel::core::quaternion ReadQuaternion(ByteReader& r)
{
    const float x = r.readF32();
    const float y = r.readF32();
    const float z = r.readF32();
    const float w = r.readF32();
    return {x, y, z, w};
}

// Reads 14 floats, the 56 bytes of kCameraRecordSize. The camera's time is not among them;
// LoadReplay copies it from the frame.
RewindCameraState ReadCamera(ByteReader& r)
{
    RewindCameraState c;
    c.position = ReadVector(r);
    c.orientation = ReadQuaternion(r);
    c.up = ReadVector(r);
    c.target = ReadVector(r);
    c.fov = r.readF32();
    return c;
}

// The fields add up to the 80 bytes of kCarStateSize. A field added here must change that constant
// too, because LoadReplay checks the file's length with it.
RaceCarFrame ReadCarState(ByteReader& r)
{
    RaceCarFrame f;
    f.timeMs = r.readS32();
    f.position = ReadVector(r);
    f.engineRpm = r.readF32();
    f.frontWheelSpeed = r.readF32();
    f.rearWheelSpeed = r.readF32();
    f.gear = r.readS32();
    f.wheelSteerAngle = r.readF32();
    f.nodePosition = ReadVector(r);
    f.nodeRotation = ReadQuaternion(r);
    f.bodyTilt = ReadQuaternion(r);
    return f;
}

ReplayCarInfo ReadCarInfo(ByteReader& r)
{
    ReplayCarInfo info;
    info.settings.carId = r.readS32();
    for (int32_t& stage : info.settings.upgrades)
        stage = r.readS32();
    info.settings.racemod = r.readU8() != 0;
    // The race mod flag takes one byte, and with these three skipped bytes it fills a four-byte
    // word.
    r.skip(3);
    r.readArray(std::span<uint8_t>(info.renderFlags.bytes));
    r.skip(3);
    return info;
}

SRewindEvent ReadEvent(ByteReader& r)
{
    SRewindEvent e;
    e.sequence = r.readS32();
    e.kind = r.readS32();
    for (int32_t& word : e.payload)
        word = r.readS32();
    e.senderId = r.readS32();
    e.timeMs = r.readS32();
    return e;
}

// Returns false so that LoadReplay can log and leave in a single statement.
bool Fail(const std::string& path, const char* reason)
{
    LogWarning("replay: %s: %s", path.c_str(), reason);
    return false;
}

}  // namespace

ReplayManager& ReplayManager::GetInstance()
{
    static ReplayManager manager;
    return manager;
}

// Recording

std::unique_ptr<TimeReplayBuffer> ReplayManager::NewBuffer(size_t frames) const
{
    // The car arrays take their size from m_carCount, so it must be set before this call. The
    // frames exist at once, but `used` stays 0 until they are filled.
    auto buffer = std::make_unique<TimeReplayBuffer>();
    buffer->frames.resize(frames);
    for (ReplayFrame& frame : buffer->frames)
        frame.cars.resize(m_carCount);
    return buffer;
}

// With no race set up, the result keeps its defaults: track -1 and no cars. carCount also stays at
// 255 here; StartRecording derives it from the list.
ReplayRaceInfo ReplayRaceInfo::Capture()
{
    ReplayRaceInfo race;
    const RewindWorld& world = RewindManager::GetWorld();
    if (!world.HasRaceSetUp())
        return race;
    race.trackIndex = world.GetTrackIndex();
    race.raceType = static_cast<uint8_t>(world.GetRaceType());
    const CarManager& cars = CarManager::GetInstance();
    for (int i = 0; i < kRewindMaxCars; ++i)
    {
        // Stopping at the first empty slot keeps the position in the list equal to the racer's
        // slot number.
        const RacerBase* racer = world.GetRacer(i);
        if (!racer)
            break;
        ReplayCarInfo info;
        if (racer->GetCarIndex() >= 0 && racer->GetCarIndex() < cars.GetCarCount())
            info.settings.carId = cars.GetCarAt(racer->GetCarIndex()).m_id;
        // A racer of another type is still listed, with default race mod and render options, so
        // that the later cars keep their places.
        if (const auto* car = dynamic_cast<const RaceCarBase*>(racer))
        {
            info.settings.racemod = car->GetSetup().upgrades.racemod;
            info.renderFlags = car->GetSetup().renderOptions;
        }
        race.cars.push_back(info);
    }
    return race;
}

void ReplayManager::StartRecording()
{
    StartRecording(ReplayRaceInfo::Capture());
}

// Leaves m_recording as it is, so nothing is captured until ResumeRecording. The car count is
// fixed here for the whole recording, since each frame's array is sized by it.
void ReplayManager::StartRecording(ReplayRaceInfo race)
{
    if (m_hasData)
        Clear();
    m_startTime = -1;
    m_lastTime = -1;
    // At least one slot, whatever the option says. At 250 ms a frame, 720 frames last 180 seconds,
    // so the default three slots hold nine minutes.
    m_maxBuffers = std::max(1, GameOptions::GetIntValue("replay_buffer_max_slots", kDefaultMaxBuffers));
    m_buffers.reserve(static_cast<size_t>(m_maxBuffers));
    race.carCount = static_cast<uint8_t>(std::min<size_t>(race.cars.size(), kRewindMaxCars));
    race.cars.resize(race.carCount);
    m_carCount = race.carCount;
    m_carCursor = 0;
    m_race = std::make_unique<ReplayRaceInfo>(std::move(race));
    m_buffers.push_back(NewBuffer(kFramesPerBuffer));
    m_hasData = true;
}

// Also ends playback, as both modes use the same buffers.
void ReplayManager::ResumeRecording()
{
    m_playing = false;
    m_recording = true;
    m_paused = false;
}

void ReplayManager::PauseRecording()
{
    m_paused = true;
    m_recording = false;
}

// The result is always 0 and is no handle: UnregisterObject looks for the object's own
// GetRewindId. The pointer is kept, so the object must be unregistered before it is destroyed.
int ReplayManager::RegisterObject(IRewindable& object)
{
    m_objects.push_back(&object);
    return 0;
}

void ReplayManager::UnregisterObject(int id, bool keepEvents)
{
    const auto found = std::ranges::find_if(m_objects, [id](const IRewindable* o) { return o->GetRewindId() == id; });
    if (found != m_objects.end())
        m_objects.erase(found);
    if (!keepEvents)
    {
        std::erase_if(m_events, [id](const SRewindEvent& e) { return e.senderId == id; });
        // Erasing moves the remaining events to other indices, so the old cursor no longer fits.
        m_eventCursor = 0;
    }
}

void ReplayManager::SetStartTime(int32_t clockMs)
{
    // -1 marks a start that is not set, which makes the first call win. Calls made before
    // ResumeRecording or during a pause are ignored.
    if (m_recording && !m_paused && m_startTime == -1)
        m_startTime = clockMs;
}

void ReplayManager::ShiftStartTime(int32_t ms)
{
    // Affects only what is recorded afterwards. With a start of 1000 shifted by 500, a snapshot at
    // 4000 is stored as 2500 instead of 3000.
    if (m_recording && !m_paused && m_startTime != -1)
        m_startTime += ms;
}

void ReplayManager::RecordSnapshot(const RewindSnapshot& snapshot)
{
    if (!m_recording || m_paused || m_buffers.empty())
        return;
    if (m_buffers.back()->IsFull())
    {
        // Once all slots are full, further snapshots are dropped and the beginning of the race is
        // kept; nothing is overwritten.
        if (static_cast<int>(m_buffers.size()) >= m_maxBuffers)
            return;
        m_buffers.push_back(NewBuffer(kFramesPerBuffer));
    }
    TimeReplayBuffer& buffer = *m_buffers.back();
    CopyFrame(snapshot, buffer.frames[buffer.used]);
    ++buffer.used;
}

void ReplayManager::CopyFrame(const RewindSnapshot& snapshot, ReplayFrame& frame)
{
    // The start is subtracted without a check, so it must be set before the first snapshot.
    frame.timeMs = snapshot.timeMs - m_startTime;
    m_lastTime = frame.timeMs;
    for (size_t k = 0; k < m_carCount; ++k)
    {
        frame.cars[k] = snapshot.cars[k];
        // Each car carries a time of its own, which may differ from the frame's, so it is
        // converted separately.
        frame.cars[k].timeMs = snapshot.cars[k].timeMs - m_startTime;
    }
    frame.camera = snapshot.camera;
    frame.camera.timeMs = frame.timeMs;
}

void ReplayManager::RecordEvent(const SRewindEvent& event)
{
    // Unlike a snapshot, an event is refused while the start is unset. One stamped before the
    // start gets a negative time, which the first Update handles.
    if (!m_recording || m_paused || m_startTime == -1)
        return;
    SRewindEvent copy = event;
    copy.timeMs = event.timeMs - m_startTime;
    m_events.push_back(copy);
}

size_t ReplayManager::GetFrameCount() const
{
    size_t count = 0;
    for (const auto& buffer : m_buffers)
        count += buffer->used;
    return count;
}

// Keeps the registered objects and the start and last times. StartRecording and LoadReplay set
// those times themselves.
void ReplayManager::Clear()
{
    m_events.clear();
    m_eventCursor = 0;
    m_buffers.clear();
    m_bufferA = m_bufferB = m_frameA = m_frameB = 0;
    m_race.reset();
    m_hasData = false;
}

// Hands out each car's flags once, in racer order. Only StartRecording and LoadReplay move the
// cursor back to the first car.
std::optional<RenderOptionFlags> ReplayManager::NextCarRenderFlags()
{
    if (!m_race || m_carCursor >= m_carCount || m_carCursor >= m_race->cars.size())
        return std::nullopt;
    return m_race->cars[m_carCursor++].renderFlags;
}

// Playback

void ReplayManager::StartPlayback()
{
    m_recording = false;
    m_position = 0;
    // Position and remaining time add up to m_lastTime from here on, because Update moves the same
    // step from one to the other.
    m_remaining = m_lastTime;
    m_bufferA = m_bufferB = m_frameA = m_frameB = 0;
    m_eventCursor = 0;
    m_firstUpdate = true;
    m_playing = true;
    m_paused = false;
}

void ReplayManager::StopPlayback()
{
    // Update leaves this set after a backwards step, so it has to be cleared when playback ends.
    TimeRunsBackwards = false;
    m_playing = false;
    m_paused = false;
}

void ReplayManager::Update(int dtMs)
{
    // The frame count matters too: ShowPosition indexes the buffers without a check of its own.
    if (!m_playing || m_paused || GetFrameCount() == 0)
        return;
    // The product is truncated towards zero, so 1 ms at half speed moves nothing. Forwards the
    // step is cut to what remains: 160 with 100 left becomes 100. Backwards it is cut to the
    // position: -200 at position 50 becomes -50.
    int step = static_cast<int>(static_cast<float>(dtMs) * m_speed);
    // A file whose last frame lies before its start leaves less than nothing to play; forwards it stays put, and the
    // position never runs below 0.
    if (step > 0)
        step = std::clamp(m_remaining, 0, step);
    else
        step = std::max(step, -m_position);
    m_position += step;
    m_remaining -= step;
    TimeRunsBackwards = step < 0;

    // Ordinary steps begin at position 0 and would miss events from before the start. Once per
    // playback these are applied as one step: with a first event at -300, each event-driven object
    // gets its events later than -300 up to 0.
    if (m_firstUpdate && !m_events.empty() && m_events.front().timeMs < 0)
    {
        const int d = m_events.front().timeMs;
        for (IRewindable* object : m_objects)
        {
            if (!(object->GetRewindFlags() & IRewindable::kEventDriven))
                continue;
            m_collected.clear();
            for (const SRewindEvent& e : m_events)
                if (e.senderId == object->GetRewindId() && e.timeMs > d && e.timeMs <= 0)
                    m_collected.push_back(&e);
            if (!m_collected.empty())
                object->ApplyEvents(m_collected, d);
        }
    }
    m_firstUpdate = false;

    // Interpolated objects get this blank event for both ends, so only the position tells them
    // anything.
    static const SRewindEvent kNoEvent{};
    for (IRewindable* object : m_objects)
    {
        const uint32_t flags = object->GetRewindFlags();
        if (flags & IRewindable::kInterpolated)
            object->ApplyInterpolated(&kNoEvent, &kNoEvent, m_position);
        else if (flags & IRewindable::kEventDriven)
        {
            const bool any = CollectEvents(object->GetRewindId(), m_position, step, m_collected);
            // Called even when nothing was collected, then with an empty span. The sign is turned
            // round: a forward step of 40 arrives as -40, as in the pass for early events above.
            object->ApplyEvents(any ? std::span<const SRewindEvent* const>(m_collected)
                                    : std::span<const SRewindEvent* const>(),
                                -step);
        }
    }

    // Must come before ShowPosition, which reads the buffer and frame indices set here.
    FindFrames(m_position);
    ShowPosition(step);
}

void ReplayManager::ShowPosition(int stepMs)
{
    RewindWorld& world = RewindManager::GetWorld();
    const ReplayFrame& a = m_buffers[static_cast<size_t>(m_bufferA)]->frames[static_cast<size_t>(m_frameA)];
    const ReplayFrame& b = m_buffers[static_cast<size_t>(m_bufferB)]->frames[static_cast<size_t>(m_frameB)];
    const std::span<RaceCar* const> racers = world.GetRacers();
    // The game may have more or fewer racers than the recording; only those present in both are
    // moved.
    const size_t count = std::min(racers.size(), static_cast<size_t>(m_carCount));
    for (size_t i = 0; i < count; ++i)
        racers[i]->ShowReplayFrame(a.cars[i], b.cars[i], m_position, stepMs);
    // The camera's time never runs backwards; in reverse playback it is updated with 0.
    if (Camera* camera = world.GetCamera())
        camera->Update(stepMs < 0 ? 0 : stepMs);
}

// Searches in two levels, first for the buffer and then for the frame pair inside it. The previous
// result is kept and tried first, because playback usually moves by less than a frame. Times must
// ascend within and across buffers.
void ReplayManager::FindFrames(int32_t t)
{
    if (m_buffers.empty())
        return;
    const auto first = [this](int b) { return m_buffers[static_cast<size_t>(b)]->frames[0].timeMs; };
    const auto last = [this](int b) {
        const TimeReplayBuffer& buffer = *m_buffers[static_cast<size_t>(b)];
        return buffer.frames[buffer.used > 0 ? buffer.used - 1u : 0u].timeMs;
    };
    const auto lastUsed = [this](int b) {
        const TimeReplayBuffer& buffer = *m_buffers[static_cast<size_t>(b)];
        return buffer.used > 0 ? buffer.used - 1 : 0;
    };

    // Two different buffer indices mean that the last position fell in the gap between them. If it
    // still does, the stored frames remain right.
    bool cached = false;
    if (m_bufferA == m_bufferB)
        cached = t > first(m_bufferA) && t < last(m_bufferA);
    else if (t >= last(m_bufferA) && t <= first(m_bufferB))
        return;

    if (!cached)
    {
        int a = 0;
        int b = static_cast<int>(m_buffers.size()) - 1;
        while (b - a > 1)
        {
            const int mid = a + (b - a) / 2;
            if (t < first(mid))
                b = mid;
            else
                a = mid;
        }
        m_bufferA = a;
        m_bufferB = b;
        // With 250 ms frames from 0, the first full buffer ends at 179750 and the next starts at
        // 180000. Time 179900 lies between them, so the pair is frame 719 of one and frame 0 of
        // the other.
        if (a != b && t >= last(a) && t <= first(b))
        {
            m_frameA = lastUsed(a);
            m_frameB = 0;
            return;
        }
        // The halving never compares the time with the last buffer's start, so that is done here.
        if (b == static_cast<int>(m_buffers.size()) - 1 && t >= first(b))
            m_bufferA = m_bufferB;
        else
            m_bufferB = m_bufferA;
        // Equal indices mean no stored pair, which forces the search below after a change of
        // buffer.
        m_frameA = m_frameB = 0;
    }

    const TimeReplayBuffer& buffer = *m_buffers[static_cast<size_t>(m_bufferA)];
    const auto time = [&buffer](int f) { return buffer.frames[static_cast<size_t>(f)].timeMs; };
    if (m_frameA != m_frameB && time(m_frameA) <= t && t <= time(m_frameB))
        return;
    // An exact hit becomes frame B: with frames at 0, 250, 500 and 750, time 500 gives frames 1
    // and 2. Past the end the last two frames are chosen, and a single frame serves as both.
    int a = 0;
    int b = buffer.used >= 2 ? buffer.used - 1 : 0;
    while (b - a > 1)
    {
        const int mid = a + (b - a) / 2;
        if (time(mid) < t)
            a = mid;
        else
            b = mid;
    }
    m_frameA = a;
    m_frameB = b;
}

// At time 1000 a step of 40 covers 960 to 1000, and a step of -40 covers 1000 to 1040.
bool ReplayManager::CollectEvents(int id, int t, int d, std::vector<const SRewindEvent*>& out)
{
    // Forwards the step covers the time after the previous position up to the new one; backwards the reverse.
    const int old = t - d;
    return CollectSenderEvents(m_events, m_eventCursor, id, std::min(old, t), std::max(old, t), d > 0, out);
}

// The replay file

bool ReplayManager::LoadReplay(const std::string& requested)
{
    // The file is parsed into locals and moved into the members only after the last check, so a
    // failed load leaves no partial recording. The car count is the exception, since NewBuffer
    // needs it during the parse.
    Clear();
    m_startTime = -1;
    m_lastTime = -1;

    const std::string path =
        requested.empty() ? host::GetDirectory(host::Directory::Documents) + "/" + kDefaultFile : requested;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(path, "cannot be opened");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ByteReader r(bytes.data(), bytes.size());

    std::array<char, 4> magic{};
    r.readArray(std::span<char>(magic));
    if (!r.ok() || magic != kMagic)
        return Fail(path, "is not a replay");
    if (r.readU8() != kVersion || !r.ok())
        return Fail(path, "has an unknown version");

    auto race = std::make_unique<ReplayRaceInfo>();
    race->trackIndex = r.readS32();
    race->raceType = r.readU8();
    race->carCount = r.readU8();
    if (!r.ok())
        return Fail(path, "is cut short in its header");
    if (race->carCount > kRewindMaxCars)
        return Fail(path, "has more cars than a race");
    // Each count is checked against the bytes left before anything is allocated for it, so a
    // damaged count cannot ask for a huge array.
    if (!r.holds(race->carCount, kCarRecordSize))
        return Fail(path, "car count exceeds the file");
    for (int i = 0; i < race->carCount; ++i)
        race->cars.push_back(ReadCarInfo(r));
    m_carCount = race->carCount;
    m_carCursor = 0;

    const uint32_t frameCount = r.readU32();
    const size_t frameSize = kFrameHeaderSize + kCarStateSize * m_carCount;
    if (!r.ok() || !r.holds(frameCount, frameSize))
        return Fail(path, "frame count exceeds the file");
    std::vector<std::unique_ptr<TimeReplayBuffer>> buffers;
    for (uint32_t left = frameCount; left > 0;)
    {
        // The 16-bit `used` limits a buffer to 65535 frames: 100000 frames become buffers of 65535
        // and 34465.
        const uint32_t count = std::min<uint32_t>(left, kMaxBufferFrames);
        auto buffer = NewBuffer(count);
        for (ReplayFrame& frame : buffer->frames)
        {
            frame.timeMs = r.readS32();
            frame.camera = ReadCamera(r);
            frame.camera.timeMs = frame.timeMs;
            for (RaceCarFrame& car : frame.cars)
                car = ReadCarState(r);
        }
        buffer->used = static_cast<uint16_t>(count);
        buffers.push_back(std::move(buffer));
        left -= count;
    }

    const uint32_t eventCount = r.readU32();
    if (!r.ok() || !r.holds(eventCount, kEventSize))
        return Fail(path, "event count exceeds the file");
    std::deque<SRewindEvent> events;
    for (uint32_t i = 0; i < eventCount; ++i)
        events.push_back(ReadEvent(r));
    if (!r.ok())
        return Fail(path, "is cut short");

    m_race = std::move(race);
    m_buffers = std::move(buffers);
    m_events = std::move(events);
    // A file with no frames still loads and returns true, but HasData stays false and the last
    // time stays -1.
    if (!m_buffers.empty())
    {
        m_hasData = true;
        const TimeReplayBuffer& lastBuffer = *m_buffers.back();
        m_lastTime = lastBuffer.frames[lastBuffer.used - 1u].timeMs;
        m_remaining = m_lastTime;
        m_position = 0;
        m_bufferA = m_bufferB = m_frameA = m_frameB = 0;
        m_eventCursor = 0;
    }
    ApplyRaceToGame();
    return true;
}

void ReplayManager::ApplyRaceToGame() const
{
    RewindWorld& world = RewindManager::GetWorld();
    if (!world.HasRaceSetUp() || !m_race)
        return;
    // The type is kept unsigned in the file; the cast brings 255 back as -1.
    world.SetTrackAndRaceType(m_race->trackIndex, static_cast<int8_t>(m_race->raceType));
    for (size_t i = 0; i < m_race->cars.size(); ++i)
        world.SetCarSettings(static_cast<int>(i), m_race->cars[i].settings);
}
