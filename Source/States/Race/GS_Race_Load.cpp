#include "States/Race/GS_Race_Load.h"

#include "App/Game.h"
#include "Data/DataBase.h"
#include "Menus/MenuSplash.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/ControlSettings.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Sound/MusicManager.h"
#include "States/LoadingProgress.h"
#include "States/Race/GameRaceServices.h"

void GS_Race_Load::OnPush()
{
    if (GetCurrentProfile().settings.TutPwnd)
        MusicManager::GetInstance().StopMusic(1.5f);
    else
        MusicManager::GetInstance().PlayMenuTrack(true, 0.0f);

    BeginLoading();
    if (g_game->m_trackIndex == -1)
        g_game->m_trackIndex = 0;

    DataBase& settings = DataBase::GetInstance();
    const int method = settings.ReadInt(eDBLabel::ControlMethod);
    if (method == static_cast<int>(SteeringMode::Keys) || method == static_cast<int>(SteeringMode::Wheel))
        settings.WriteToDB<int>(eDBLabel::ThrottleMethod, static_cast<int>(ControlScheme::AutoThrottle));

    // The cars that the scene makes ask the race services for their grid slots.
    GameRaceServices::InstallForRace();
    Reset();
    // The last race's history would let a rewind asked for while this one loads play back cars and a track that are
    // gone.
    RewindManager::GetInstance().Reset();

    if (!GetCurrentProfile().settings.TutPwnd)
        MenuSplash::HideLoadingTip();
    MenuSplash::SetFriendsInfo(g_game->m_trackIndex);

    LoadingProgress::GetInstance().Reset();
    LoadingProgress::BeginGlobal();
    g_game->GetAchievementsManager().ResetForRace();
}

void GS_Replay_Load::OnPush()
{
    BeginLoading();
    ReplayManager::GetInstance().LoadReplay();
    Reset();
    MenuSplash::HideLoadingTip();
    LoadingProgress::GetInstance().Reset();
    LoadingProgress::BeginGlobal();
}
