/*
 * Runs the race side of a car: who drives it, its clocks, its speed cap and its recorded runs. In
 * a frame the controller acts first, on freshly computed line steering; then Update steps the
 * car's own controls and the clocks, and passes distance and time to the run recorder and the
 * pacer. The control type decides whether the car owns a CarControls object, and the physics base
 * holds a plain pointer to it. Several methods therefore do nothing, or return a neutral value,
 * when there are no controls, controller or run.
 */
#include "Race/Cars/LogicCar.h"

#include "Data/Templates.h"
#include "Race/Control/CarController.h"
#include "Race/Control/CarControls.h"
#include "Race/Navigation/CarCapabilities.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "Race/Replay/TrackCheckpointsPacer.h"
#include "Race/Replay/TrackCheckpointsRecorder.h"

#include <algorithm>
#include <utility>

using ombrel::core::quaternion;

namespace
{

// Remote is not among these, but SetControlType does not take existing controls away from such a
// car either.
bool NeedsControls(eControlType type)
{
    return type == eControlType::Player || type == eControlType::Controller || type == eControlType::RemoteFollower ||
           type == eControlType::Grid;
}

}  // namespace

LogicCar::LogicCar(const RacerIdentity& identity, const CarSetup& setup)
    : RacerBase(identity.racerId, identity.carIndex, identity.carTemplate.CComponentCarInfo::m_id),
      PhysicCar(identity.carIndex, identity.controlType, identity.carTemplate.m_drivetrain, setup,
                identity.racerId == 0),
      m_template(identity.carTemplate), m_playerSlot(identity.playerSlot)
{
    // The base constructor has the type already, but the car's own controls can be made only now
    // that the members exist. The call is qualified because a virtual call from a constructor does
    // not reach a subclass.
    LogicCar::SetControlType(identity.controlType);
}

LogicCar::LogicCar(const RacerIdentity& identity, CarModel model)
    : RacerBase(identity.racerId, identity.carIndex, identity.carTemplate.CComponentCarInfo::m_id),
      PhysicCar(std::move(model), identity.controlType, identity.racerId == 0), m_template(identity.carTemplate),
      m_playerSlot(identity.playerSlot)
{
    LogicCar::SetControlType(identity.controlType);
}

// Defined here, where the controller, pacer and recorder types are complete; the header only
// declares them, and unique_ptr needs the full type to delete its object.
LogicCar::~LogicCar() = default;

void LogicCar::UpdateController(int dtMs)
{
    // Leaving before the pending start is taken keeps OnRaceStart waiting until the countdown is
    // over.
    if (RaceServices::Get().IsCountdownRunning() || IsEliminated() || !m_controller)
        return;

    // Comes before the controller's update, so that the steering it can read from the lines
    // belongs to this frame.
    RefreshLineSteer();
    // The exchange clears the flag, so OnRaceStart runs once after each ResetController.
    if (std::exchange(m_controllerStartPending, false))
        m_controller->OnRaceStart();
    m_controller->Update(dtMs);
}

void LogicCar::Update(int dtMs)
{
    RacerBase::Update(dtMs);
    if (dtMs != 0)
        SetFrameTime(dtMs);
    // An offset of 0 counts as the right side, and so does a car without a place on the lines,
    // whose offset is given as 0.
    m_state.lineSide = GetLateralOffset() < 0.0f ? -1 : 1;
    if (m_ownControls && GetControlType() != eControlType::RemoteFollower)
        m_ownControls->Update(dtMs);

    if (RaceServices::Get().IsRaceRunning())
    {
        m_logic.raceTimeMs += dtMs;
        m_logic.lapTimeMs += dtMs;
    }
    // Comes after the clocks, so that distance and time handed to the runs are of the same frame.
    UpdateRuns();
}

