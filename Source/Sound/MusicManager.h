#pragma once

#include "App/Core/LazySingleton.h"
#include "Sound/SoundHandle.h"

#include <string_view>

/// Plays the music tracks and the voice-overs, and lowers all else while a voice speaks. Game thread only.
/// Fades are seconds, and 0 means at once.
class MusicManager : public LazySingleton<MusicManager>
{
public:
    /// Indices of `sound_event::kMusicTracks`.
    static constexpr int kMenuTrack = 0;
    static constexpr int kRandomTrack = 4;
    /// The last choice of the playlist setting. It has no music of its own and plays as `kRandomTrack`.
    static constexpr int kLastTrack = 5;

    MusicManager();

    void Update(int dtMs);

    /// Without `restart` the track only becomes current, and starts with the next `PlayCurrentTrack` or `ResumeMusic`.
    void PlayTrack(int track, bool restart, float fade);
    void PlayMenuTrack(bool restart, float fade) { PlayTrack(kMenuTrack, restart, fade); }
    void PlaySelectedTrack(bool restart, float fade) { PlayTrack(m_selectedTrack, restart, fade); }
    void SetSelectedTrack(int track) { m_selectedTrack = track; }
    /// Cross-fades from what is playing. The track starts again each time it ends.
    void PlayCurrentTrack(float fade);
    void StopMusic(float fade);
    void PauseMusic(float fade);
    void ResumeMusic(float fade);

    /// Commentary. Silent during the tutorial race and, unless forced, for 6 s of racing after the previous line.
    void PlayVoiceOver(std::string_view event, bool force);
    /// Tutorial lines and introductions, at any rate. Unless forced, they are spoken only during the tutorial race.
    void PlayVoiceOverNow(std::string_view event, bool force);
    /// The tutorial's lines are never cut short.
    void StopVoiceOver(float fade);
    void StopVoiceOverNow() { StopVoiceOver(0.0f); }
    /// A line that the pause menu cut short is not taken up again.
    void OnPauseMenuExit() {}

    void SetVoiceOversEnabled(bool enabled) { m_voiceOversEnabled = enabled; }
    bool AreVoiceOversEnabled() const { return m_voiceOversEnabled; }
    bool IsVoiceOverSupported() const { return m_voiceOversSupported; }

private:
    static void OnTrackFinished();
    static void OnVoiceOverFinished();

    bool MaySpeak() const { return m_voiceOversSupported && m_voiceOversEnabled; }
    bool Speak(std::string_view event);
    void Duck();
    void Unduck();

    SoundHandle m_music;
    int m_currentTrack = kMenuTrack;
    int m_playingTrack = kMenuTrack;     ///< the one last started
    int m_selectedTrack = kRandomTrack;  ///< the player's choice for races

    SoundHandle m_voiceOver;  ///< the one last started
    int m_voiceOverCooldownMs = 0;
    bool m_ducked = false;
    bool m_voiceOversSupported = true;  ///< by the device profile
    bool m_voiceOversEnabled = true;    ///< by the player
};
