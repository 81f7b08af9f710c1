/*
 * Keeps the pointer through which race code reaches the game, and the default answers that need
 * full types.
 */
#include "Race/RaceServices.h"

#include "Race/AI/OpponentTuning.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceSounds.h"

namespace
{

RaceServices g_plainServices;
// Set from the start, so Get() has an object to return before any Install().
RaceServices* g_services = &g_plainServices;

}  // namespace

RaceServices& RaceServices::Get()
{
    return *g_services;
}

void RaceServices::Install(RaceServices* services)
{
    g_services = services ? services : &g_plainServices;
}

RaceCarBase* RaceServices::GetLocalRacer() const
{
    // Null also when the local player is not a RaceCarBase.
    return dynamic_cast<RaceCarBase*>(GetLocalPlayer());
}

RaceSounds& RaceServices::GetSounds() const
{
    static RaceSounds silence;
    return silence;
}

const OpponentTuning& RaceServices::GetOpponentTuning() const
{
    static const OpponentTuning plain;
    return plain;
}
