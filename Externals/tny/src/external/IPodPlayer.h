#pragma once

#include "host/MusicPlayer.h"
#include "tny/Mutex.h"
#include "tny/TnyExternalPlayer.h"
#include "tny/TnyThread.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tny
{

/// The device's music player and library. A thread of its own carries out one command in each of its cycles, library
/// queries included. The host announces no changes, so the thread looks for them once a second.
class IPodPlayer final : public TnyExternalPlayer
{
public:
    ~IPodPlayer() override;

    bool SetCallback(Change change, std::function<void()> callback) override;
    /// The host's library knows its own folder.
    void SetMusicFolder(const std::string& /*path*/) override {}
    void Start() override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;

    void Play() override { Queue(Code::Play); }
    void StopPlayback() override { Queue(Code::Stop); }
    void Pause() override { Queue(Code::Pause); }
    void Next() override { Queue(Code::Next); }
    void Previous() override { Queue(Code::Previous); }
    void SetShuffleMode(ShuffleMode mode) override { Queue(Code::Shuffle, static_cast<int>(mode)); }
    void SetRepeatMode(RepeatMode mode) override { Queue(Code::Repeat, static_cast<int>(mode)); }
    ShuffleMode GetShuffleMode() const override;
    RepeatMode GetRepeatMode() const override;

    Result GetPlaybackState(PlaybackState& state) override;
    Result GetNowPlaying(NowPlaying& nowPlaying) override;

    void SelectQuery(Query query) override;
    Query GetQueryType() const override;
    Result GetQueryCount(int& count) override;
    Result GetQueryItemName(int index, std::string& name) override;
    void PlayQueryItem(int index) override { Queue(Code::QueueEntry, index); }

private:
    enum class Code
    {
        Play,
        Pause,
        Stop,
        Next,
        Previous,
        Shuffle,
        Repeat,
        QueueEntry,
        FetchNowPlaying,
        FetchState,
        RunQuery,
        // Of each of the rest, only the latest waits.
        NowPlayingChanged,
        StateChanged,
        PollChanges,
    };

    struct Command
    {
        Code code = Code::Play;
        int value = 0;
        Query query = Query::None;  ///< the one selected when the command was given
    };

    /// An answer that the player's thread fetches and the caller takes.
    template <class Value>
    struct Fetch
    {
        std::optional<Value> answer;
        bool pending = false;
    };

    void Queue(Code code, int value = 0);
    void QueueLocked(Code code, int value = 0);
    const host::SongCollection* FindEntryLocked(Query query, int index) const;
    template <class Value>
    std::optional<Value> Take(Fetch<Value>& fetch, Code request);
    template <class Value>
    void Deliver(Fetch<Value>& fetch, Value value);

    // On the player's thread, which does not hold the mutex while it talks to the host or calls back.
    void Pump();
    std::optional<Command> TakeCommand();
    void Execute(const Command& command);
    void ApplyShuffle(ShuffleMode mode);
    void ApplyRepeat(RepeatMode mode);
    void QueueEntry(Query query, int index);
    void RunQuery(Query query);
    void PollChanges();
    void PollLibrary();
    void Report(Change change);

    host::MusicPlayer m_platform;
    std::array<std::function<void()>, 3> m_callbacks;  ///< by `Change`; fixed while the thread runs

    mutable Mutex m_mutex;  ///< guards this group of members
    bool m_accepting = false;
    std::deque<Command> m_commands;
    ShuffleMode m_shuffleMode = ShuffleMode::Default;
    RepeatMode m_repeatMode = RepeatMode::Default;
    Fetch<host::MusicPlayer::State> m_state;
    Fetch<std::optional<host::MusicPlayer::NowPlaying>> m_nowPlaying;
    Query m_queryType = Query::None;
    bool m_queryPending = false;
    std::map<Query, std::vector<host::SongCollection>> m_queryResults;

    // What the player's thread saw last.
    double m_nextPollTime = 0.0;  ///< s
    host::MusicPlayer::State m_lastState = host::MusicPlayer::State::Stopped;
    std::optional<uint64_t> m_lastSong;
    std::optional<uint64_t> m_lastLibraryStamp;

    std::unique_ptr<TnyThread> m_thread;  ///< null while stopped
};

}  // namespace tny
