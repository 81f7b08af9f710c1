/*
 * Shows the race results over the playback inherited from `GS_Replay`. Entry closes the recording,
 * starts the playback, opens the rewards movie and plays a voice line; exit unpauses the scene
 * before the base class ends the playback, then silences the music.
 */
#include "States/Race/GS_Debrief.h"

#include "App/Game.h"
#include "Menus/MenuManager.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Scenes/BaseScene.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"

void GS_Debrief::OnPush()
{
    // This and the recording's pause come before the base call, which starts playback on the same
    // replay manager.
    RewindManager::GetInstance().CommitToReplay(-1, false);
    if (ReplayManager::GetInstance().IsRecording())
        ReplayManager::GetInstance().PauseRecording();
    GS_Replay::OnPush();
    if (MenuManager* menus = MenuManager::Instance())
        menus->SetMovieActive(kMovieRewardsMenu, true);
    PlayResultVoiceOver();
}

void GS_Debrief::PlayResultVoiceOver()
{
    // Places 2 and 3 share the podium line; 4 and up, but also 0 or less, get the losing one.
    const int place = g_game->m_finalPlace;
    const char* voiceOver = place == 1                 ? "evn_vo_finish_win_01"
                            : place == 2 || place == 3 ? "evn_vo_finish_podium_01"
                                                       : "evn_vo_finish_lose_01";
    MusicManager::GetInstance().PlayVoiceOver(voiceOver, true);
}

void GS_Debrief::OnExit(bool fullExit)
{
    if (BaseScene* scene = g_game->GetCurrentScene())
        scene->SetPaused(false);
    GS_Replay::OnExit(fullExit);
    MusicManager::GetInstance().StopMusic(0.4f);
    SoundManager::GetInstance().StopSound("evn_music_intro", 0.0f);
    g_game->m_raceEnded = false;
}
