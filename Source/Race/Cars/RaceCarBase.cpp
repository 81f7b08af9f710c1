/*
 * Runs a car through a whole race on top of the lap logic and the physics. Update steps the logic
 * first, then lets an elimination override the pedals, and only then steps the physics. Lap
 * changes come back through SetLap and OnLapCompleted, which keep the chronometer and the lap
 * grade in step, while the ranking arrives through SetPlace and may trigger a voice-over. For a
 * start, ResetForStart clears the state and takes the car off its lines, and PlaceOnGrid then
 * moves it and finds its points again.
 */
#include "Race/Cars/RaceCarBase.h"

#include "App/Core/Angles.h"
#include "Race/AI/AIDriverController.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "Race/RaceSounds.h"
#include "Sound/SoundNames.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/ISceneNode.h"

#include <algorithm>
#include <utility>

namespace
{

/// In an overtake race the grid reaches past the start line from this slot on.
constexpr int kFirstOvertakeSlotPastLine = 10;
constexpr float kResetDistance = -1.0f;  ///< m along the line.
constexpr float kRemovalSpeedKmh = 2.0f;
constexpr float kRestSpeedKmh = 1e-6f;
constexpr int kUngradedPlace = 4;

}  // namespace

RaceCarBase::RaceCarBase(const RacerIdentity& identity, const CarSetup& setup,
                         std::unique_ptr<CarController> controller)
    : LogicCar(identity, setup), m_setup(setup)
{
    AttachController(std::move(controller));
}

RaceCarBase::RaceCarBase(const RacerIdentity& identity, const CarSetup& setup, CarModel model,
                         std::unique_ptr<CarController> controller)
    : LogicCar(identity, std::move(model)), m_setup(setup)
{
    AttachController(std::move(controller));
}

void RaceCarBase::AttachController(std::unique_ptr<CarController> controller)
{
    SetController(controller ? std::move(controller) : std::make_unique<AIDriverController>());
}

void RaceCarBase::Update(int dtMs)
{
    m_chronometer.AddTime(dtMs);
    if (GetControlType() == eControlType::None)
        return;
    LogicCar::Update(dtMs);
    if (GetControlType() == eControlType::Grid)
        return;

    m_state.contact.timerMs += dtMs;
    if (!m_standing.started)
    {
        // Holds the lap time at 0 up to and including the update in which the car reaches lap 1,
        // so the approach from the grid is not timed.
        m_logic.lapTimeMs = 0;
        m_standing.started = m_logic.lap >= 1;
    }

    if (m_eliminated)
        BrakeOutOfRace();
    PhysicCar::Update(dtMs, IsPlayer());
    OnPhysicsStepped(dtMs);
    UpdateVoiceReminders(dtMs);
}

void RaceCarBase::BrakeOutOfRace()
{
    // After the controls have had their say: no driver lifts the foot of an eliminated car.
    SetThrottle(0.0f);
    SetBrake(kFullPedal);
    if (GetSpeedKmh() >= kRemovalSpeedKmh)
        return;

    // Written directly rather than through SetLap, so no lap is completed and the chronometer is
    // left alone. A lap beyond the last also ends position scoring.
    m_logic.lap = RaceServices::Get().GetLapCount() + 1;
    m_standing.finished = m_standing.removed = true;
    m_visible = false;
}

void RaceCarBase::UpdateContactState()
{
    if (HasContact(ContactFlag::RaceEnded))
        SetCollisionsDisabled(false);
    if (HasContact(ContactFlag::ResetOntoTrack))
    {
        // Only the RaceEnded bit outlives the reset. Dropping the request with the other flags
        // keeps the car from being put back again on the next call.
        const uint32_t raceEnded = m_state.contact.flags & ContactFlag::RaceEnded;
        ResetOntoTrack(kResetDistance);
        m_state.contact.flags = raceEnded;
    }
    PhysicCar::UpdateContactState();
}

void RaceCarBase::ResetRace()
{
    // This also clears the removed mark, but m_eliminated lies outside the standing: until
    // Reinstate is called, Update goes on braking the car.
    m_standing = {};
    m_visible = true;
    SetRootNodeVisible(true);
    ResetController();
    SetFollowedLine(kMainNavLine);
    SetControlType(ChooseDrivingControlType());
    StartPulseMode();
    LogicCar::ResetRace();
}

eControlType RaceCarBase::ChooseDrivingControlType() const
{
    const RaceServices& services = RaceServices::Get();
    // Tested before the player, so a menu car gets a controller even when it is the player's.
    if (IsMenuCar())
        return eControlType::Controller;
    if (IsPlayer())
        return eControlType::Player;
    const bool awaitsLink = services.IsMultiplayerActive() && !services.IsMultiplayerConnected();
    return awaitsLink ? eControlType::RemoteFollower : eControlType::Controller;
}

void RaceCarBase::ResetForStart(int gridSlot)
{
    if (gridSlot >= 0 && gridSlot < kMaxRacers)
        m_gridSlot = gridSlot;

    ResetRace();
    ResetPhysics();
    ClearContacts();
    ResetBodySprings();
    for (int line = 0; line < kNavLineCount; ++line)
        SetLinePoint(kNoNavPoint, line);

    const RaceServices& services = RaceServices::Get();
    const bool isPastLine = services.GetRaceType() == RaceType::Overtake && m_gridSlot >= kFirstOvertakeSlotPastLine;
    // Such a car has no start line ahead of it to bring it to lap 1. In an overtake race slot 10
    // starts on lap 1, while slot 9 has yet to cross.
    if (!IsMenuCar() && (isPastLine || !services.HasStartLine()))
        SetLap(1);
}