void LogicCar::UpdateNodeTransform()
{
    if (GetControlType() == eControlType::Grid)
        return;

    // A remote car is tilted by its own angles, the others by the ground under their suspension.
    // The two sources count roll with opposite signs, hence the minus.
    const bool remote = GetControlType() == eControlType::Remote;
    const float pitch = remote ? GetAngles().X : m_state.suspension.groundPitch;
    const float roll = remote ? -GetAngles().Z : m_state.suspension.groundRoll;
    m_nodePosition = GetPosition();
    m_nodeRotation = quaternion::fromAxisAngle(kWorldUp, GetAngles().Y) *
                     quaternion::fromAxisAngle({1.0f, 0.0f, 0.0f}, -pitch) *
                     quaternion::fromAxisAngle({0.0f, 0.0f, 1.0f}, roll);
    PushNodeTransform();
}

bool LogicCar::CollideWith(LogicCar& other)
{
    if (!PhysicCar::CollideWith(other))
        return false;
    // Both cars are noted at once, so one call for a pair is enough.
    m_state.contact.partner = &other;
    other.m_state.contact.partner = this;
    return true;
}

void LogicCar::ResetRace()
{
    m_logic.lap = 0;
    m_logic.lastCompletedLap = -1;
    m_logic.raceTimeMs = m_logic.lapTimeMs = m_logic.bestLapTimeMs = 0;
    m_finishTimeMs = 0;
    // Empty values make the stored-distance getters follow the present distances again.
    m_storedDistanceCovered = m_storedLapDistanceLeft = std::nullopt;
    if (m_ownControls)
        m_ownControls->ResetRecovery();
}

bool LogicCar::IsPlayer() const
{
    const RaceServices& services = RaceServices::Get();
    // In multiplayer the player slot decides, so that each device finds its own car; otherwise the
    // player is racer 0.
    return services.IsMultiplayerActive() ? m_playerSlot == services.GetLocalPlayerSlot() : m_racerId == 0;
}

CarCapabilities LogicCar::GetCapabilities() const
{
    const CarModel& model = GetModel();
    CarCapabilities car{.templateId = m_carId,
                        .tier = m_template.m_tier,
                        .isPlayer = IsPlayer(),
                        .topSpeed = model.topSpeedKmh,
                        .mass = model.mass,
                        .frontGrip = model.front.grip,
                        .rearGrip = model.rear.grip,
                        .frontDownforce = model.front.downforce,
                        .rearDownforce = model.rear.downforce,
                        .speedScale = model.cornerSpeedScale,
                        .brakeStrength = model.brakeStrength,
                        .wheelRadius = model.wheelRadius,
                        .wheelInertia = model.wheelInertia};
    for (size_t surface = 0; surface < car.frontSurfaceGrip.size(); ++surface)
    {
        car.frontSurfaceGrip[surface] = model.surfaces[surface].frontGrip;
        car.rearSurfaceGrip[surface] = model.surfaces[surface].rearGrip;
    }
    return car;
}

void LogicCar::SetActive(bool active)
{
    m_active = active;
    SetRootNodeVisible(active);
}

void LogicCar::SetControlType(eControlType type)
{
    PhysicCar::SetControlType(type);
    // Existing controls are kept on a change between types that need them, and also on a change to
    // Remote.
    if (NeedsControls(type) && !m_ownControls)
        m_ownControls = std::make_unique<CarControls>(*this);
    else if (!NeedsControls(type) && type != eControlType::Remote)
        m_ownControls.reset();
    // Must follow the reset above: the base is given the new pointer, or null, and so does not
    // keep one to deleted controls.
    SetControls(m_ownControls.get());

    // The pointer needs no test here, as Player is one of the types that have just been given
    // controls.
    if (type == eControlType::Player)
        m_ownControls->ReloadSettings(false);
    else if (m_ownControls)
        m_ownControls->SetComputerDefaults();
}

void LogicCar::SetController(std::unique_ptr<CarController> controller)
{
    // The controller must not be null, since it is told its car at once. Any earlier controller is
    // destroyed here.
    m_controller = std::move(controller);
    m_controller->SetCar(this);
}

void LogicCar::ResetController()
{
    if (m_controller)
        m_controller->Reset();
    // Set even without a controller, so that one installed later also begins with OnRaceStart.
    m_controllerStartPending = true;
}

void LogicCar::EnableSpeedCap()
{
    if (m_ownControls)
        m_ownControls->SetSpeedCapEnabled(true);
}

