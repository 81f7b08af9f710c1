/*
 * Answers the profile code's questions by copying values from the global game, g_game, and from
 * the application into plain results. Nothing is cached, so an answer holds only for the moment of
 * the call. Having no game is a normal case: the queries that need one return false or a
 * default-built struct, and the setter does nothing. The one path back into the game is
 * SetPlayerCarSettings, which writes slot 0, the slot from which GetPlayerCar takes the car id.
 */
#include "App/GameProfileHooks.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarControls.h"
#include "Scenes/BaseScene.h"

Language GameProfileHooks::GetSystemLanguage() const
{
    return static_cast<Language>(GameApp::GetSystemLanguage());
}

int64_t GameProfileHooks::GetElapsedTimeMs() const
{
    return GameApp::GetElapsedTime();
}

bool GameProfileHooks::IsInMenus() const
{
    return g_game && g_game->IsInMenus();
}

// Looks at the scene's kind and not at the state's name, so it works without a game and can differ
// from IsInMenus.
bool GameProfileHooks::IsMenuSceneShown() const
{
    return BaseScene::s_currentKind == static_cast<int>(SceneKind::Menu);
}

ProfileGameHooks::Race GameProfileHooks::GetRace() const
{
    Race race;
    if (!g_game)
        return race;
    race.raceType = static_cast<RaceType>(g_game->GetRaceType());
    race.eventId = g_game->m_raceEventId;
    race.trackIndex = g_game->m_trackIndex;
    // The player is not counted among the opponents: 5 opponents make a field of 6.
    race.racerCount = Game::GetOpponentCount() + 1;
    race.finishingPlace = g_game->m_finalPlace;
    // Negative types are raised to 0, so isDailyRace is what tells whether a daily race is on.
    race.dailyRaceType = std::max(g_game->m_dailyRaceType, 0);
    race.isDailyRace = g_game->m_dailyRace;
    race.isCampaign = g_game->m_campaign;
    race.succeeded = g_raceWon;
    return race;
}

ProfileGameHooks::PlayerCar GameProfileHooks::GetPlayerCar() const
{
    PlayerCar car;
    if (!g_game)
        return car;
    car.carId = g_game->GetCarSettings(0).carId;
    // If there is no racer, or it is not a RaceCarBase, the cast gives null and only carId is
    // filled.
    if (const auto* racer = dynamic_cast<const RaceCarBase*>(g_game->GetRacer(-1)))
    {
        car.place = racer->GetPlace();
        car.raceTimeMs = racer->GetRaceTime();
        car.stepDistance = racer->GetBody().stepDistance;
        car.lateralOffset = racer->GetLateralOffset();
        car.headingToLine = racer->GetHeadingAngle();
        car.isOnAsphalt = racer->GetSurfaceKind() == static_cast<int>(CarFlag::OnAsphalt);
        if (const CarControls* controls = racer->GetControls())
        {
            car.brakingAssist = static_cast<float>(controls->GetSettings().brakingAssist);
            car.steeringAssist = static_cast<float>(controls->GetSettings().steeringAssist);
        }
    }
    return car;
}

void GameProfileHooks::SetPlayerCarSettings(const CarSettings& settings)
{
    if (g_game)
        g_game->SetCarSettings(0, settings);
}
