/*
 * Sets the camera for replays and for previews. SetZonePlacement stores a placement and the next
 * mode, which UpdateReplayCamera reads on each call. While m_preview plays, ApplyPreviewPlacement
 * places the camera instead and the zone state stays as it was. Otherwise the camera stands at a
 * fixed point, or trails the followed car through two smoothed orientations.
 */
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraAngles.h"

#include "App/Core/GameRandom.h"
#include "Data/DataBase.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Control/ControlSettings.h"
#include "Race/Navigation/NavLineManager.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <cmath>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

namespace
{

using ombrel::core::kDegreesToRadians;
// A placement's viewIndex selects from this table, so the entry order, the length, the range check
// and the modulo 5 must change together.
constexpr std::array<int32_t, 5> kTelevisionViews{ViewMode::Bumper, 10, 15, 16, 14};
constexpr float kZoneClearance = 0.25f;

}  // namespace

void Camera::SetZonePlacement(const PreviewCameraData& placement)
{
    m_zoneActive = true;
    m_zonePlacement = placement;
    if (placement.type == 0)
    {
        m_nextMode = ViewMode::Zone;
        m_zonePosition = placement.position;
        // With keepTarget set, m_zoneTarget keeps its old value, because UpdateReplayCamera aims
        // at the car instead. Otherwise the target lies one unit along the rotated negative z
        // axis: zero angles give position + (0, 0, -1).
        if (!placement.keepTarget)
        {
            const vector3df r = placement.rotation * kDegreesToRadians;
            quaternion q =
                AxisRotation(CameraAxis::Z, r.Z) * AxisRotation(CameraAxis::Y, r.Y) * AxisRotation(CameraAxis::X, r.X);
            q.normalize();
            m_zoneTarget = placement.position + (q * vector3df(0.0f, 0.0f, -1.0f)).normalize();
        }
        return;
    }
    // An index outside 0 to 4 falls back to a random view: 2 gives mode 15, while 5 draws one.
    if (!placement.randomView && placement.viewIndex >= 0 && placement.viewIndex < 5)
        m_nextMode = kTelevisionViews[static_cast<size_t>(placement.viewIndex)];
    else
        m_nextMode = kTelevisionViews[static_cast<size_t>(GameRandomState.Next() % 5)];
}

// Leaves m_zonePosition unchanged when there is no racer, line or segment. UpdateReplayCamera asks
// while that position is zero, so it tries again on its next call.
void Camera::PickRoadsidePoint()
{
    const RaceCarBase* racer = GetFollowedRacer();
    NavLineManager& lines = NavLineManager::GetInstance();
    if (!racer || !lines.HasLines())
        return;
    const int line = racer->GetFollowedLine();
    const NavChord chord = lines.FindSegment(line, racer->GetPosition());
    if (chord.end == kNoNavPoint)
        return;
    const int first = GameRandomState.Next();
    // The result is dropped, but the draw advances the state whose bit 16 picks the side below. A
    // first draw of 7 gives 7 % 3 + 5 = 6, or -6 if that bit is clear.
    GameRandomState.Next();
    float side = static_cast<float>(first % 3 + 5);
    if (!(GameRandomState.state & 0x10000u))
        side = -side;
    m_zonePosition = lines.GetPointAhead(line, chord.end, racer->GetPosition(), 50.0f, side);
    m_zonePosition.Y = lines.GetPointInfo(line, chord.end).Y + 4.0f;
}

