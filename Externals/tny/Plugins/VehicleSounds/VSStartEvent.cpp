/*
 * Plays its sound when play is asked for from idle or stop, and writes into the block when the
 * other sounds are to set in. Later blocks pass their state on to the sound until it is finished,
 * and then it is sent to idle.
 */
#include "VSStartEvent.h"

#include <utility>

namespace tny::vs
{
namespace
{
constexpr double kCrossFadeSeconds = 0.001;
}

VSStartEvent::VSStartEvent(const VSEventRecord& record, const VSSoundContext& context)
    : VSEvent(record, context), m_duration(record.duration)
{
}

VSEvent::Outcome VSStartEvent::Update(VSBlock& block, const VSEngineState&, bool withStartSound)
{
    VSEventSound& player = *m_players.front();
    const PlayState previous = std::exchange(m_previousRequest, block.state);
    // A resume from Pause is no standstill, so it sets off no new start sound.
    const bool fromStandstill = previous == PlayState::Idle || previous == PlayState::Stop;

    if (block.state != PlayState::Play || !player.IsFinished())
    {
        if (block.state == PlayState::Play || m_state == PlayState::Play)
            Send(player, block, block.state);
    }
    else if (withStartSound && fromStandstill)
    {
        block.start.rampFrames = static_cast<int32_t>(block.sampleRate * kCrossFadeSeconds);
        // The loop sets in 1 ms early, so that the cross-fade ends with the duration: 1.5 s at
        // 48000 Hz gives about 71952 frames, then 48 to fade.
        block.start.framesUntilLoop = static_cast<int32_t>((m_duration - kCrossFadeSeconds) * block.sampleRate);
        Send(player, block, PlayState::Play, false);
    }
    else if (m_state == PlayState::Play)
    {
        Send(player, block, PlayState::Idle);
    }
    return {};
}

void VSStartEvent::Reset()
{
    VSEvent::Reset();
    m_previousRequest = PlayState::Idle;
}
}  // namespace tny::vs
