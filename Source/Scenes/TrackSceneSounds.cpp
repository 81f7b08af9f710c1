/*
 * Preloads a race's surface and impact sounds, fades the music by the local car's speed, and
 * shares a limited number of car sounds among the racers nearest the camera. The sharing makes
 * several passes over one list of racer indices sorted by distance: mark who should be heard,
 * silence one car that should not, then start or update cars while the budget lasts. The active
 * flags in carSoundStates carry over from one call to the next, and its entries match raceCars by
 * index.
 */
#include "Scenes/TrackScene.h"

#include "App/GameApp.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace
{

/// Orders racer indices by how far their cars are from the camera point, the nearer first.
struct RaceCarCameraDistanceSorter
{
    const std::vector<RaceCar*>& cars;
    ombrel::core::vector3df camera;

    bool operator()(int a, int b) const
    {
        // Squared distances give the same order as real ones and spare the square roots.
        return cars[a]->GetPosition().getDistanceSquared(camera) < cars[b]->GetPosition().getDistanceSquared(camera);
    }
};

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
    SoundManager* sounds = SceneServices::Get().GetSoundManager();
    if (!sounds)
        return;
    for (const char* event : kRaceSounds)
        sounds->PreloadSound(event);
}

void TrackScene::UpdateSpeedSoundMix(int /*dtMs*/)
{
    const RaceCarBase* local = GetLocalRacerBase();
    SoundManager* sounds = SceneServices::Get().GetSoundManager();
    if (!local || !sounds)
        return;
    const float speed = std::abs(local->GetSpeedKmh());
    sounds->UpdateSplineSounds(speed);
    // The gain falls linearly between 80 and 150 km/h: at 115 it is 35 * 0.684 / 70 + 0.316 =
    // 0.658.
    sounds->SetMusicGain(MusicGainForSpeed(speed));
}

bool TrackScene::AreCarSoundsBlocked() const
{
    // A rewind or a replay moves the cars without their sounds following.
    const SoundManager* sounds = SceneServices::Get().GetSoundManager();
    return !sounds || !sounds->IsInitialized() || (g_application && g_application->IsPaused()) ||
           SceneServices::Get().GetRaceFlow().raceEnded || RewindManager::GetInstance().IsRewinding() ||
           ReplayManager::GetInstance().IsPlaying();
}

void TrackScene::UpdateCarSounds(int dtMs)
{
    // The states are indexed by racer below, so a differing size would read past the end of one of
    // the two lists.
    if (AreCarSoundsBlocked() || carSoundStates.size() != raceCars.size())
        return;

    const int count = static_cast<int>(raceCars.size());
    const ombrel::core::vector3df camera = GetCameraPoint();
    soundOrder.resize(static_cast<size_t>(count));
    std::iota(soundOrder.begin(), soundOrder.end(), 0);
    std::sort(soundOrder.begin(), soundOrder.end(), RaceCarCameraDistanceSorter{raceCars, camera});

    const bool intro = SceneServices::Get().GetRaceFlow().introRunning;
    int budget = ComputeSoundBudget(engineSoundBudget, count);
    int heard = 0;
    for (const int i : soundOrder)
    {
        const RaceCar& car = *raceCars[i];
        const ombrel::scene::ISceneNode* node = car.GetRootNode();
        // During the intro a car whose node is missing or hidden gives up its place to the next
        // nearest.
        const bool silent = car.IsRemoved() || (intro && (!node || !node->isEffectivelyVisible()));
        const bool wanted = heard < budget && car.GetPosition().getDistance(camera) <= kSoundRange && !silent;
        carSoundStates[i].wanted = wanted ? 1 : 0;
        if (wanted)
            ++heard;
    }

    // At most one car falls silent a frame; the others keep their sounds, and their share of the budget, meanwhile.
    bool switchedOff = false;
    // With a budget of 2, let A and B be sounding when C and D become the nearest. This call
    // silences A, B holds one share, and only C starts; the next call silences B and D starts.
    for (const int i : soundOrder)
    {
        carSoundState& state = carSoundStates[i];
        if (!state.active || state.wanted)
            continue;
        if (!switchedOff)
        {
            state.active = 0;
            raceCars[i]->SetSoundEnabled(false);
            switchedOff = true;
        }
        else
            --budget;
    }
    for (const int i : soundOrder)
    {
        // Nearer cars come first, so when the budget runs out it is the farther ones that wait for
        // a later call.
        if (budget < 1)
            break;
        carSoundState& state = carSoundStates[i];
        if (!state.wanted && !state.active)
            continue;
        state.active = 1;
        raceCars[i]->SetSoundEnabled(true);
        raceCars[i]->UpdateSounds(dtMs);
        --budget;
    }
    for (RaceCar* car : raceCars)
        car->SetImpactHandled(false);
    soundOrder.clear();
}
