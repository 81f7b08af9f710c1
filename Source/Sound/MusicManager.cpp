/*
 * Keeps one music track going and lowers the other sounds while a voice-over speaks. The current
 * track is the one wanted and the playing track the one last started; they differ after a track
 * was chosen without a restart, and ResumeMusic settles the difference. A voice-over goes through
 * Speak, which lowers the volumes, and its finish callback or StopVoiceOver restores them. The
 * m_ducked flag keeps lowering and restoring in pairs.
 */
#include "Sound/MusicManager.h"

#include "GameOptions/GameOptions.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundNames.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr float kDuckFactor = 0.316f;  // -10 dB
constexpr float kDuckFadeSeconds = 0.1f;
constexpr float kRestoreFadeSeconds = 1.2f;
constexpr int kVoiceOverCooldownMs = 6000;

bool IsInTutorial()
{
    return SoundManager::GetInstance().GetContext().IsProfileFlagClear();
}

}  // namespace

MusicManager::MusicManager() : m_voiceOversSupported(GameOptions::GetBoolValue("use_voice_overs", true)) {}

void MusicManager::Update(int dtMs)
{
    m_voiceOverCooldownMs = std::max(0, m_voiceOverCooldownMs - dtMs);
}

void MusicManager::PlayTrack(int track, bool restart, float fade)
{
    // A track outside 0 to 5 is ignored, and the current one stays.
    if (track < kMenuTrack || track > kLastTrack)
        return;
    m_currentTrack = track;
    if (restart)
        PlayCurrentTrack(fade);
}

void MusicManager::PlayCurrentTrack(float fade)
{
    // Holds the unclamped choice: track 5 plays the event of track 4 but is remembered as 5, so
    // ResumeMusic still finds it equal to the current one.
    m_playingTrack = m_currentTrack;
    // Must come before m_music is overwritten, or the handle needed to stop the old track is lost.
    StopMusic(fade);
    const char* event = sound_event::kMusicTracks[std::min(m_currentTrack, kRandomTrack)];
    m_music = SoundManager::GetInstance().PlaySoundWithCallback(event, &OnTrackFinished, fade);
}

void MusicManager::OnTrackFinished()
{
    // Starts the current track, so one chosen without a restart takes over here.
    GetInstance().PlayCurrentTrack(0.0f);
}

void MusicManager::StopMusic(float fade)
{
    SoundManager::GetInstance().StopSoundWithCallback(m_music, fade);
}

void MusicManager::PauseMusic(float fade)
{
    if (SoundManager::GetInstance().IsEmitterPlaying(m_music.emitter))
        SoundManager::GetInstance().PauseEmitter(m_music.emitter, fade);
}

void MusicManager::ResumeMusic(float fade)
{
    if (m_currentTrack == m_playingTrack)
    {
        SoundManager::GetInstance().ResumeEmitter(m_music.emitter, fade);
        return;
    }
    // Stopped at once, because PlayCurrentTrack alone would fade the old track out over the whole
    // fade.
    StopMusic(0.0f);
    PlayCurrentTrack(fade);
}

// Force overrides the cooldown only, not the tutorial or the player's setting. The cooldown counts
// from the start of a line, and a line that could not be played does not begin it.
void MusicManager::PlayVoiceOver(std::string_view event, bool force)
{
    if (!MaySpeak() || IsInTutorial() || (m_voiceOverCooldownMs > 0 && !force))
        return;
    const SoundHandle previous = m_voiceOver;
    if (!Speak(event))
        return;
    // The earlier line speaks on, but it is the end of this one that restores the volumes.
    SoundManager::GetInstance().CancelCallback(previous);
    m_voiceOverCooldownMs = kVoiceOverCooldownMs;
}

void MusicManager::PlayVoiceOverNow(std::string_view event, bool force)
{
    if (MaySpeak() && (force || IsInTutorial()))
        Speak(event);
}

bool MusicManager::Speak(std::string_view event)
{
    m_voiceOver = SoundManager::GetInstance().PlaySoundWithCallback(event, &OnVoiceOverFinished);
    // Without an emitter no end would ever be reported, so the volumes are not lowered.
    if (!m_voiceOver.HasEmitter())
        return false;
    Duck();
    return true;
}

void MusicManager::OnVoiceOverFinished()
{
    MusicManager& self = GetInstance();
    SoundManager::GetInstance().CancelCallback(self.m_voiceOver);
    self.m_voiceOver.Reset();
    self.Unduck();
}

void MusicManager::StopVoiceOver(float fade)
{
    if (IsInTutorial() || !m_voiceOversSupported)
        return;
    SoundManager::GetInstance().StopSoundWithCallback(m_voiceOver, fade);
    // Restores the volumes here without relying on the finish callback; a repeated call returns at
    // once.
    Unduck();
}

void MusicManager::Duck()
{
    // A line that begins while the volumes are down changes nothing.
    if (std::exchange(m_ducked, true))
        return;
    SoundManager& sounds = SoundManager::GetInstance();
    sounds.DuckGroup(sound_group::kMusic, kDuckFactor, kDuckFadeSeconds);
    sounds.DuckGroup(sound_group::kEffects, kDuckFactor, kDuckFadeSeconds);
    // Unlike the groups, these two volumes drop at once. A group volume of 0.8 becomes 0.8 *
    // 0.316, about 0.25.
    sounds.SetEffectsVolume(sounds.GetGroupVolume(sound_group::kEffects) * kDuckFactor, 0.0f);
    sounds.SetPlayerEngineVolume(sounds.GetGroupVolume(sound_group::kPlayerEngine) * kDuckFactor, 0.0f);
}

void MusicManager::Unduck()
{
    if (!std::exchange(m_ducked, false))
        return;
    SoundManager& sounds = SoundManager::GetInstance();
    sounds.RestoreGroup(sound_group::kMusic, kRestoreFadeSeconds);
    sounds.RestoreGroup(sound_group::kEffects, kRestoreFadeSeconds);
    sounds.SetEffectsVolume(sounds.GetGroupVolume(sound_group::kEffects), kRestoreFadeSeconds);
    sounds.SetPlayerEngineVolume(sounds.GetGroupVolume(sound_group::kPlayerEngine), kRestoreFadeSeconds);
}
