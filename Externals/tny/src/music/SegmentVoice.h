#pragma once

#include "music/NativeContainer.h"

#include <cstdint>

namespace tny
{

/// A fade of interactive music, exact to the frame.
struct SegmentFade
{
    static constexpr int kFullGain = 1 << 30;

    /// A negative delay shortens the fade instead; it is also cut to be over within `limit` frames. With no frames left
    /// there is no fade.
    static SegmentFade In(int delay, int length, int limit);
    static SegmentFade Out(int delay, int length, int limit, int startGain);

    bool IsActive() const { return framesLeft > 0; }
    /// Q30.
    int CurrentGain() const { return IsActive() ? gain : kFullGain; }

    int delay = 0;  ///< frames; meanwhile a fade-in is silent and a fade-out at full level
    int framesLeft = 0;
    int gain = 0;  ///< Q30
    int step = 0;  ///< Q30 per frame
    bool fadesOut = false;
};

/// One segment being played. Positions are frames.
struct SegmentVoice
{
    enum class Status
    {
        Idle,
        Playing,
        LastPass,
    };

    bool IsActive() const { return status != Status::Idle; }
    bool IsOnLastLoop() const { return loopsLeft == 1; }
    int FramesToLoopEnd() const { return loopEnd + 1 - frame; }

    void PlayLastPass()
    {
        status = Status::LastPass;
        loopsLeft = 1;
    }

    /// Adds interleaved frames to `mix` with the fade. Returns how many were added before a fade-out ended the voice.
    int AddWithFade(const int16_t* samples, int frames, int channels, int32_t* mix);

    const Segment* segment = nullptr;
    Status status = Status::Idle;
    int frame = 0;
    int loopStart = 0;
    int loopEnd = 0;  ///< inclusive
    int loopCount = 1;
    int loopsLeft = 1;
    bool playToEnd = false;
    SegmentFade fade;
};

}  // namespace tny
