#include "Scenes/TrackScene.h"

#include "App/Game.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "Sound/SoundManager.h"

#include <array>
#include <cmath>

namespace
{

/// The surfaces and impacts that a race plays, loaded before it starts.
constexpr std::array kRaceSounds = {
    "ev_sfx_tire_surface_grass",
    "ev_sfx_tire_surface_concrete",
    "ev_sfx_tire_surface_sand",
    "ev_sfx_tire_surface_asphalt",
    "ev_sfx_grind",
    "evn_impact_small_interior",
    "evn_impact_small",
    "evn_impact_medium",
    "evn_impact_large",
};

}  // namespace

void TrackScene::PreloadRaceSounds()
{
    if (!g_game)
        return;
    SoundManager& sounds = g_game->GetSoundManager();
    for (const char* event : kRaceSounds)
        sounds.PreloadSound(event);
}

void TrackScene::UpdateSpeedSoundMix(int /*dtMs*/)
{
    const RaceCarBase* local = GetLocalRacerBase();
    if (!local || !g_game)
        return;
    const float speed = std::abs(local->GetSpeedKmh());
    SoundManager& sounds = g_game->GetSoundManager();
    sounds.UpdateSplineSounds(speed);
    sounds.SetMusicGain(MusicGainForSpeed(speed));
}
