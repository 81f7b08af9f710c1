/*
 * Keeps what is seen of a car in step with the race, frame by frame and on events. SyncSceneNode
 * settles the transform, the blink, visibility and level of detail in that order, then runs the
 * effects that depend on them. Eliminate starts a blink that UpdateBlink advances and
 * IsDrawnThisFrame obeys. AwardOvertakeTime pays once for each racer passed, and ResetRace clears
 * the blink, that list and the launch timer for a new race.
 */
#include "Render/Car/RaceCar.h"

#include "Race/RaceServices.h"
#include "Render/Car/RaceCarScene.h"
#include "Sound/SoundManager.h"
#include "ombrel/scene/ISceneNode.h"

#include <algorithm>

using namespace ombrel;

namespace
{

constexpr int kHidesPlayerCameraMode = 6;
constexpr int kBlinkPeriodMs = 250;
constexpr int kBlinkPhases = 6;
constexpr int kLaunchLimitMs = 800;
constexpr float kSingleGearLaunchKmh = 115.0f;
constexpr int kOvertakeBonusMs = 20000;
constexpr int kOvertakeBonusSeconds = 20;

}  // namespace

void RaceCar::SyncSceneNode(int dtMs)
{
    UpdateNodeTransform();
    // Must precede IsDrawnThisFrame, which reads m_blink.hidden, so that a change of phase shows
    // in the same frame.
    UpdateBlink(dtMs);
    m_visible = IsDrawnThisFrame();
    if (m_standing.parkedAfterFinish)
    {
        m_visible = false;
        m_lodLevel = -1;
    }
    else if (!m_visible)
        m_lodLevel = -1;
    else
    {
        ChooseLevelOfDetail();
        // Choosing the level can itself end in -1, meaning not drawn; m_visible follows so that
        // the two agree for the steps below.
        if (m_lodLevel == -1)
            m_visible = false;
    }
    UpdateLaunchTimer(dtMs);
    // With low-end shaders only the player's car keeps its wheel effects.
    if (!IsMenuCar() && (!m_lowEndShaders || IsPlayer()))
        UpdateWheelEffects(dtMs);
    if (m_scene && !m_lowEndShaders)
        UpdateSkidTrails();
    if (m_cockpitView && IsPlayer() && !m_lowEndShaders)
        UpdateCockpitInstruments(dtMs);

    if (m_visible)
    {
        // For a remote follower in multiplayer the light flags are not worked out here, so those
        // already set stand.
        if (!(RaceServices::Get().IsMultiplayerActive() && GetControlType() == eControlType::RemoteFollower))
            UpdateLightFlags();
        if (!m_lowEndShaders)
        {
            UpdateDamage();
            if (m_lodLevel >= 2 && !IsSpecialModel())
                UpdateBodySprings(dtMs);
        }
    }
    UpdateVisuals(dtMs);
}

// Changes phase at most once a call and drops any overshoot. After Eliminate, a count of 6 at 250
// ms gives hidden, shown, hidden, shown, hidden, shown, and then the blink ends after about 1.5 s.
void RaceCar::UpdateBlink(int dtMs)
{
    if (!m_blink.on)
        return;
    m_blink.timerMs -= dtMs;
    if (m_blink.timerMs > 0)
        return;
    m_blink.timerMs = m_blink.periodMs;
    if (--m_blink.count > 0)
        m_blink.hidden = !m_blink.hidden;
    else
        m_blink.on = false;
}

bool RaceCar::IsDrawnThisFrame() const
{
    const RaceCarGame& game = RaceCarGame::Get();
    // Outside the running race neither the blink nor the camera can hide the car.
    if (game.GetCurrentStateId() != RaceCarGame::kRaceRunningState)
        return true;
    const bool allowed = !(m_scene && m_scene->GetCameraMode() == kHidesPlayerCameraMode && IsPlayer());
    const aabbox3df& bounds = GetBox().GetBounds();
    bool inView = !m_scene || m_scene->IsBoxVisible(bounds);
    // In the cockpit view a car outside the camera's view still counts as in view when it is near
    // enough.
    if (!inView && game.IsCockpitViewOn() && m_scene && m_scene->GetCameraNode())
        inView =
            (GetPosition() - GetCameraNodePosition(*m_scene->GetCameraNode())).getLength() < game.GetCarViewDistance();
    // While the blink runs it decides in place of IsRemoved, so an eliminated car can still flash.
    return inView && allowed && (m_blink.on ? !m_blink.hidden : !IsRemoved());
}

void RaceCar::UpdateLaunchTimer(int dtMs)
{
    if (!IsPlayer())
        return;
    const EngineState& engine = m_state.engine;
    const bool singleGear = GetModel().gearCount <= 1;
    // A car with one gear has no change into second to end its launch, so its speed ends it
    // instead.
    const bool launching = singleGear ? std::abs(GetSpeedKmh()) < kSingleGearLaunchKmh : engine.gear == 1;
    if (HasInput(CarInput::Throttle) && engine.shiftTimerMs <= 0 && launching)
    {
        // Tested before adding, so the timer stops one step past the limit: 790 with a step of 33
        // becomes 823 and stays.
        if (m_launchTimerMs <= kLaunchLimitMs)
            m_launchTimerMs += dtMs;
    }
    else
        m_launchTimerMs = 0;
}

void RaceCar::ResetRace()
{
    RaceCarBase::ResetRace();
    m_steerHistory.clear();
    m_blink = {};
    m_overtakenRacers.clear();
    m_launchTimerMs = 0;
    m_bodyMotion = {};
}

void RaceCar::AttachNameplate(bool on)
{
    // Keeps the node from being added or removed twice.
    if (on == m_namePlateAttached)
        return;
    if (m_namePlateNode && m_rootNode)
    {
        if (on)
            m_rootNode->addChild(m_namePlateNode);
        else
            m_rootNode->removeChild(m_namePlateNode);
    }
    m_namePlateAttached = on;
}

void RaceCar::SetNameplateVisible(bool on)
{
    if (m_namePlateNode)
        m_namePlateNode->setVisible(on);
}

void RaceCar::Eliminate()
{
    // Tested before the base call, so a repeated call neither replays the sound nor restarts the
    // blink.
    if (IsEliminated())
        return;
    RaceCarBase::Eliminate();
    if (IsPlayer())
        return;
    SoundManager::GetInstance().PlaySound("ev_sfx_menu_player_eliminated");
    m_blink = {true, true, kBlinkPeriodMs, kBlinkPeriodMs, kBlinkPhases};
}

void RaceCar::AwardOvertakeTime()
{
    const RaceServices& services = RaceServices::Get();
    if (services.GetRaceType() != RaceType::Overtake || !IsPlayer())
        return;
    const int place = m_standing.place;
    // The last place has nobody behind it, and only a gain in place pays.
    if (place == static_cast<int>(services.GetRacers().size()) || !services.IsRaceRunning() ||
        place >= m_standing.previousPlace)
        return;
    RaceCarGame& game = RaceCarGame::Get();
    for (int rank = place + 1; rank <= game.GetActiveRacerCount(); ++rank)
    {
        const int id = game.GetRacerIdByRank(rank);
        // Moving up to place 3 of 6 looks at ranks 4, 5 and 6, and skips those already paid for.
        // Losing a place and retaking it from the same racer therefore earns nothing more.
        if (id < 0 || std::ranges::find(m_overtakenRacers, id) != m_overtakenRacers.end())
            continue;
        m_overtakenRacers.push_back(id);
        game.AddTargetTime(kOvertakeBonusMs);
        m_standing.overtakeTimeBonus += kOvertakeBonusSeconds;
    }
}
