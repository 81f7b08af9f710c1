#pragma once

#include "VSBlock.h"
#include "VSSegmentReader.h"

namespace tny::vs
{
/// Plays one segment into the mono mix, at any pitch, with a gain that moves only through short ramps.
class VSSound
{
public:
    /// Back to the start of the segment, silent and finished.
    void Reset();

    /// Decodes ahead. The only call made on the loader thread.
    void Refill() { m_reader.Refill(); }

    bool IsFinished() const { return m_finished; }

protected:
    VSSound(const VSSoundRecord& record, const VSBufferPlan& plan, VSBankStream& bank);
    ~VSSound() = default;

    /// Starts a fade to silence if the sound was audible and is asked to stop or pause.
    /// Answers whether it has to be rendered.
    bool EnterState(PlayState state);

    /// Adds one block, moving towards `gain`, or to silence while fading out. The sound sets in at frame `begin`,
    /// and a fall of its gain waits for frame `fallBegin`; either makes the ramp the start sound's cross-fade.
    void Render(const VSBlock& block, int32_t pitch, int32_t gain, int32_t begin, int32_t fallBegin = 0);

    VSSegmentReader m_reader;
    PlayState m_previousState = PlayState::Idle;
    int32_t m_gain = 0;         ///< Q14
    bool m_rampAllowed = true;  ///< otherwise the gain rises at once, for a sharp attack
    bool m_finished = true;
    bool m_mixed = false;  ///< since the last reset

private:
    class Resampler;

    struct Ramp
    {
        int32_t target = -1;  ///< -1 when idle
        int32_t framesLeft = 0;
    };

    void MixRamp(Resampler& source, int32_t frames);

    Ramp m_ramp;
    bool m_fadingOut = false;
};
}  // namespace tny::vs
