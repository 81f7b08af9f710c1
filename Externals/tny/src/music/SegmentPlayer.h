#pragma once

#include "music/NativeContainer.h"
#include "music/SegmentVoice.h"
#include "music/TnyNativeSubDecoder.h"

#include <memory>
#include <optional>
#include <vector>

namespace tny
{

/// Everything that says where interactive music stands. A copy is a snapshot.
struct NativeSubDecoderState
{
    static constexpr int kNone = -1;

    std::vector<NativePlaylist> playlists;
    int previousState = kNone;
    int currentState = kNone;
    int targetState = kNone;
    std::optional<Transition> pendingTransition;
    PlaylistElement currentElement;

    SegmentVoice cut;       ///< silenced within one block, to make room
    SegmentVoice outgoing;  ///< the tail or the fade-out of the segment before
    SegmentVoice main;
    std::optional<int> switchPosition;  ///< the frame of the main voice at which the next element starts
    int leadIn = 0;                     ///< frames of silence before the main voice
    bool playing = true;
};

/// Plays the segments that the playlists choose: loops them between their cues, and moves from one to the next and
/// from state to state with up to three of them sounding.
class SegmentPlayer
{
public:
    SegmentPlayer(const NativeContainer& container, std::unique_ptr<TnyNativeSubDecoder> decoder);

    void Reset();
    /// False once the last segment has ended.
    bool IsPlaying() const { return m_state.playing; }

    /// Starts the first state, or schedules the transition to a later one. False when there is no rule for it.
    bool ChangeState(int state);

    /// Writes up to `frames` interleaved frames and returns how many.
    int Decode(int16_t* out, int frames);
    /// Moves on as `Decode` would, without reading anything.
    void Skip(int frames);

    const NativeSubDecoderState& GetState() const { return m_state; }
    void RestoreState(const NativeSubDecoderState& state) { m_state = state; }

private:
    enum class Output
    {
        Audible,
        Skipped,
    };

    int MixMultipleSegments(int frames, Output output);
    int MixMainVoice(int offset, int frames, Output output);
    int MixSideVoice(SegmentVoice& voice, int offset, int frames, Output output);
    int MixToLoopEnd(SegmentVoice& voice, int offset, int frames, Output output);
    void PassLoopEnd(SegmentVoice& voice);

    NativePlaylist& PlaylistOf(int state) { return m_state.playlists[m_container.statePlaylists[state]]; }
    int ToFrames(float seconds) const;
    int SwitchPositionFor(const PlaylistElement& following) const;

    bool AdvanceToNextElement(int leadIn);
    std::optional<PlaylistElement> PickAfterTransition(const TransitionRule& rule, bool restartPlaylist);
    bool IsTransitionInProgress() const;
    void TakeOverPosition(const TransitionRule& rule);
    void CutOutgoingVoice(const TransitionRule* rule);
    void FadeOutOutgoingVoice(const TransitionRule* rule);
    int FadeOutDelay(const TransitionRule& rule) const;
    void StartMainVoice(const PlaylistElement& element, int leadIn);
    void FadeInMainVoice(const PlaylistElement& element, const TransitionRule& rule, int leadIn);
    void PlanNextSwitch();

    const NativeContainer& m_container;
    const int m_channels;
    std::unique_ptr<TnyNativeSubDecoder> m_decoder;
    NativeSubDecoderState m_state;
    std::vector<int16_t> m_voiceBuffer;
    std::vector<int32_t> m_accumulator;
};

}  // namespace tny