void Camera::UpdateReplayCamera(int dtMs)
{
    if (m_preview.IsPlaying())
    {
        ApplyPreviewPlacement(dtMs);
        return;
    }
    RaceCarBase* racer = GetFollowedRacer();
    if (!racer || !m_cameraNode)
        return;
    CameraServices& services = CameraServices::Get();
    const CameraCarState car = services.DescribeCar(*racer);
    m_lastDtMs = dtMs;

    float followRate = 0.05f;
    if (!m_zoneActive)
    {
        m_mode = m_nextMode = ViewMode::HighFar;
        m_cameraNode->setFOV(GetCameraView(m_mode).fov * kDegreesToRadians);
    }
    else
    {
        m_cameraNode->setFOV(m_zonePlacement.zoneValue * kDegreesToRadians);
        if (m_nextMode == ViewMode::Zone)
        {
            if (m_zonePosition == vector3df())
                PickRoadsidePoint();
            vector3df position = m_zonePosition;
            vector3df floor = position;
            TrackCollision* collision = TrackCollision::FindInstance();
            // The search works on a copy, so the point keeps its height unless it is under floor +
            // 0.25: 1.0 over a floor at 2.0 becomes 2.25. With no floor found, the car's height
            // stands in.
            if (collision && collision->GetFloorHeight(floor, 5.0f, 100000.0f))
                position.Y = std::max(position.Y, floor.Y + kZoneClearance);
            else
                position.Y = std::max(position.Y, car.position.Y + kZoneClearance);
            m_cameraNode->setPosition(position);
            const bool followCar = m_zonePlacement.type == 0 && m_zonePlacement.keepTarget;
            m_cameraNode->setTarget(followCar ? car.position + vector3df(0.0f, 0.6f, 0.0f) : m_zoneTarget);
            m_cameraNode->setUpVector({0.0f, 1.0f, 0.0f});
            m_mode = ViewMode::Zone;
            m_cameraNode->updateWorldTransform();
            return;
        }
        m_mode = m_nextMode;
        followRate = m_mode == ViewMode::Bumper || m_mode == 10 ? 1.0f : 0.05f;
    }

    // Both blends advance by a fixed share per call, whatever dtMs is. A rate of 1 takes over the
    // car's rotation at once.
    m_recordedOrientation.slerp(m_recordedOrientation, car.nodeRotation, followRate);
    const float speedShare = std::min(car.speedKmh / 70.0f, 1.0f);
    const float swing = std::abs(speedShare * speedShare * speedShare * m_swing) / 7.0f;
    // The two branches meet at 1: a swing of 0.5 gives 0.03 + 0.97. At 35 km/h with m_swing at 7,
    // swing is 0.125 and the rate 0.2725.
    const float viewRate = swing > 0.5f ? 1.0f : 0.03f + 1.94f * swing;
    m_viewOrientation.slerp(m_viewOrientation, m_recordedOrientation, viewRate);

    const ChaseOffsets offsets = ComputeOffsets(car, GetCameraView(m_mode), m_mode, false);
    vector3df position = car.position + m_viewOrientation * offsets.position;
    position.Y += UpdateHeightBob(car);
    const vector3df target = car.position + m_viewOrientation * offsets.target;
    // The corrections come after the bob so that they act on the final height, and before the up
    // vector, which is computed from the corrected position.
    AvoidWalls(car, position);
    services.ClampCameraAboveGround(position);
    if (m_mode != ViewMode::Bumper)
        services.PushCameraOutOfCars(position);

    // The replay views lean with the device only for a player who steers by tilting it.
    const bool leans = DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod) == static_cast<int>(SteeringMode::Tilt);
    const vector3df up = ComputeUpVector(GetCameraView(m_mode).tilt, position, target, leans);
    m_cameraNode->setPosition(position);
    m_cameraNode->setTarget(target);
    m_cameraNode->setUpVector(up);
    m_cameraNode->updateWorldTransform();
}

void Camera::ApplyPreviewPlacement(int dtMs)
{
    vector3df positionOffset, lookOffset, angles;
    float fov = 0.0f;
    RaceCarBase* subject = m_preview.Update(dtMs, positionOffset, lookOffset, angles, fov);
    CameraServices& services = CameraServices::Get();
    if (!subject)
        subject = GetFollowedRacer();
    if (!subject || !m_cameraNode)
        return;
    const CameraCarState car = services.DescribeCar(*subject);
    // Yaw is negated again in the rotation, so the car's own yaw is added: a car at 0.5 rad with a
    // zero preview angle turns the offsets by +0.5.
    const float p = angles.X * kDegreesToRadians - car.angles.X;
    const float y = angles.Y * kDegreesToRadians - car.angles.Y;
    const float r = angles.Z * kDegreesToRadians + car.angles.Z;
    const quaternion rotation =
        AxisRotation(CameraAxis::Y, -y) * AxisRotation(CameraAxis::X, p) * AxisRotation(CameraAxis::Z, r);

    vector3df position = car.position + rotation * positionOffset;
    // Uses the local player's car even when the preview has another subject. Upright adds nothing;
    // an up axis Y of 0.98 lowers the camera by 1.
    if (const RaceCarBase* player = services.GetRacer(-1))
        position.Y += 50.0f * (services.DescribeCar(*player).nodeUpAxis.Y - 1.0f);
    vector3df target = car.position + rotation * lookOffset;
    // Equal offsets could otherwise put target and position on the same point, leaving no view
    // direction.
    target.Z += 0.01f;
    m_cameraNode->setPosition(position);
    m_cameraNode->setTarget(target);
    // A zero field of view means none was given; the fallback is about 1.309 rad, or 75 degrees.
    m_cameraNode->setFOV(fov != 0.0f ? fov * kDegreesToRadians : 235.61946f / 180.0f);
    m_cameraNode->setUpVector({0.0f, 1.0f, 0.0f});
    m_cameraNode->updateWorldTransform();
}
