/*
 * Decides what follows the main voice and with which fades. ChangeState either switches at once or
 * stores the transition and a switch position; the mixing loop calls AdvanceToNextElement when
 * that position or the last loop end is reached. That method picks the element, hands the old main
 * voice to the outgoing slot and that slot's voice to the cut slot, then starts the new one and
 * fades it in. Its steps read the voices and state numbers that earlier steps leave behind, so
 * their order matters.
 */
#include "music/SegmentPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tny
{
namespace
{

constexpr int kNone = NativeSubDecoderState::kNone;
constexpr int kDefaultCutFrames = 256;
/// Longer than any segment, yet far from overflowing.
constexpr int kUnlimitedFrames = 1 << 29;

/// `frame` itself when no cue lies after it.
int FirstCueAfter(std::span<const int> cues, int frame)
{
    const auto cue = std::ranges::find_if(cues, [frame](int position) { return position > frame; });
    return cue != cues.end() ? *cue : frame;
}

}  // namespace

int SegmentPlayer::ToFrames(float seconds) const
{
    // Half the unlimited length, 2^28, so that a few such values add up without leaving int. NaN
    // needs its own test because clamp lets it through.
    constexpr float kLimit = kUnlimitedFrames / 2;
    const float frames = seconds * static_cast<float>(m_container.format.sampleRate);
    return std::isnan(frames) ? 0 : static_cast<int>(std::clamp(frames, -kLimit, kLimit));
}

/// The following element's entry cue is to fall on the main voice's exit cue.
int SegmentPlayer::SwitchPositionFor(const PlaylistElement& following) const
{
    // With an exit cue at 10000 and a pickup of 500 the switch falls at 9500. A pickup longer than
    // the way to the exit cue gives a negative position, which the mixer turns into a late start.
    const int pickup = following.startFromBeginning ? m_container.segments[following.segment].EntryCue() : 0;
    return m_state.main.segment->ExitCue() - pickup;
}

bool SegmentPlayer::ChangeState(int state)
{
    if (m_state.currentState != kNone)
    {
        const Transition* transition = m_container.FindTransition(m_state.currentState, state);
        if (!transition)
            return false;
        m_state.pendingTransition = *transition;
    }
    m_state.targetState = state;

    if (m_state.main.IsActive() && m_container.rules[m_state.pendingTransition->rule].sync != SyncType::Immediate)
    {
        if (const auto following = PlaylistOf(state).Peek())
        {
            // The transition stays pending until the switch is reached; a further ChangeState
            // before then replaces it.
            m_state.switchPosition = SwitchPositionFor(*following);
            return true;
        }
    }
    AdvanceToNextElement(0);
    return true;
}

/// The new segment starts in `leadIn` frames, or when that is negative, should have started so long ago.
/// False when nothing follows.
bool SegmentPlayer::AdvanceToNextElement(int leadIn)
{
    const auto transition = std::exchange(m_state.pendingTransition, std::nullopt);
    const TransitionRule* rule = transition ? &m_container.rules[transition->rule] : nullptr;
    const auto next = rule && m_state.targetState != m_state.currentState
                          ? PickAfterTransition(*rule, transition->restartPlaylist)
                          : PlaylistOf(m_state.targetState).Next();
    // Comes after the pick, which still needs the old numbers. An advance within one state makes
    // both numbers equal, and TakeOverPosition relies on that.
    m_state.previousState = std::exchange(m_state.currentState, m_state.targetState);
    m_state.switchPosition.reset();
    if (!next)
    {
        if (m_state.main.IsActive())
            m_state.main.PlayLastPass();
        return false;
    }

    const bool oldSegmentGoesOn = rule ? rule->sync != SyncType::Immediate || rule->fadeOutLength > 0.0f
                                       : m_state.currentElement.playToEnd || next->startFromBeginning;
    if (oldSegmentGoesOn && m_state.main.IsActive())
    {
        if (m_state.outgoing.IsActive())
            CutOutgoingVoice(rule);
        // The main voice is copied and left active, because StartMainVoice still reads the
        // position from it when that is to be kept.
        m_state.outgoing = m_state.main;
        FadeOutOutgoingVoice(rule);
    }
    StartMainVoice(*next, leadIn);
    if (rule)
        FadeInMainVoice(*next, *rule, leadIn);
    m_state.currentElement = *next;
    PlanNextSwitch();
    return true;
}

std::optional<PlaylistElement> SegmentPlayer::PickAfterTransition(const TransitionRule& rule, bool restartPlaylist)
{
    NativePlaylist& target = PlaylistOf(m_state.targetState);
    if (rule.keepPosition)
        TakeOverPosition(rule);
    else if (restartPlaylist)
        target.Rewind();

    // After taking over, the target already stands at the wanted element, and Next would step past
    // it.
    auto next = rule.keepPosition ? target.Current() : target.Next();
    if (next)
    {
        next->keepPosition = rule.keepPosition;
        next->startFromBeginning = rule.startFromBeginning;
    }
    return next;
}

/// True while the outgoing voice is still the one that the listener follows.
bool SegmentPlayer::IsTransitionInProgress() const
{
    const SegmentVoice& main = m_state.main;
    if (!main.IsActive() || !m_state.outgoing.IsActive())
        return false;
    // In a crossfade the louder voice leads; otherwise the old one does until the new segment has
    // played its pickup.
    if (m_state.currentElement.keepPosition)
        return main.fade.CurrentGain() < m_state.outgoing.fade.CurrentGain();
    return m_state.currentElement.startFromBeginning && main.frame < main.segment->EntryCue();
}

/// Puts the target playlist where the music is heard to be.
void SegmentPlayer::TakeOverPosition(const TransitionRule& rule)
{
    NativePlaylist* source = &PlaylistOf(m_state.currentState);
    if (IsTransitionInProgress())
    {
        NativePlaylist& previous = PlaylistOf(m_state.previousState);
        // Both voices came from one playlist, so its last pick is taken back to match the older
        // voice.
        if (&previous == source)
            previous.UndoNext();
        source = &previous;
        // AdvanceToNextElement goes on from the main voice, so the one being heard must sit there.
        std::swap(m_state.main, m_state.outgoing);
    }
    if (NativePlaylist& target = PlaylistOf(m_state.targetState); &target != source)
        target.SyncFrom(*source);

    if (ToFrames(rule.fadeOutLength) < 1)
        m_state.cut = m_state.outgoing = {};
}

void SegmentPlayer::CutOutgoingVoice(const TransitionRule* rule)
{
    SegmentVoice& voice = m_state.cut = m_state.outgoing;
    // A fade already running keeps its remaining length; failing that the rule's length counts,
    // then the default. Starting from the current gain avoids a jump in level.
    int length = voice.fade.framesLeft;
    if (length < 1 && rule)
        length = ToFrames(rule->fadeOutLength);
    if (length < 1)
        length = kDefaultCutFrames;
    const int limit = voice.segment->LastCue(voice.playToEnd) - voice.frame;
    voice.fade = SegmentFade::Out(0, length, limit, voice.fade.CurrentGain());
    voice.PlayLastPass();
}

void SegmentPlayer::FadeOutOutgoingVoice(const TransitionRule* rule)
{
    SegmentVoice& voice = m_state.outgoing;
    if (!rule)
    {
        voice.fade = {};
        voice.PlayLastPass();
        return;
    }

    voice.playToEnd = rule->playToEnd;
    const bool keepsLooping = rule->sync == SyncType::Immediate && !voice.IsOnLastLoop();
    // A voice that goes on looping cannot run out during the fade; any other has to be silent by
    // its last cue.
    const int limit = keepsLooping ? kUnlimitedFrames : voice.segment->LastCue(voice.playToEnd) - voice.frame;
    voice.fade = SegmentFade::Out(FadeOutDelay(*rule), ToFrames(rule->fadeOutLength), limit, voice.fade.CurrentGain());
    // Without a fade nothing else would stop a looping voice.
    if (!keepsLooping || !voice.fade.IsActive())
        voice.PlayLastPass();
}

int SegmentPlayer::FadeOutDelay(const TransitionRule& rule) const
{
    const Segment& segment = *m_state.outgoing.segment;
    const int frame = m_state.outgoing.frame;
    int syncPoint = frame;
    if (rule.sync == SyncType::NextCue)
        syncPoint = FirstCueAfter(segment.cues, frame);
    else if (rule.sync == SyncType::NextCustomCue)
        syncPoint = FirstCueAfter(segment.CustomCues(), frame);
    else if (rule.sync == SyncType::ExitCue)
        syncPoint = segment.ExitCue();
    // At 48000 Hz, frame 10000 with the sync point at 50000 and an offset of -0.5 s gives 40000 -
    // 24000 = 16000 frames.
    return syncPoint - frame + ToFrames(rule.fadeOutOffset);
}

void SegmentPlayer::StartMainVoice(const PlaylistElement& element, int leadIn)
{
    SegmentVoice& voice = m_state.main;
    const Segment& segment = m_container.segments[element.segment];
    m_state.playing = true;
    if (element.keepPosition && voice.IsActive())
    {
        // Only the segment is exchanged: the frame, loop bounds and loops left carry on from the
        // old one.
        voice.segment = &segment;
        voice.fade = {};
        m_state.leadIn = 0;
        return;
    }

    const int start = element.startFromBeginning ? 0 : segment.EntryCue();
    // A late start skips what was missed: a lead-in of -100 begins at frame 100, and at the exit
    // cue at the latest.
    voice = {.segment = &segment,
             .status = SegmentVoice::Status::Playing,
             .frame = leadIn < 0 ? std::min(-leadIn, segment.ExitCue()) : start,
             .loopStart = start,
             .loopEnd = segment.ExitCue(),
             .loopCount = element.loopCount,
             .loopsLeft = element.loopCount,
             .playToEnd = element.playToEnd,
             .fade = {}};
    m_state.leadIn = std::max(leadIn, 0);
}

void SegmentPlayer::FadeInMainVoice(const PlaylistElement& element, const TransitionRule& rule, int leadIn)
{
    SegmentVoice& voice = m_state.main;
    const int entryCue = voice.segment->EntryCue();
    const int length = ToFrames(rule.fadeInLength);
    int delay = 0;
    int reference = 0;  // the frame from which the fade is counted
    if (rule.sync == SyncType::Immediate)
    {
        // The fade is to end at the offset. A length of 2 s with an offset of 0.5 s gives -1.5 s,
        // which SegmentFade::In turns into a fade of 0.5 s.
        delay = ToFrames(rule.fadeInOffset - rule.fadeInLength);
        reference = voice.frame;
    }
    else if (rule.sync == SyncType::ExitCue && !element.keepPosition)
    {
        // The fade ends at the offset from the entry cue, and the lead-in counts because the fade
        // runs through it. From the beginning, lead-in 100, entry cue 500, length 200 and no
        // offset give 400, so it is over at 600, when the entry cue sounds.
        delay = ToFrames(rule.fadeInOffset) - length + leadIn + (element.startFromBeginning ? entryCue : 0);
        reference = element.startFromBeginning ? 0 : entryCue;
    }
    const int limit = voice.IsOnLastLoop() ? voice.segment->LastCue(rule.playToEnd) - reference : kUnlimitedFrames;
    voice.fade = SegmentFade::In(delay, length, limit);
}

/// Only segments that overlap need a switch position; the others simply follow at the loop end.
void SegmentPlayer::PlanNextSwitch()
{
    if (!m_state.main.IsOnLastLoop())
        return;
    const auto following = PlaylistOf(m_state.targetState).Peek();
    if (following && (following->startFromBeginning || m_state.currentElement.playToEnd))
        m_state.switchPosition = SwitchPositionFor(*following);
}

}  // namespace tny
