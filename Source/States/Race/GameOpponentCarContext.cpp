// The opponents' lists read the race set-up, the device options and the file system from the running game.

#include "App/Game.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"

OpponentCarContext OpponentCarContext::FromGame()
{
    OpponentCarContext context;
    context.fallbackCarId = GetCurrentProfile().GetCurrentCarId();
    if (g_game)
    {
        context.playerCar = g_game->GetCarSettings(0);
        context.highCarLod = g_game->UseHighCarLod(false, true);
    }
    else
    {
        context.highCarLod = RacesUseHighCarLod();
    }
    return context;
}

const ombrel::io::IFileSystem* OpponentCarContext::GameFileSystem()
{
    return g_game ? g_game->GetFileSystem() : nullptr;
}
