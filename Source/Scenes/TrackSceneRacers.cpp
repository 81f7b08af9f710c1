#include "Scenes/TrackScene.h"

#include "App/Game.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <numeric>

// The cars themselves are spawned by the race car's own code, which hands each to AddRacerToRace; until then a race
// has no racers and these steps have nothing to do.

bool TrackScene::SpawnNextRacer()
{
    spawnIndex = std::min(spawnIndex + 1, spawnCount);
    return spawnIndex >= spawnCount;
}

bool TrackScene::SpawnRacersStep()
{
    if (spawnIndex < spawnCount && !SpawnNextRacer())
        return false;
    if (RaceServices::Get().IsMultiplayerActive())
    {
        int slot = 0;
        for (RaceCarBase* car : m_simulation->GetRacers())
            car->ResetForStart(slot++);
    }
    else
    {
        PlaceRacersOnGrid();
        AssignRacerNames();
    }
    return true;
}

void TrackScene::PlaceRacersOnGrid()
{
    const auto racers = m_simulation->GetRacers();
    const int count = static_cast<int>(racers.size());
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.rbegin(), order.rend(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return racers[a]->GetPerformanceRatio() > racers[b]->GetPerformanceRatio(); });
    const RaceType raceType = RaceServices::Get().GetRaceType();
    // In these the strongest car starts last.
    const bool strongestLast = raceType == RaceType::Qualification || raceType == RaceType::Overtake;
    for (int k = 0; k < count; ++k)
    {
        RaceCarBase& car = *racers[order[k]];
        car.ResetForStart(strongestLast ? count - 1 - k : k);
        car.PlaceOnGrid();
    }
}

void TrackScene::AssignRacerNames() {}

void TrackScene::KeepTexture(const std::string& fileName)
{
    ombrel::video::IVideoDriver* driver = Driver();
    if (!driver)
        return;
    if (ombrel::video::TexturePtr texture = driver->getTextureManager()->getTexture(fileName))
        avatarTextures.push_back(std::move(texture));
}

void TrackScene::RefreshPlayerCarStats() {}

void TrackScene::SetCarSoundsEnabled(bool /*on*/) {}

void TrackScene::PauseCarEffects() {}

void TrackScene::ResumeCarEffects() {}

void TrackScene::SetRacersWeatherCockpitMode() {}

void TrackScene::SetRacersCaptureMode() {}

void TrackScene::UpdateCarSounds(int /*dtMs*/) {}

void TrackScene::UpdateCarLights() {}

void TrackScene::UpdateDrivingLine() {}
