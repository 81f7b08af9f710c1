#pragma once

#include "tny/AudioFormat.h"

#include <algorithm>
#include <cstdlib>

namespace tny
{

/// The gains of one voice through one block: a ramp towards the target, a hold, and a fade if the data ends here.
class GainEnvelope
{
public:
    /// `available` of the block's `requested` frames can be mixed. `rampLength` is the voice's, in frames.
    GainEnvelope(Stereo start, Stereo target, int requested, int available, int rampLength)
        : m_gains(start), m_frames(std::clamp(available, 0, requested))
    {
        if (m_frames == requested)
        {
            m_rampFrames = requested + 1 < rampLength ? requested + 1 : std::min(requested, rampLength);
        }
        else
        {
            m_fadeFrames = std::min(rampLength, m_frames);
            m_rampFrames = std::min(m_frames - m_fadeFrames, rampLength);
        }
        if (const int length = m_rampFrames; length > 0)
        {
            m_step.left = PlanStep(target.left - start.left, length);
            m_step.right = PlanStep(target.right - start.right, length);
        }
    }

    /// Adds `(nextFrame() * gains) >> kShift` to each frame of `out`, and returns the gains reached.
    template <int kShift, class NextFrame>
    Stereo Mix(int32_t* out, NextFrame nextFrame) const
    {
        Stereo gains = m_gains;
        const auto mixSpan = [&](int frames, Stereo step) {
            for (int i = 0; i < frames; ++i, out += kOutputChannels)
            {
                gains.left += step.left;
                gains.right += step.right;
                const Stereo frame = nextFrame();
                out[0] += (frame.left * gains.left) >> kShift;
                out[1] += (frame.right * gains.right) >> kShift;
            }
        };
        const int rampFrames = std::min(m_rampFrames, m_frames);
        mixSpan(rampFrames, m_step);
        mixSpan(m_frames - rampFrames - m_fadeFrames, {});
        if (m_fadeFrames > 0)
            mixSpan(m_fadeFrames, {-std::abs(gains.left / m_fadeFrames), -std::abs(gains.right / m_fadeFrames)});
        return gains;
    }

private:
    /// A difference too small for the ramp moves by one each frame, and shortens the ramp to match.
    int PlanStep(int difference, int length)
    {
        if (difference == 0 || difference / length != 0)
            return difference / length;
        m_rampFrames = std::abs(difference);
        return difference > 0 ? 1 : -1;
    }

    Stereo m_gains;  ///< Q14
    Stereo m_step;   ///< Q14 per frame
    int m_frames;
    int m_rampFrames = 0;
    int m_fadeFrames = 0;
};

}  // namespace tny
