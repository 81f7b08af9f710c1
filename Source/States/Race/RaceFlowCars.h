#pragma once

#include "App/Game.h"
#include "Race/Cars/RaceCarBase.h"
#include "Scenes/TrackScene.h"

/// The race flow's view of the current race: its racers as cars, and its track scene.
namespace raceflow
{

/// Null for a missing racer; -1 is the local player.
inline RaceCarBase* GetCar(int index)
{
    return g_game ? dynamic_cast<RaceCarBase*>(g_game->GetRacer(index)) : nullptr;
}

inline RaceCarBase* GetPlayer()
{
    return GetCar(-1);
}

inline int GetCarCount()
{
    return g_game ? g_game->GetRacerCount() : 0;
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
