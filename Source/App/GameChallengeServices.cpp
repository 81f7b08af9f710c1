/*
 * Turns a challenge's set-up into race settings on the global game and starts the race by
 * switching to RaceLoad. The settings are all written before that switch. The other methods only
 * forward a request or set a flag.
 */
#include "App/GameChallengeServices.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Online/Ads/WebToolsRewardTransport.h"

namespace
{

/// A challenge race is a plain race of two laps with no career event behind it.
constexpr int kChallengeRaceType = 1;
constexpr int kChallengeLaps = 2;

}  // namespace

void GameChallengeServices::StartChallengeRace(const ChallengeRaceSetup& setup)
{
    if (!g_game)
        return;
    g_game->SetCarSettings(0, setup.playerCar);
    for (size_t i = 0; i < setup.opponentCars.size(); ++i)
    {
        // Works on a copy, so the set-up itself stays unchanged. A negative car id gives the
        // opponent the player's complete settings. Opponent 0 goes into slot 1, as slot 0 holds
        // the player.
        CarSettings car = setup.opponentCars[i];
        if (car.carId < 0)
            car = setup.playerCar;
        g_game->SetCarSettings(static_cast<int>(i) + 1, car);
    }
    g_game->m_trackIndex = setup.trackIndex;
    g_game->SetOpponentCount(setup.opponentCount);
    g_game->SetRaceType(kChallengeRaceType);
    g_game->SetLapCount(kChallengeLaps);
    g_game->ClearRaceEventFlag();
    g_game->m_raceEventId = -1;
    g_game->SetPlacementRewards(setup.placeCoins, setup.placeXP);
    g_game->ChangeState(eMenus::RaceLoad, 1);
}

int32_t GameChallengeServices::GetDeviceType() const
{
    return GameApp::GetDeviceType();
}

std::unique_ptr<RewardTransport> GameChallengeServices::MakeTransport()
{
    return MakeWebToolsRewardTransport();
}

void GameChallengeServices::RefreshMainMenu()
{
    MenuMain::resyncPending = true;
}
