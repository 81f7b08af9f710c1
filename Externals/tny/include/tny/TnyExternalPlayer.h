#pragma once

#include <functional>
#include <string>

namespace tny
{

/// A music player outside the engine, with its library. No call waits for it: a command is queued, and a question
/// answers `Pending` until the answer has been fetched. For one calling thread.
class TnyExternalPlayer
{
public:
    enum class Result
    {
        Ok = 0,
        Failed = -1,   ///< or there is nothing
        Pending = -2,  ///< ask again
    };

    enum class PlaybackState
    {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
        Unknown = 4,  ///< while pending
    };

    enum class Query
    {
        None = 0,
        Playlists = 1,
        Artists = 2,
        Albums = 4,
        Songs = 8,
    };

    enum class Change
    {
        State = 0,
        NowPlaying = 1,
        Library = 2,
    };

    enum class ShuffleMode
    {
        Default = 0,
        Off = 1,
        Songs = 2,
        Albums = 3,
    };

    enum class RepeatMode
    {
        Default = 0,
        None = 1,
        One = 2,
        All = 3,
    };

    /// A text that is not known is empty.
    struct NowPlaying
    {
        std::string title;
        std::string artist;
        std::string album;
        float time = 0.0f;      ///< s
        float duration = 0.0f;  ///< s
    };

    /// Makes the process's one player; null when it exists already.
    static TnyExternalPlayer* Create();
    static void Destroy();
    static TnyExternalPlayer* GetInstance();

    virtual ~TnyExternalPlayer() = default;

    /// Refused between `Start` and `Stop`. The callback runs on the player's thread.
    virtual bool SetCallback(Change change, std::function<void()> callback) = 0;
    /// Where a player that keeps its own files would look for them.
    virtual void SetMusicFolder(const std::string& path) = 0;

    /// Commands count only between these two, and not while suspended. `Stop` also stops the music.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    /// Drops the waiting commands and the fetched answers.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    virtual void Play() = 0;
    virtual void StopPlayback() = 0;
    virtual void Pause() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void SetShuffleMode(ShuffleMode mode) = 0;
    virtual void SetRepeatMode(RepeatMode mode) = 0;
    virtual ShuffleMode GetShuffleMode() const = 0;
    virtual RepeatMode GetRepeatMode() const = 0;

    /// Each answer is given once; the next call fetches anew.
    virtual Result GetPlaybackState(PlaybackState& state) = 0;
    virtual Result GetNowPlaying(NowPlaying& nowPlaying) = 0;

    virtual void SelectQuery(Query query) = 0;
    virtual Query GetQueryType() const = 0;
    /// Runs the selected query, unless its entries are known.
    virtual Result GetQueryCount(int& count) = 0;
    virtual Result GetQueryItemName(int index, std::string& name) = 0;
    /// Makes an entry the songs to `Play`. Among playlists, a negative index means the whole library.
    virtual void PlayQueryItem(int index) = 0;
};

}  // namespace tny
