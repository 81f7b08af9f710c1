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
        int length = requested + 1 < rampLength ? requested + 1 : std::min(requested, rampLength);
        if (m_frames < requested)
        {
            m_fadeFrames = std::min(rampLength, m_frames);
            length = std::min(m_frames - m_fadeFrames, rampLength);
        }
        m_left = PlanRamp(target.left - start.left, length);
        m_right = PlanRamp(target.right - start.right, length);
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
        const auto [shorter, longer] = std::minmax(m_left.frames, m_right.frames);
        mixSpan(shorter, {m_left.step, m_right.step});
        mixSpan(longer - shorter, m_left.frames > shorter ? Stereo{m_left.step, 0} : Stereo{0, m_right.step});
        mixSpan(m_frames - longer - m_fadeFrames, {});
        if (m_fadeFrames > 0)
            mixSpan(m_fadeFrames, {-std::abs(gains.left / m_fadeFrames), -std::abs(gains.right / m_fadeFrames)});
        return gains;
    }

private:
    struct Ramp
    {
        int step = 0;  ///< Q14 per frame
        int frames = 0;
    };

    /// A difference too small for the length moves by one each frame, and so takes fewer.
    Ramp PlanRamp(int difference, int length) const
    {
        if (length < 1)
            return {};
        if (std::abs(difference) < length)
            return {difference > 0 ? 1 : -1, std::abs(difference)};
        return {difference / length, std::min(length, m_frames)};
    }

    Stereo m_gains;  ///< Q14
    int m_frames;
    int m_fadeFrames = 0;
    Ramp m_left;
    Ramp m_right;
};

}  // namespace tny
