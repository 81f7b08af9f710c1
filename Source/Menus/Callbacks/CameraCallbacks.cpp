// The race camera that the pause menu and the options choose, whether the race is a challenge, and the server's time
// with the time left on the leaderboards.

#include "App/Game.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/TrackScene.h"

namespace
{

using namespace menu_callbacks;

/// The menus' camera choices, 0-3, and the cockpit view among them.
constexpr int kMenuCameraCount = 4;
constexpr int kCockpitChoice = 3;

/// The camera modes of choices 0-3; others are choice 0.
int ToMenuChoice(int mode)
{
    for (int choice = 0; choice < kMenuCameraCount; ++choice)
        if (MenuManager::GetCameraModeFromSetting(static_cast<unsigned>(choice)) == mode)
            return choice;
    return 0;
}

const RaceCar* FirstRacer()
{
    return g_game ? dynamic_cast<const RaceCar*>(g_game->GetRacer(0)) : nullptr;
}

void IsAsyncMultiPlayer(const FunctionCall& fn)
{
    const TrackScene* scene = g_game ? dynamic_cast<const TrackScene*>(g_game->GetCurrentScene()) : nullptr;
    *fn.result = scene && scene->IsChallengeRace();
}

/// The setting keeps the choice as given, even one that no camera has.
void SetCameraMode(const FunctionCall& fn)
{
    const int choice = IntArg(fn, 0);
    if (Camera* camera = g_game ? g_game->GetCurrentCamera() : nullptr)
        camera->SetMode(MenuManager::GetCameraModeFromSetting(static_cast<unsigned>(choice)), false);
    GetCurrentProfile().settings.CamMode = choice;
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void GetCameraMode(const FunctionCall& fn)
{
    const Camera* camera = g_game ? g_game->GetCurrentCamera() : nullptr;
    *fn.result = camera ? ToMenuChoice(camera->GetMode()) : 0;
}

/// The cockpit is skipped for a car that has none.
void GetNextAvailableCameraMode(const FunctionCall& fn)
{
    const int next = (IntArg(fn, 0) + 1) % kMenuCameraCount;
    const RaceCar* car = FirstRacer();
    *fn.result = next == kCockpitChoice && !(car && car->HasCockpitView()) ? 0 : next;
}

void IsCameraModeAvailable(const FunctionCall& fn)
{
    const RaceCar* car = FirstRacer();
    const bool noRacer = !g_game || !g_game->GetRacer(0);
    *fn.result = IntArg(fn, 0) != kCockpitChoice || noRacer || (car && (car->IsMenuCar() || car->HasCockpitView()));
}

void GetSyncedTime(const FunctionCall& fn)
{
    *fn.result =
        COnlineManager::HasInstance() ? static_cast<double>(COnlineManager::GetInstance().getServerTime()) : 0.0;
}

template <int32_t (*SecondsLeft)()>
void GetRemainingLeaderboardTime(const FunctionCall& fn)
{
    *fn.result = CLeaderboardManager::FindInstance() ? SecondsLeft() : 0;
}

constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGIsAsyncMultyPlayer", IsAsyncMultiPlayer},
    {"CBGSetCameraMode", SetCameraMode},
    {"CBGGetCameraMode", GetCameraMode},
    {"CBGetNextAvailableCameraMode", GetNextAvailableCameraMode},
    {"CBIsCameraModeAvailable", IsCameraModeAvailable},
    {"CBGetSynedTime", GetSyncedTime},
    {"CBGetRemainingTimeRatingLdb", GetRemainingLeaderboardTime<&CLeaderboardManager::secondsToMonthEnd>},
    {"CBGetRemainingTimeTeamLdb", GetRemainingLeaderboardTime<&CLeaderboardManager::secondsToWeekEnd>},
};

}  // namespace

void RegisterMenuCameraCallbacks()
{
    Register(kCallbacks);
}
