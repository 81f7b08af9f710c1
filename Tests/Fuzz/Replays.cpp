// The replay reader, and the playback of what it read: the frames found for every time, and the events on the way.

#include "Fuzz/Support/FuzzInput.h"
#include "Race/Replay/ReplayManager.h"

namespace
{

constexpr int kFrameMs = 33;
constexpr int kPlaybackFrames = 300;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReplayManager replay;
    if (!replay.LoadReplay(fuzz::WriteScratchFile("replay.rep", fuzz::Bytes(data, size)).string()))
        return 0;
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
    return 0;
}
