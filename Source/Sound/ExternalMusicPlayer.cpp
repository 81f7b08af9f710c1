/*
 * Drives the device's music player through requests whose answers may come later, one small state
 * machine step after another. Poll runs as many steps as have their answers and returns at the
 * first that must wait, so the frame is not held up. A play request passes through counting the
 * songs and starting the first before the playback state is read; without a request the state is
 * asked for directly.
 */
#include "Sound/ExternalMusicPlayer.h"

#include "tny/TnyExternalPlayer.h"

using Player = tny::TnyExternalPlayer;

namespace
{
/// Beside the device's documents.
constexpr const char* kMusicFolder = "../../../../../Personal/music/tny";
}  // namespace

bool ExternalMusicPlayer::Init()
{
    Player* player = Player::Create();
    if (!player)
        return false;
    m_player = player;
    m_player->SetMusicFolder(kMusicFolder);
    m_player->Start();
    return true;
}

void ExternalMusicPlayer::Shutdown()
{
    // Without a player there is nothing to stop, and Stop must come before Destroy, after which
    // the pointer is forgotten.
    if (!m_player)
        return;
    m_player->Stop();
    Player::Destroy();
    *this = {};
}

void ExternalMusicPlayer::StopDeviceMusic()
{
    if (m_player)
        m_player->StopPlayback();
}

void ExternalMusicPlayer::Poll()
{
    if (!m_player)
        return;
    if (m_pollState == PollState::Idle && !BeginPoll())
        return;
    if (m_pollState == PollState::CountingSongs && !CountSongs())
        return;
    if (m_pollState == PollState::FindingFirstSong && !PlayFirstSong())
        return;
    ReadPlaybackState();
}

// Without a request it returns false, so the state is read in the next poll and IsPlaying is
// renewed in every second poll at best.
bool ExternalMusicPlayer::BeginPoll()
{
    m_pollState = m_requestPlay ? PollState::CountingSongs : PollState::AskingState;
    if (m_requestPlay)
        m_player->SelectQuery(Player::Query::Songs);
    return m_requestPlay;
}

bool ExternalMusicPlayer::CountSongs()
{
    int count = 0;
    if (m_player->GetQueryCount(count) != Player::Result::Ok)
        return false;
    // An empty library drops the request, so it is not tried again.
    m_requestPlay = count > 0;
    m_pollState = m_requestPlay ? PollState::FindingFirstSong : PollState::AskingState;
    return m_requestPlay;
}

// Only a pending answer is waited for. After a failure the request is dropped and the poll goes on
// to the playback state.
bool ExternalMusicPlayer::PlayFirstSong()
{
    std::string title;
    const Player::Result result = m_player->GetQueryItemName(0, title);
    if (result == Player::Result::Pending)
        return false;
    if (result == Player::Result::Ok)
    {
        m_player->PlayQueryItem(0);
        m_player->Play();
    }
    m_requestPlay = false;
    m_pollState = PollState::AskingState;
    return true;
}

void ExternalMusicPlayer::ReadPlaybackState()
{
    Player::PlaybackState state{};
    // Without an answer the last known state stands and the next poll asks again.
    if (m_player->GetPlaybackState(state) != Player::Result::Ok)
        return;
    m_isPlaying = state == Player::PlaybackState::Playing;
    m_pollState = PollState::Idle;
}
