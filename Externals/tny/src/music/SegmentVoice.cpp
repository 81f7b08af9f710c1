/*
 * Plans linear fades and mixes a voice's samples with them, frame by frame. A fade lives inside
 * its voice, so a fade-out that finishes also resets the voice to idle, and callers must check for
 * that before using its segment.
 */
#include "music/SegmentVoice.h"

#include <algorithm>

namespace tny
{
namespace
{

constexpr int kHalfShift = 15;

SegmentFade Plan(int delay, int length, int limit, int startGain, int endGain)
{
    // A delay of -100 turns 300 frames into 200, still from start to end gain.
    length += std::min(delay, 0);
    delay = std::max(delay, 0);
    length = std::min(length, limit - delay);
    if (length < 1)
        return {};
    return {delay, length, startGain, (endGain - startGain) / length, endGain == 0};
}

}  // namespace

SegmentFade SegmentFade::In(int delay, int length, int limit)
{
    return Plan(delay, length, limit, 0, kFullGain);
}

SegmentFade SegmentFade::Out(int delay, int length, int limit, int startGain)
{
    return Plan(delay, length, limit, startGain, 0);
}

int SegmentVoice::AddWithFade(const int16_t* samples, int frames, int channels, int32_t* mix)
{
    int done = 0;
    for (; done < frames && fade.IsActive(); ++done)
    {
        const int waitingGain = fade.fadesOut ? SegmentFade::kFullGain : 0;
        // Q30 is cut to Q15, so that a 16-bit sample times the gain fits in 32 bits.
        const int gain = (fade.delay > 0 ? waitingGain : fade.gain) >> kHalfShift;
        for (int i = done * channels; i < (done + 1) * channels; ++i)
            mix[i] += (samples[i] * gain) >> kHalfShift;

        if (fade.delay > 0)
        {
            --fade.delay;
            continue;
        }
        fade.gain += fade.step;
        if (--fade.framesLeft == 0 && fade.fadesOut)
        {
            *this = {};
            return done + 1;
        }
    }
    for (int i = done * channels; i < frames * channels; ++i)
        mix[i] += samples[i];
    return frames;
}

}  // namespace tny