void LogicCar::DisableSpeedCap()
{
    if (m_ownControls)
        m_ownControls->SetSpeedCapEnabled(false);
}

void LogicCar::ApplySpeedCap()
{
    if (!m_ownControls)
        return;

    // The comparison is strict: with a cap of 100 the car gets throttle at 99 km/h and none at
    // 100.
    const bool accelerate = m_ownControls->IsSpeedCapEnabled() && m_logic.speedCap > GetSpeedKmh();
    if (accelerate)
        SetThrottle(GetThrottle());  // Brings it within a limit that has fallen since.
    m_ownControls->SetInputFlags(accelerate ? CarInput::Throttle : 0);
}

float LogicCar::GetMaxSteerAngle() const
{
    // The limit is asked for the side to which the steering wheel is turned; a centred wheel
    // counts as side 1.
    return m_ownControls ? m_ownControls->GetMaxSteerAngle(m_state.steeringWheel < 0.0f ? -1 : 1) : 0.0f;
}

int LogicCar::GetSurfaceKind() const
{
    // The lowest flag that is set wins, so asphalt goes before the other kinds when wheels stand
    // on different ground. The flags from OnAsphalt to OnApronOther must stay consecutive for
    // this.
    for (uint32_t kind = CarFlag::OnAsphalt; kind <= CarFlag::OnApronOther; ++kind)
    {
        if (HasFlag(kind))
            return static_cast<int>(kind);
    }
    return CarFlag::OnAsphalt;
}

void LogicCar::UpdateRuns()
{
    if (m_runRecorder)
        m_runRecorder->Update(GetDistanceCovered(), m_logic.raceTimeMs);
    if (!m_recordedRun)
        return;
    // When the pacer has no answer, the last correction stays in force.
    if (const auto secondsBehind = m_recordedRun->Update(GetDistanceCovered(), m_logic.raceTimeMs))
        SetPaceCorrection(*secondsBehind);
}

void LogicCar::SetRecordedRun(std::shared_ptr<TrackCheckpointsData> run)
{
    // Replaces any earlier run. The pacer is not started until StartRecordedRun.
    m_recordedRun = std::make_unique<TrackCheckpointsPacer>(std::move(run));
}

void LogicCar::StartRecordedRun()
{
    if (!m_recordedRun)
        return;
    m_followingRecordedRun = true;
    m_recordedRun->Start();
}

void LogicCar::StopRecordedRun()
{
    m_followingRecordedRun = false;
    // The pacer goes with its run, so SetRecordedRun is needed before another start.
    m_recordedRun.reset();
}

std::shared_ptr<TrackCheckpointsData> LogicCar::GetRecordedRun() const
{
    // The empty run is a new object at each call; what a caller writes into it does not reach the
    // car.
    return m_recordedRun && m_recordedRun->GetData() ? m_recordedRun->GetData()
                                                     : std::make_shared<TrackCheckpointsData>();
}

void LogicCar::SetPaceCorrection(float seconds)
{
    // Bounded to one second either way: 3 becomes 1, while -0.4 stays as it is.
    m_logic.paceCorrection = std::clamp(seconds, -1.0f, 1.0f);
}

void LogicCar::SetRunRecorder(std::shared_ptr<TrackCheckpointsData> run)
{
    m_runRecorder = std::make_unique<TrackCheckpointsRecorder>(std::move(run));
    // The race length is read once, here, so the navigation lines must be set up for the race
    // before a recorder is set.
    m_runRecorder->Start(NavLineManager::GetInstance().GetRaceLength());
}

void LogicCar::FinishRunRecording()
{
    // The recorder is kept after this, so GetRunRecorder can still hand out the finished run until
    // ReleaseRunRecorder.
    if (m_runRecorder)
        m_runRecorder->Finish(m_logic.raceTimeMs);
}

void LogicCar::ReleaseRunRecorder()
{
    m_runRecorder.reset();
}

std::shared_ptr<TrackCheckpointsData> LogicCar::GetRunRecorder() const
{
    return m_runRecorder ? m_runRecorder->GetData() : std::make_shared<TrackCheckpointsData>();
}
