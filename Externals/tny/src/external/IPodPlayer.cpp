/*
 * Controls the music player of the platform from a thread of its own. Callers put commands in a
 * queue and read answers from a cache, both guarded by one mutex; the thread takes one command at
 * a time and runs it without the mutex. Getters do not wait: they return Pending, request the
 * answer and expect to be called again. A poll compares the player with what was last seen, and
 * each change clears the stale answers before its callback runs.
 */
#include "external/IPodPlayer.h"

#include "tny/System.h"

#include <utility>

namespace tny
{
namespace
{

using Query = TnyExternalPlayer::Query;
using PlaybackState = TnyExternalPlayer::PlaybackState;

constexpr double kPollPeriodSeconds = 1.0;

// Empty for a query the host does not offer, which SelectQuery uses as its test.
std::optional<host::MusicQuery> ToHostQuery(Query query)
{
    switch (query)
    {
    case Query::Playlists: return host::MusicQuery::Playlists;
    case Query::Artists: return host::MusicQuery::Artists;
    case Query::Albums: return host::MusicQuery::Albums;
    case Query::Songs: return host::MusicQuery::Songs;
    default: return std::nullopt;
    }
}

PlaybackState ToPlaybackState(host::MusicPlayer::State state)
{
    switch (state)
    {
    case host::MusicPlayer::State::Playing: return PlaybackState::Playing;
    case host::MusicPlayer::State::Paused: return PlaybackState::Paused;
    // Every other host state counts as stopped. Unknown is kept for an answer that has not arrived
    // yet.
    default: return PlaybackState::Stopped;
    }
}

}  // namespace

IPodPlayer::~IPodPlayer()
{
    Stop();
}

bool IPodPlayer::SetCallback(Change change, std::function<void()> callback)
{
    const auto index = static_cast<size_t>(change);
    // Callbacks are fixed while the thread exists, because Report reads them without the mutex.
    // They have to be set before Start.
    if (m_thread || index >= m_callbacks.size())
        return false;
    m_callbacks[index] = std::move(callback);
    return true;
}

void IPodPlayer::Start()
{
    if (m_thread)
        return;
    // Zero lies in the past, so the first Pump polls at once.
    m_nextPollTime = 0.0;
    m_lastState = m_platform.GetState();
    m_lastSong.reset();
    m_thread = std::make_unique<TnyThread>([this] { Pump(); }, "Tny External Player (IPod Player)");
    // Has to follow the creation of the thread, as Resume does nothing without one.
    Resume();
}

void IPodPlayer::Stop()
{
    // The thread goes first, so that no queued command can start the music again after the stop
    // below.
    m_thread.reset();
    m_platform.Stop();
    Suspend();
}

void IPodPlayer::Suspend()
{
    const ScopedLock lock(m_mutex);
    // The thread may go on running, but from here new commands are dropped. The pending marks stay
    // set until Resume clears them.
    m_accepting = false;
    m_commands.clear();
    m_queryResults.clear();
    m_state.answer.reset();
    m_nowPlaying.answer.reset();
}

void IPodPlayer::Resume()
{
    if (!m_thread)
        return;
    const ScopedLock lock(m_mutex);
    // The requests that were dropped meanwhile must be made again.
    if (!std::exchange(m_accepting, true))
        m_state.pending = m_nowPlaying.pending = m_queryPending = false;
    // Both events are queued so that listeners ask again for what may have changed during the
    // break.
    QueueLocked(Code::NowPlayingChanged);
    QueueLocked(Code::StateChanged);
}

void IPodPlayer::Queue(Code code, int value)
{
    const ScopedLock lock(m_mutex);
    QueueLocked(code, value);
}

void IPodPlayer::QueueLocked(Code code, int value)
{
    if (!m_accepting)
        return;
    // Codes from NowPlayingChanged upwards wait at most once: an older one is removed and the new
    // one joins the end. Lower codes may repeat, so the order of the enum matters here.
    if (code >= Code::NowPlayingChanged)
        std::erase_if(m_commands, [code](const Command& waiting) { return waiting.code == code; });
    // The query type travels with the command, so a later SelectQuery does not change what this
    // one works on.
    m_commands.push_back({code, value, m_queryType});
}

// Hands out each answer once. The first call queues the request and returns nothing, further calls
// return nothing without queueing again, and the first call after delivery takes the answer. The
// call after that starts a new request.
template <class Value>
std::optional<Value> IPodPlayer::Take(Fetch<Value>& fetch, Code request)
{
    const ScopedLock lock(m_mutex);
    if (!fetch.answer && !std::exchange(fetch.pending, true))
        QueueLocked(request);
    return std::exchange(fetch.answer, std::nullopt);
}

template <class Value>
void IPodPlayer::Deliver(Fetch<Value>& fetch, Value value)
{
    const ScopedLock lock(m_mutex);
    fetch.answer.emplace(std::move(value));
    fetch.pending = false;
}

IPodPlayer::ShuffleMode IPodPlayer::GetShuffleMode() const
{
    const ScopedLock lock(m_mutex);
    return m_shuffleMode;
}

IPodPlayer::RepeatMode IPodPlayer::GetRepeatMode() const
{
    const ScopedLock lock(m_mutex);
    return m_repeatMode;
}

IPodPlayer::Result IPodPlayer::GetPlaybackState(PlaybackState& state)
{
    const auto answer = Take(m_state, Code::FetchState);
    state = answer ? ToPlaybackState(*answer) : PlaybackState::Unknown;
    return answer ? Result::Ok : Result::Pending;
}

IPodPlayer::Result IPodPlayer::GetNowPlaying(NowPlaying& nowPlaying)
{
    nowPlaying = {};
    const auto answer = Take(m_nowPlaying, Code::FetchNowPlaying);
    if (!answer)
        return Result::Pending;
    // The outer optional says whether an answer has come, the inner one whether anything is
    // playing.
    if (!*answer)
        return Result::Failed;
    const auto& [song, time, duration] = **answer;
    nowPlaying = {song.title, song.artist, song.album, time, duration};
    return Result::Ok;
}

void IPodPlayer::SelectQuery(Query query)
{
    const ScopedLock lock(m_mutex);
    // A query unknown to the host becomes None, so the stored type can be converted again later.
    m_queryType = ToHostQuery(query) ? query : Query::None;
}

Query IPodPlayer::GetQueryType() const
{
    const ScopedLock lock(m_mutex);
    return m_queryType;
}

IPodPlayer::Result IPodPlayer::GetQueryCount(int& count)
{
    count = -1;
    const ScopedLock lock(m_mutex);
    if (m_queryType == Query::None)
        return Result::Failed;
    // One mark serves all query types. If Albums is selected while Artists is still running, this
    // stays Pending, and the first call after that queues the query for Albums.
    if (m_queryPending)
        return Result::Pending;

    const auto result = m_queryResults.find(m_queryType);
    if (result == m_queryResults.end())
    {
        m_queryPending = true;
        QueueLocked(Code::RunQuery);
        return Result::Pending;
    }
    count = static_cast<int>(result->second.size());
    // An empty result is reported once as 0 and then forgotten, so the next call asks the library
    // again.
    if (count == 0)
        m_queryResults.erase(result);
    return Result::Ok;
}

IPodPlayer::Result IPodPlayer::GetQueryItemName(int index, std::string& name)
{
    name.clear();
    const ScopedLock lock(m_mutex);
    if (m_queryType != Query::None && m_queryPending)
        return Result::Pending;
    if (const host::SongCollection* entry = FindEntryLocked(m_queryType, index))
        name = entry->name;
    // An entry without a name fails in the same way as an index out of range.
    return name.empty() ? Result::Failed : Result::Ok;
}

const host::SongCollection* IPodPlayer::FindEntryLocked(Query query, int index) const
{
    const auto result = m_queryResults.find(query);
    // A negative index turns into a huge unsigned number and fails this test. The pointer returned
    // below leads into the cache, so it may be used only while the mutex is held.
    if (result == m_queryResults.end() || static_cast<size_t>(index) >= result->second.size())
        return nullptr;
    return &result->second[index];
}

void IPodPlayer::Pump()
{
    if (const double now = GetTime(); now >= m_nextPollTime)
    {
        // Counts from now and not from the time that was due: a poll due at 5.0 that runs at 7.3
        // is followed by one at 8.3, with no burst to catch up.
        m_nextPollTime = now + kPollPeriodSeconds;
        Queue(Code::PollChanges);
    }
    // The command is copied out and the mutex released before it runs, since many commands take
    // the mutex themselves.
    if (const std::optional<Command> command = TakeCommand())
        Execute(*command);
}

std::optional<IPodPlayer::Command> IPodPlayer::TakeCommand()
{
    const ScopedLock lock(m_mutex);
    if (m_commands.empty())
        return std::nullopt;
    const Command command = m_commands.front();
    m_commands.pop_front();
    return command;
}

void IPodPlayer::Execute(const Command& command)
{
    switch (command.code)
    {
    case Code::Play: return m_platform.Play();
    case Code::Pause: return m_platform.Pause();
    case Code::Stop: return m_platform.Stop();
    case Code::Next: return m_platform.SkipToNext();
    case Code::Previous: return m_platform.SkipToPrevious();
    case Code::Shuffle: return ApplyShuffle(static_cast<ShuffleMode>(command.value));
    case Code::Repeat: return ApplyRepeat(static_cast<RepeatMode>(command.value));
    case Code::QueueEntry: return QueueEntry(command.query, command.value);
    case Code::FetchNowPlaying: return Deliver(m_nowPlaying, m_platform.GetNowPlaying());
    case Code::FetchState: return Deliver(m_state, m_platform.GetState());
    case Code::RunQuery: return RunQuery(command.query);
    case Code::NowPlayingChanged: return Report(Change::NowPlaying);
    case Code::StateChanged: return Report(Change::State);
    case Code::PollChanges: return PollChanges();
    }
}

void IPodPlayer::ApplyShuffle(ShuffleMode mode)
{
    // The host knows only on and off: modes from Songs to Albums turn shuffling on, lower ones
    // turn it off.
    if (mode >= ShuffleMode::Default && mode <= ShuffleMode::Albums)
        m_platform.SetShuffle(mode >= ShuffleMode::Songs);
    const ScopedLock lock(m_mutex);
    m_shuffleMode = mode;
}

void IPodPlayer::ApplyRepeat(RepeatMode mode)
{
    using Repeat = host::MusicPlayer::Repeat;
    // Indexed by the mode: 0 and 1 give None, 2 gives One and 3 gives All. Other values do not
    // reach the player.
    constexpr std::array kHostModes = {Repeat::None, Repeat::None, Repeat::One, Repeat::All};
    if (const auto index = static_cast<size_t>(mode); index < kHostModes.size())
        m_platform.SetRepeat(kHostModes[index]);
    const ScopedLock lock(m_mutex);
    m_repeatMode = mode;
}

void IPodPlayer::QueueEntry(Query query, int index)
{
    std::optional<std::vector<host::Song>> songs;
    // A negative index on playlists means the whole library and needs no earlier query.
    if (query == Query::Playlists && index < 0)
        songs = host::AllSongs();
    else if (const ScopedLock lock(m_mutex); const host::SongCollection* entry = FindEntryLocked(query, index))
        songs = entry->songs;
    // The songs were copied under the mutex, which is free again here. An entry that has left the
    // cache queues nothing.
    if (songs)
        m_platform.SetQueue(std::move(*songs));
}

void IPodPlayer::RunQuery(Query query)
{
    // Has to come before the query: if the library changed, this empties the cache, which would
    // otherwise lose the new result at the next poll. It also records the first stamp, from which
    // PollChanges goes on watching the library.
    PollLibrary();
    // GetQueryCount does not queue this for None, and SelectQuery stores no type without a host
    // counterpart, so there is a value to read.
    std::vector<host::SongCollection> entries = host::QueryMusicLibrary(*ToHostQuery(query));
    const ScopedLock lock(m_mutex);
    // Suspend may have come while the query ran. The result is then dropped, but the mark is
    // cleared either way so that later calls do not stay Pending.
    if (m_accepting)
        m_queryResults[query] = std::move(entries);
    m_queryPending = false;
}

void IPodPlayer::PollChanges()
{
    if (const auto state = m_platform.GetState(); state != std::exchange(m_lastState, state))
        Report(Change::State);

    const auto playing = m_platform.GetNowPlaying();
    // Nothing playing is an empty id, so starting, ending and changing a song all count as a
    // change.
    const auto song = playing ? std::optional(playing->song.persistentId) : std::nullopt;
    if (song != std::exchange(m_lastSong, song))
        Report(Change::NowPlaying);

    // The disk is left alone until someone takes an interest in the library.
    if (m_lastLibraryStamp || m_callbacks[static_cast<size_t>(Change::Library)])
        PollLibrary();
}

void IPodPlayer::PollLibrary()
{
    const uint64_t stamp = host::MusicLibraryStamp();
    // The first stamp is compared with itself and only recorded. If 7 is stored and 9 is read, the
    // change is reported.
    if (std::exchange(m_lastLibraryStamp, stamp).value_or(stamp) != stamp)
        Report(Change::Library);
}

/// Forgets what the change has made stale, and calls back.
void IPodPlayer::Report(Change change)
{
    {
        // Released before the callback, which may then call the getters. As the old answer is gone
        // by that time, they fetch a new one.
        const ScopedLock lock(m_mutex);
        switch (change)
        {
        case Change::State: m_state.answer.reset(); break;
        case Change::NowPlaying: m_nowPlaying.answer.reset(); break;
        case Change::Library: m_queryResults.clear(); break;
        }
    }
    // Runs on the player's thread, so a slow callback holds up the commands behind it.
    if (const std::function<void()>& callback = m_callbacks[static_cast<size_t>(change)])
        callback();
}

}  // namespace tny
