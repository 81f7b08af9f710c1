#include "Scenes/GameSceneManager.h"

#include "Render/Car/RaceCar.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/SceneServices.h"
#include "Scenes/TrackScene.h"

namespace
{

/// The car that the weather follows, while the weather runs and the car shows its cockpit view.
RaceCar* WeatherCockpitCar()
{
    const WeatherEffects& weather = WeatherEffects::GetInstance();
    RaceCar* car = weather.IsEnabled() ? weather.GetPlayerCar() : nullptr;
    return car && car->IsCockpitViewActive() ? car : nullptr;
}

TrackScene* CurrentTrackScene()
{
    return dynamic_cast<TrackScene*>(SceneServices::Get().GetCurrentScene());
}

}  // namespace

void GameSceneManager::HideCarsForWeather()
{
    TrackScene* track = CurrentTrackScene();
    if (!track || !WeatherCockpitCar())
        return;
    if (RaceCar* player = track->GetPlayerCar())
        player->SetPartsVisibility(RaceCar::PartsMode::CockpitHidden);
    track->SetRacersWeatherCockpitMode();
}

void GameSceneManager::DrawWeather()
{
    WeatherEffects& weather = WeatherEffects::GetInstance();
    if (!weather.IsEnabled())
        return;
    TrackScene* track = CurrentTrackScene();
    if (!track || !WeatherCockpitCar())
    {
        weather.Update(1);
        return;
    }
    if (RaceCar* player = track->GetPlayerCar())
        player->SetPartsVisibility(RaceCar::PartsMode::CockpitShown);
    weather.Update(1);
    // The racers were left with their lamps only; they come back to be drawn over the drops.
    track->SetRacersCaptureMode();
    DrawCarsAfterWeather();
}

void GameSceneManager::DrawWeatherSplashes()
{
    if (HasWeatherSplashes())
        WeatherEffects::GetInstance().Update(2);
}

bool GameSceneManager::HasWeatherSplashes() const
{
    return WeatherEffects::GetInstance().IsEnabled() && !WeatherCockpitCar();
}
