#pragma once

#include "host/AudioOutput.h"
#include "host/MusicLibrary.h"

#include <mutex>
#include <optional>

namespace host
{

/// Plays songs of the music library beside the game's own sound. It sends no notifications: poll it.
/// Safe on any thread.
class MusicPlayer
{
public:
    enum class State
    {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
    };

    enum class Repeat
    {
        None,
        One,
        All,
    };

    struct NowPlaying
    {
        Song song;
        float timeSeconds = 0.0f;
        float durationSeconds = 0.0f;
    };

    /// Stops, and makes these the songs to play; shuffled if that is on.
    void SetQueue(std::vector<Song> songs);
    void SetShuffle(bool shuffle);
    void SetRepeat(Repeat repeat);

    /// A song that cannot be read is passed over.
    void Play();
    void Pause();
    /// Goes back to the start of the queue.
    void Stop();
    void SkipToNext();
    void SkipToPrevious();

    State GetState() const;
    /// Nothing while stopped.
    std::optional<NowPlaying> GetNowPlaying() const;

private:
    void StartSong(size_t index);
    void Render(std::span<int16_t> samples);

    mutable std::mutex m_mutex;
    std::vector<Song> m_queue;
    size_t m_index = 0;
    std::vector<int16_t> m_samples;  ///< the current song, in the output's format
    size_t m_position = 0;
    State m_state = State::Stopped;
    Repeat m_repeat = Repeat::None;
    bool m_shuffle = false;
    std::once_flag m_outputOpened;
    std::unique_ptr<AudioOutput> m_output;  ///< last, so that its thread ends first
};

}  // namespace host
