/*
 * Holds the managers of the game data for the length of a test: some as members, others as
 * singletons that its destructor takes down.
 */
#pragma once

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Data/MenuSceneList.h"
#include "Data/MiscItemsManager.h"
#include "Data/TrackList.h"
#include "Online/CSocialManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

/// The owners of the game data's records, all empty at first and all gone afterwards.
struct GameDataOwners
{
    // This body runs before the members are destroyed, so the singletons go while prices, social
    // and timeLimitedEvents still exist.
    ~GameDataOwners()
    {
        ProfileSaveManager::DestroyInstance();
        GameDataManager::DestroyInstance();
        CarManager::DestroyInstance();
        MiscItemsManager::DestroyInstance();
        HidenItemsManager::DestroyInstance();
        AchievementsManager::DestroyInstance();
        DestroyTrackList(GetTrackList());
        DestroyMenuSceneList(GetMenuSceneList());
    }

    PriceManager prices;
    CSocialManager social;
    TimeLimitedEventManager timeLimitedEvents;
    // A reference to the singleton, not an owner; it must not be used once the destructor has run.
    GameDataManager& data = GameDataManager::GetInstance();
    CarManager& cars = CarManager::GetInstance();
};
