/*
 * Mixes up to three segment voices into one stream of PCM and takes them through their loops.
 * Decode and Skip share one path, so as long as the data can be read, skipping leaves the state
 * where decoding would. The main voice sets the pace: at its switch position or last loop end
 * AdvanceToNextElement may replace it, and the older voices are mixed alongside. ChangeState has
 * to come before the first block, because a block with no active voice clears the playing flag.
 */
#include "music/SegmentPlayer.h"

#include "tny/AudioFormat.h"

#include <algorithm>

namespace tny
{

SegmentPlayer::SegmentPlayer(const NativeContainer& container, std::unique_ptr<TnyNativeSubDecoder> decoder)
    : m_container(container), m_channels(container.format.channels), m_decoder(std::move(decoder))
{
    Reset();
}

void SegmentPlayer::Reset()
{
    m_state = {};
    // The playlists are copied because playing moves them on while the container stays const; a
    // snapshot then holds their positions too.
    m_state.playlists = m_container.playlists;
    for (NativePlaylist& playlist : m_state.playlists)
        playlist.Shuffle();
}

int SegmentPlayer::Decode(int16_t* out, int frames)
{
    const int produced = MixMultipleSegments(frames, Output::Audible);
    // Voices are summed in 32 bits and limited only here, so that loud overlaps do not wrap
    // around.
    std::transform(m_accumulator.begin(), m_accumulator.begin() + produced * m_channels, out, SaturateToInt16);
    return produced;
}

void SegmentPlayer::Skip(int frames)
{
    MixMultipleSegments(frames, Output::Skipped);
}

/// Works in stretches that end wherever the main voice may change, so that the voices stay in step through a change.
int SegmentPlayer::MixMultipleSegments(int frames, Output output)
{
    m_accumulator.assign(static_cast<size_t>(frames) * m_channels, 0);
    m_voiceBuffer.resize(m_accumulator.size());
    SegmentVoice& main = m_state.main;
    int produced = 0;
    for (int offset = 0; offset < frames && (main.IsActive() || m_state.outgoing.IsActive());)
    {
        const int remaining = frames - offset;
        const auto switchAt = m_state.switchPosition;
        // The switch is made early and the rest becomes lead-in: with the switch at 1000, the main
        // voice at 900 and 256 frames to go, the new voice waits 100 frames. A running lead-in
        // holds this back, as the main voice's frame stands still meanwhile.
        if (main.IsActive() && m_state.leadIn == 0 && switchAt && *switchAt < main.frame + remaining)
            AdvanceToNextElement(*switchAt - main.frame);

        if (SegmentVoice& cut = m_state.cut; cut.IsActive())
        {
            // The fade is squeezed into what is left of the block, since the voice is dropped
            // right after it.
            cut.fade = SegmentFade::Out(0, cut.fade.framesLeft, remaining, cut.fade.gain);
            produced = std::max(produced, offset + MixSideVoice(cut, offset, cut.fade.framesLeft, output));
            cut = {};
        }

        const int mainFrames = MixMainVoice(offset, remaining, output);
        const int stretch = main.IsActive() ? mainFrames : remaining;
        produced =
            std::max(produced, offset + std::max(mainFrames, MixSideVoice(m_state.outgoing, offset, stretch, output)));
        offset += stretch;
        if (main.IsActive() && main.FramesToLoopEnd() < 1)
            PassLoopEnd(main);
    }
    m_state.playing = main.IsActive();
    return produced;
}

int SegmentPlayer::MixMainVoice(int offset, int frames, Output output)
{
    if (m_state.leadIn == 0)
        return MixToLoopEnd(m_state.main, offset, frames, output);

    // A fade-in runs through the silence too.
    frames = std::min(frames, m_state.leadIn);
    m_state.leadIn -= frames;
    std::fill_n(m_voiceBuffer.begin(), frames * m_channels, 0);
    return m_state.main.AddWithFade(m_voiceBuffer.data(), frames, m_channels, &m_accumulator[offset * m_channels]);
}

int SegmentPlayer::MixSideVoice(SegmentVoice& voice, int offset, int frames, Output output)
{
    int done = 0;
    while (done < frames && voice.IsActive())
    {
        done += MixToLoopEnd(voice, offset + done, frames - done, output);
        if (voice.IsActive() && voice.FramesToLoopEnd() < 1)
            PassLoopEnd(voice);
    }
    return done;
}

int SegmentPlayer::MixToLoopEnd(SegmentVoice& voice, int offset, int frames, Output output)
{
    int done = 0;
    while (done < frames && voice.IsActive() && voice.FramesToLoopEnd() > 0)
    {
        int count = std::min({frames - done, voice.FramesToLoopEnd(), voice.segment->frameCount - voice.frame});
        if (count > 0 && output == Output::Audible)
            count = m_decoder->Read(*voice.segment, voice.frame, count, m_voiceBuffer.data());
        if (count < 1)
        {
            voice = {};
            break;
        }
        // The position moves first, because AddWithFade resets the whole voice when a fade-out
        // ends.
        voice.frame += count;
        done +=
            voice.AddWithFade(m_voiceBuffer.data(), count, m_channels, &m_accumulator[(offset + done) * m_channels]);
    }
    return done;
}

void SegmentPlayer::PassLoopEnd(SegmentVoice& voice)
{
    // Only the first pass has the pickup.
    if (voice.loopCount > 1 && voice.loopsLeft == voice.loopCount)
        voice.loopStart = std::min(voice.segment->EntryCue(), voice.loopEnd);

    if (voice.IsOnLastLoop())
    {
        if (voice.playToEnd)
            voice.loopEnd = voice.segment->EndCue();
        voice.status = SegmentVoice::Status::LastPass;
        // On success the reference already means the new main voice, whose loop count must stay as
        // it is.
        if (&voice == &m_state.main && AdvanceToNextElement(0))
            return;
    }
    // Three passes count 3, 2, 1. After the last it falls to 0, so a main voice that runs on to
    // its end cue does not ask for another element there.
    --voice.loopsLeft;

    if (voice.status == SegmentVoice::Status::Playing)
        voice.frame = voice.loopStart;
    else if (voice.FramesToLoopEnd() < 1)
        voice = {};
}

}  // namespace tny
