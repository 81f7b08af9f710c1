#include "VSEventSound.h"

namespace tny::vs
{
namespace
{
/// The start sound ignores the Doppler margin; the others swap segments, and so are never decoded whole.
VSBufferPlan PlanBuffers(const VSAudioSegment& segment, bool isStartSound, const VSSoundContext& context)
{
    return context.GetBufferSizes(segment, isStartSound ? 1.0f : kDopplerMargin, isStartSound);
}
}  // namespace

VSEventSound::VSEventSound(const VSSoundRecord& record, VSEventRecord::Kind kind, const VSSoundContext& context)
    : VSSound(record, PlanBuffers(record.segment, kind == VSEventRecord::Kind::Start, context), context.bank),
      m_isStartSound(kind == VSEventRecord::Kind::Start)
{
}

void VSEventSound::Update(const VSBlock& block, PlayState state, float gain, bool rampAllowed)
{
    // The start sound falls silent at the very frame at which the other sounds set in.
    const int32_t handOver = block.LoopBegins() ? block.start.framesUntilLoop : 0;
    if (m_isStartSound && (block.LoopRuns() || state != PlayState::Play))
        state = PlayState::Stop;
    if (!m_isStartSound && block.LoopBegins())
        m_gain = 0;

    if (state == PlayState::Play && m_previousState != PlayState::Play)
        m_finished = false;
    m_rampAllowed = rampAllowed;
    if (EnterState(state))
        Render(block, block.dopplerPitch, ToFactor(gain), m_isStartSound ? 0 : handOver, m_isStartSound ? handOver : 0);
}

void VSEventSound::LoadFrom(const VSEventSound& other)
{
    m_reader.LoadFrom(other.m_reader);
    Reset();
}
}  // namespace tny::vs
