// The replay reader, and the playback of what it read: forwards to the end, backwards to the start and on again, with
// objects of the race registered as the rewind manager registers them, so that the events of the file reach them, and
// a game, without a device, that takes the race that the file describes.
//
// Input: the "replay.rep" file, then, optionally, the playback: one byte a frame (see `Step`).

#include "App/Game.h"
#include "Fuzz/Support/FuzzInput.h"
#include "Race/Replay/ReplayManager.h"

#include <algorithm>

namespace
{

constexpr int kFrameMs = 33;
/// Updates in each direction; a replay longer than that many frames is played in longer steps.
constexpr int kPlaybackFrames = 200;

/// An object of the race as the replay shows it. It reads every event that it is given, so that the sanitizer sees a
/// pointer into a list that has moved or shrunk.
class RaceObject final : public IRewindable
{
public:
    RaceObject(uint32_t flags, int id) : IRewindable(flags) { SetRewindId(id); }

    void ApplyInterpolated(const SRewindEvent* before, const SRewindEvent* after, int timeMs) override
    {
        m_seen +=
            static_cast<uint32_t>(before->kind) + static_cast<uint32_t>(after->kind) + static_cast<uint32_t>(timeMs);
    }
    void ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs) override
    {
        for (const SRewindEvent* event : events)
            m_seen += static_cast<uint32_t>(event->sequence) + static_cast<uint32_t>(event->timeMs) +
                      static_cast<uint32_t>(stepMs);
    }
    void OnRewindStart() override {}
    void OnRewindEnd() override {}

private:
    uint32_t m_seen = 0;
};

/// One byte of the playback script: its low two bits play a frame forwards, backwards, at the speed that the rest
/// gives (in eighths, up to four times as fast either way), or toggle the pause; the rest also scales the frame.
void Step(ReplayManager& replay, uint8_t byte, int frameMs)
{
    const int rest = byte >> 2;
    switch (byte & 3)
    {
    case 0: replay.SetPlaybackSpeed(1.0f); break;
    case 1: replay.SetPlaybackSpeed(-1.0f); break;
    case 2: replay.SetPlaybackSpeed(static_cast<float>(rest - 32) / 8.0f); break;
    default:
        if (replay.IsPaused())
            replay.Unpause();
        else
            replay.Pause();
        return;
    }
    replay.Update(frameMs * (1 + rest % 4));
}

void Play(ReplayManager& replay, std::string_view script)
{
    // Long enough steps to cross the whole recording, however long, in the frames given.
    const int frameMs = std::max(kFrameMs, replay.GetLastTime() / kPlaybackFrames);
    std::vector<const SRewindEvent*> events;
    replay.StartPlayback();
    if (script.empty())
    {
        for (const float speed : {1.0f, -1.0f, 2.5f})
        {
            replay.SetPlaybackSpeed(speed);
            for (int frame = 0; frame < kPlaybackFrames && replay.IsPlaying(); ++frame)
                replay.Update(frameMs);
        }
    }
    for (const char byte : script.substr(0, 3 * kPlaybackFrames))
    {
        Step(replay, static_cast<uint8_t>(byte), frameMs);
        replay.CollectEvents(1, replay.GetPosition(), frameMs, events);
    }
    replay.StopPlayback();
}

void SetUp()
{
    Game::Create();
}

void Read(std::string_view input)
{
    const auto files = fuzz::SplitFiles(input);
    ReplayManager replay;
    RaceObject between(IRewindable::kInterpolated, 0);
    RaceObject first(IRewindable::kEventDriven, 0);
    RaceObject second(IRewindable::kEventDriven, 1);
    for (RaceObject* object : {&between, &first, &second})
        replay.RegisterObject(*object);

    if (!replay.LoadReplay(fuzz::WriteScratchFile("replay.rep", files[0]).string()))
        return;
    while (replay.NextCarRenderFlags())
    {
    }
    replay.FindFrames(replay.GetLastTime() / 2);
    Play(replay, fuzz::FileAt(files, 1));
    replay.UnregisterObject(1, false);
    Play(replay, fuzz::FileAt(files, 1));
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.setUp = &SetUp, .read = &Read};