void RaceCarBase::PlaceOnGrid()
{
    const std::optional<GridPlacement> slot = RaceServices::Get().GetGridPlacement(m_gridSlot);
    if (!slot)
        return;

    // The yaw comes from where the slot's rotation takes the x axis: (1, 0, 0) gives 0 and (0, 0,
    // 1) gives minus a quarter turn. A reversed track adds half a turn.
    const vector3df side = slot->rotation * vector3df(1.0f, 0.0f, 0.0f);
    const float turnRound = NavLineManager::GetInstance().IsReversed() ? ombrel::core::kPi : 0.0f;
    Teleport(slot->position, {0.0f, turnRound - std::atan2(side.Z, side.X), 0.0f}, false);
    // Has to follow the teleport, because the points are searched from the car's position.
    SnapToNavLines();
}

void RaceCarBase::PlaceAtNode(const ombrel::scene::ISceneNode& node)
{
    // Only the yaw is taken: the ground decides pitch and roll.
    Teleport(node.getWorldPosition(), GetYawFromQuaternion(node.getRotation()), false);
    SyncSceneNode(0);
}

void RaceCarBase::SetLap(int lap)
{
    if (lap < 0)
        return;
    // The lap hooks run inside this call, so they still find the old lap time on the chronometer.
    LogicCar::SetLap(lap);
    m_chronometer.ClearLapTime();
}

void RaceCarBase::OnLapCompleted()
{
    // The base goes first because it updates the best lap, which is graded below. Before lap 2
    // that time may still be 0, which would beat any target above 0.
    LogicCar::OnLapCompleted();
    if (!IsPlayer() || m_logic.lap < 2)
        return;

    const auto targets = RaceServices::Get().GetTargetTimes();
    const auto beaten = std::ranges::find_if(
        targets, [&](uint32_t target) { return static_cast<uint32_t>(m_logic.bestLapTimeMs) < target; });
    // The first target beaten decides: with targets of 60000, 65000 and 70000 ms, a best lap of
    // 63000 gives grade 2. When none is beaten the grade stays as it was.
    if (beaten != targets.end())
        m_standing.lapGrade = 1 + static_cast<int>(beaten - targets.begin());
}

int RaceCarBase::GetPlace() const
{
    if (RaceServices::Get().GetRaceType() != RaceType::Qualification || !IsPlayer())
        return m_standing.place;
    return m_standing.lapGrade == 0 ? kUngradedPlace : m_standing.lapGrade;
}

void RaceCarBase::SetPlace(int place)
{
    // The previous place is overwritten even when the place is unchanged, so it always dates from
    // the call before.
    m_standing.previousPlace = std::exchange(m_standing.place, place);
    if (place != m_standing.previousPlace)
        OnPlaceChanged();
}

void RaceCarBase::OnPlaceChanged()
{
    const RaceServices& services = RaceServices::Get();
    // The first ranking after a reset comes from kNoPlace and is no overtaking, so it stays
    // silent.
    if (!services.IsRaceRunning() || !IsPlayer() || m_standing.previousPlace == kNoPlace)
        return;

    const auto announce = [&](const char* event, int& timer) {
        services.GetSounds().PlayVoiceOver(event);
        timer = 0;
    };
    if (m_standing.place > m_standing.previousPlace)
        announce(sound_event::kVoiceOvertaken, m_voiceTimers.behindOpponent);
    else if (m_standing.place != 1)
        announce(sound_event::kVoiceOvertake, m_voiceTimers.opponentBehind);
    else if (services.GetRaceType() != RaceType::Overtake)
        announce(sound_event::kVoiceInTheLead, m_voiceTimers.lead);
}

void RaceCarBase::AddPositionScore(int dtMs)
{
    const RaceServices& services = RaceServices::Get();
    if (!services.IsRaceRunning() || services.GetRaceType() != RaceType::KingOfTheHill ||
        m_logic.lap > services.GetLapCount())
        return;

    // Removed cars do not count, so last place moves up as cars drop out. A car left alone is last
    // as well and scores nothing.
    const auto lastPlace =
        std::ranges::count_if(services.GetRacers(), [](const RaceCarBase* car) { return !car->IsRemoved(); });
    // In second place, 500 ms add 500 / 2000 = 0.25 points.
    if (m_standing.place != kNoPlace && m_standing.place != lastPlace)
        m_standing.positionScore += static_cast<float>(dtMs) / (static_cast<float>(m_standing.place) * 1000.0f);
}

int RaceCarBase::TakeOvertakeTimeBonus()
{
    // Reading the bonus clears it, so it is handed out once.
    return std::exchange(m_standing.overtakeTimeBonus, 0);
}

bool RaceCarBase::IsParkedAfterFinish() const
{
    return !IsPlayer() && m_standing.finished && std::abs(GetSpeedKmh()) <= kRestSpeedKmh;
}

bool RaceCarBase::LeaveTunnel()
{
    if (!IsInTunnel())
        return false;
    --m_tunnelCount;
    return true;
}
