/*
 * Answers the race code from g_game, the track scene and the cars, through one static object that
 * InstallForRace registers. Calls that go through the raceflow helpers cope with a missing game or
 * scene and give null, an empty span or no value. Those that read g_game directly, such as the
 * flags, the target times and the motion, need a running game.
 */
#include "States/Race/GameRaceServices.h"

#include "Data/TrackList.h"
#include "Render/Camera/Camera.h"
#include "States/Race/RaceFlowCars.h"
#include "ombrel/scene/ISceneNode.h"

#include <algorithm>

void GameRaceServices::InstallForRace()
{
    static GameRaceServices services;
    // The object is built once, but the tuning is worked out again on every call, so each race
    // replaces the strength left by the one before.
    services.m_tuning = OpponentTuning::ForEvent(g_game->m_raceEventId, Game::GetOpponentCount());
    Install(&services);
}

void GameRaceServices::OnPlayerContact(const vector3df& impulse, ContactKind kind, float angleDegrees)
{
    TrackScene* scene = raceflow::GetTrackScene();
    Camera* camera = scene ? scene->GetCamera().get() : nullptr;
    if (camera)
        camera->AddShake(impulse, static_cast<int32_t>(kind), impulse.getLength(), angleDegrees);
}

GameObject* GameRaceServices::FindGameObject(int instanceId) const
{
    const TrackScene* scene = raceflow::GetTrackScene();
    return scene ? scene->FindGameObject(instanceId) : nullptr;
}

PhysicCar* GameRaceServices::GetLocalPlayer() const
{
    return raceflow::GetPlayer();
}

std::span<RaceCarBase* const> GameRaceServices::GetRacers() const
{
    // The list is rebuilt in a shared member, so a span from an earlier call must not be used
    // after a new one. Missing racers are left out, not stored as null.
    m_racers.clear();
    raceflow::ForEachCar([this](RaceCarBase& car, int) { m_racers.push_back(&car); });
    return m_racers;
}

std::optional<GridPlacement> GameRaceServices::GetGridPlacement(int slot) const
{
    const TrackScene* scene = raceflow::GetTrackScene();
    // A negative slot has to be refused before the cast below, which would turn -1 into a huge
    // unsigned index.
    if (!scene || slot < 0)
        return std::nullopt;
    try
    {
        const ombrel::scene::ISceneNode* node = scene->GetGridDummy(static_cast<unsigned>(slot));
        if (!node)
            return std::nullopt;
        return GridPlacement{node->getWorldPosition(), node->getRotation()};
    }
    catch (const std::out_of_range&)
    {
        // A slot beyond the grid shows up as this exception and is reported like a missing node:
        // no placement.
        return std::nullopt;
    }
}

RaceType GameRaceServices::GetRaceType() const
{
    return static_cast<RaceType>(g_game->GetRaceType());
}

int GameRaceServices::GetLapCount() const
{
    return Game::s_lapCount;
}

std::array<uint32_t, 3> GameRaceServices::GetTargetTimes() const
{
    std::array<uint32_t, 3> times{};
    // Negative times are raised to 0 before the conversion; otherwise -500 would wrap to
    // 4294966796 and make an almost endless limit.
    std::ranges::transform(g_game->m_targetTimes, times.begin(),
                           [](int32_t ms) { return static_cast<uint32_t>(std::max(ms, 0)); });
    return times;
}

bool GameRaceServices::HasStartLine() const
{
    const TrackList& tracks = GetTrackList();
    return FindTrack(tracks, GetTrackIdAt(tracks, g_game->m_trackIndex)).m_hasStartLine != 0;
}

bool GameRaceServices::IsPaused() const
{
    // The race intro holds the race as the pause menu does.
    const BaseScene* scene = g_game->GetCurrentScene();
    return g_game->m_introRunning || (scene && scene->IsPaused());
}

bool GameRaceServices::IsRaceRunning() const
{
    return g_game->m_raceRunning;
}

bool GameRaceServices::IsCountdownRunning() const
{
    return g_game->IsCountdownRunning();
}

bool GameRaceServices::IsCountdownActive() const
{
    return g_game->m_countdownActive;
}

bool GameRaceServices::IsKeyDown(host::PhoneKey key) const
{
    return g_game->IsKeyDown(static_cast<int>(key));
}

MotionReading GameRaceServices::GetMotion() const
{
    MotionReading motion;
    motion.hasAngle = g_game->AreMotionSensorsOn();
    motion.angle = g_game->GetSecondFilterAngleZX();
    // With the motion sensors on, the vector comes from the second filter, like the angle; with
    // them off, from the motion filter. The angle is filled in either way, so readers have to look
    // at hasAngle.
    motion.acceleration = motion.hasAngle ? g_game->GetSecondFilterVector() : g_game->GetMotionFilterVector();
    motion.orientation = g_game->GetOrientation();
    return motion;
}
