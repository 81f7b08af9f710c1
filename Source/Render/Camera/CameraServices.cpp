/*
 * Supplies the default answers that cameras get about racers and the race, taken from RaceServices
 * and the car itself. Callers reach them through Get, which prefers an installed object over the
 * default one. DescribeCar copies a car's state into a plain snapshot, so camera code can work
 * from values.
 */
#include "Render/Camera/CameraServices.h"

#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarControls.h"
#include "Race/Control/CarInput.h"
#include "Race/RaceServices.h"

namespace
{

// Not owned: nothing here deletes it, and null selects the default services.
CameraServices* g_installed = nullptr;

}  // namespace

/// Those of the running game; defined beside them.
CameraServices& DefaultCameraServices();

CameraServices& CameraServices::Get()
{
    return g_installed ? *g_installed : DefaultCameraServices();
}

void CameraServices::Install(CameraServices* services)
{
    g_installed = services;
}

void CameraServices::SetDriftingSmoke(int racerIndex, float value)
{
    // The lookup is virtual, so a subclass that overrides GetRacer also changes which car is
    // reached here. An index without a racer does nothing.
    if (RaceCarBase* racer = GetRacer(racerIndex))
        racer->SetDriftingSmoke(value);
}

RaceCarBase* CameraServices::GetRacer(int index) const
{
    const RaceServices& race = RaceServices::Get();
    if (index < 0)
        return race.GetLocalRacer();
    // Negative indices have already returned, so the cast cannot wrap. With four racers, index 4
    // gives null.
    const std::span<RaceCarBase* const> racers = race.GetRacers();
    return static_cast<size_t>(index) < racers.size() ? racers[static_cast<size_t>(index)] : nullptr;
}

CameraCarState CameraServices::DescribeCar(const RaceCarBase& car) const
{
    // Fields not assigned below, such as the boost speeds and jitterFactor, keep the defaults of
    // the struct.
    CameraCarState state;
    const BodyState& body = car.GetBody();
    state.position = car.GetPosition();
    state.referencePosition = car.GetPosition();
    state.bodyRotation = RotationFromAngles(body.angles);
    state.bodyVelocity = car.GetVelocity();
    // Needs bodyRotation filled in first, as does the up axis below.
    state.nodeRotation.setFromMatrix(state.bodyRotation);
    state.angles = body.angles;
    state.nodeUpAxis = state.bodyRotation.getAxis(1);
    state.speedKmh = car.GetSpeedKmh();
    const CollisionBox::Extents& extents = car.GetBox().GetExtents();
    state.frontLength = extents.front;
    state.rearLength = extents.rear;
    state.steerLockRatio = car.GetSteerLockRatio();
    state.airHeight = car.GetState().suspension.airHeight;
    // Small gaps still count as grounded: a height of 0.05 leaves inAir false.
    state.inAir = state.airHeight > 0.1f;
    state.lateralVelocity = car.WorldToLocal(state.bodyVelocity).X;
    // Without controls, hasControls and both pedal flags stay false.
    if (const CarControls* controls = car.GetControls())
    {
        state.hasControls = true;
        state.throttleHeld = (controls->GetInputFlags() & CarInput::Throttle) != 0;
        state.brakeHeld = (controls->GetInputFlags() & CarInput::Brake) != 0;
    }
    state.gearChangeTimerMs = car.GetState().engine.shiftTimerMs;
    return state;
}

RaceType CameraServices::GetRaceType() const
{
    return RaceServices::Get().GetRaceType();
}

bool CameraServices::IsMultiplayerActive() const
{
    return RaceServices::Get().IsMultiplayerActive();
}
