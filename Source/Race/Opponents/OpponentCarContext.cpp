/*
 * Fills the context from the running game, with the current profile's car serving both as the
 * player's car and as the fallback.
 */
#include "Race/Opponents/OpponentCarSettings.h"

#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

OpponentCarContext OpponentCarContext::FromGame()
{
    OpponentCarContext context;
    context.fallbackCarId = GetCurrentProfile().GetCurrentCarId();
    context.playerCar.carId = context.fallbackCarId;
    context.highCarLod = RacesUseHighCarLod();
    return context;
}

const ombrel::io::IFileSystem* OpponentCarContext::GameFileSystem()
{
    return nullptr;
}
