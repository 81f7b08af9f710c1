#pragma once

#include "App/Game.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Scenes/TrackScene.h"

/// The race flow's view of the current race: its racers as cars, and its track scene.
namespace raceflow
{

/// Null for a missing racer; -1 is the local player.
inline RaceCarBase* GetCar(int index)
{
    const RaceServices& services = RaceServices::Get();
    if (index == -1)
        return services.GetLocalRacer();
    const std::span<RaceCarBase* const> racers = services.GetRacers();
    return index >= 0 && index < static_cast<int>(racers.size()) ? racers[static_cast<size_t>(index)] : nullptr;
}

inline RaceCarBase* GetPlayer()
{
    return GetCar(-1);
}

inline int GetCarCount()
{
    return static_cast<int>(RaceServices::Get().GetRacers().size());
}

template <class Visit>
void ForEachCar(Visit visit)
{
    const int count = GetCarCount();
    for (int i = 0; i < count; ++i)
        if (RaceCarBase* car = GetCar(i))
            visit(*car, i);
}

inline TrackScene* GetTrackScene()
{
    return g_game ? dynamic_cast<TrackScene*>(g_game->GetCurrentScene()) : nullptr;
}

}  // namespace raceflow
