// The replay reader, and the playback of what it read: the frames found for every time, and the events on the way.

#include "Fuzz/Support/FuzzInput.h"
#include "Race/Replay/ReplayManager.h"

namespace
{

constexpr int kFrameMs = 33;
constexpr int kPlaybackFrames = 300;

void Read(std::string_view input)
{
    ReplayManager replay;
    if (!replay.LoadReplay(fuzz::WriteScratchFile("replay.rep", input).string()))
        return;
    while (replay.NextCarRenderFlags())
    {
    }
    replay.FindFrames(replay.GetLastTime() / 2);
    replay.StartPlayback();
    std::vector<const SRewindEvent*> events;
    for (int frame = 0; frame < kPlaybackFrames && replay.IsPlaying(); ++frame)
    {
        replay.Update(kFrameMs);
        events.clear();
        replay.CollectEvents(0, replay.GetPosition(), kFrameMs, events);
    }
    replay.StopPlayback();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
