#pragma once

namespace tny
{
class TnyExternalPlayer;
}

/// The game's view of the device's own music player. No call waits for the player. Game thread only.
class ExternalMusicPlayer
{
public:
    /// False when the process has its one player already.
    bool Init();
    void Shutdown();

    /// Once in every frame.
    void Poll();
    /// As the player last answered.
    bool IsPlaying() const { return m_isPlaying; }

    /// Has the following polls start the first song of the library, if there is one.
    void RequestPlay() { m_requestPlay = true; }
    void StopDeviceMusic();

private:
    enum class PollState
    {
        Idle,
        CountingSongs,
        FindingFirstSong,
        AskingState,
    };

    /// Each is false when the rest must wait for the next poll.
    bool BeginPoll();
    bool CountSongs();
    bool PlayFirstSong();
    void ReadPlaybackState();

    tny::TnyExternalPlayer* m_player = nullptr;
    PollState m_pollState = PollState::Idle;
    bool m_requestPlay = false;
    bool m_isPlaying = false;
};
