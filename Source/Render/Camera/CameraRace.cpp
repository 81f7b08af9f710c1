/*
 * Runs the camera each frame, above all the race camera that follows a car. UpdateRaceCamera first
 * settles field of view and orientation, then builds an offset in the view's own space, turns it
 * into a world position, corrects that for pull, walls and floor, and finally sets target, up
 * vector and shake on the node. Its helpers share state kept between frames, such as timers,
 * filters and the transition, so their order matters. Several filters close a fixed share of their
 * gap per call, whatever the frame time.
 */
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraAngles.h"

#include "App/Core/GameRandom.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Physics/World/BodyFlag.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Render/Animation/AnimationEvents.h"
#include "Render/Camera/CinematicCameraController.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <cmath>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

namespace
{

using ombrel::core::kDegreesToRadians;
using ombrel::core::kPi;
using ombrel::core::kRadiansToDegrees;
using ombrel::core::kTwoPi;
constexpr vector3df kDefaultUp{0.0f, 1.0f, 0.0f};

/// Game states in which the race camera takes the car's angles as they are.
constexpr int kIntroStateA = 31;
constexpr int kIntroStateB = 33;

// Vertical jitter is five times as strong as sideways or lengthwise jitter.
constexpr vector3df kJitterAmplitudes{0.01f, 0.05f, 0.01f};
/// The yaw follow rates at no steering and at full lock; the second also eases pitch and roll.
constexpr float kYawRateStraight = 0.15f;
constexpr float kYawRateFullLock = 0.03f;
/// The follow rates are fractions of the gap closed in a frame of this length, in seconds.
constexpr float kYawRateFrameSeconds = 0.0333f;
/// The yaw rate is the mean of this many frames' wanted rates.
constexpr size_t kYawRateSampleCount = 4;

/// Below this speed the camera does not jitter; it jitters fully from the second speed, or the third in the cockpit.
constexpr float kJitterMinKmh = 5.0f;
constexpr float kJitterFullKmh = 150.0f;
constexpr float kCockpitJitterFullKmh = 400.0f;

/// Below this speed, the throttle's pull settles up to four times more slowly; it slows further over the ramp.
constexpr float kThrottlePullEaseKmh = 120.0f;
constexpr float kThrottlePullRampMs = 1000.0f;
/// The brake's pull settles quickly for a while, then more slowly over the ramp; once off, the idle pull eases in.
constexpr float kBrakePullHoldMs = 500.0f;
constexpr float kBrakePullRampMs = 100.0f;
constexpr float kIdlePullRampMs = 800.0f;

/// A gear change moves the camera this far towards the car, in metres, and back, each over this time.
constexpr float kGearNudgeMetres = 0.05f;
constexpr int kGearNudgeMs = 200;

/// The wall layer of the track collision; camera rays see only walls.
constexpr uint32_t kCameraRayMask = BodyFlag::Wall;

// Builds the view's rotation from smoothed angles in radians. Yaw enters with its sign turned, and
// pitch is shifted by a constant 3 degrees.
quaternion OrbitQuaternion(const vector3df& angles)
{
    return AxisRotation(CameraAxis::Y, -angles.Y) * AxisRotation(CameraAxis::X, angles.X - 3.0f * kDegreesToRadians) *
           AxisRotation(CameraAxis::Z, angles.Z);
}

// Brings an angle into 0 to two pi; fmod alone would leave negative angles negative.
float WrapPositive(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

vector3df FlatDirection(vector3df v)
{
    v.Y = 0.0f;
    return v.normalize();
}

/// The angle in degrees between the reversed ray and the hit normal.
float HitAngleDegrees(const vector3df& direction, const vector3df& normal)
{
    const float cosine = std::clamp((-direction).dot(normal), -1.0f, 1.0f);
    return std::acos(cosine) / kDegreesToRadians;
}

// A missing physics world or a length of zero or less counts as no hit. The hit data may be read
// just when this returns true.
bool CastCameraRay(const vector3df& origin, const vector3df& direction, float length, RayHit& hit)
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    return world && length > 0.0f && world->RayCast(origin, direction, length, hit, kCameraRayMask);
}

/// Turns v by `angle` about the vertical axis, in the race camera's sense.
vector3df TurnAboutVertical(const vector3df& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.X - s * v.Z, v.Y, s * v.X + c * v.Z};
}

bool IsOneOf(int32_t mode, std::initializer_list<int32_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

// Advances the current behaviour by dtMs. SetBehaviour also calls it with 0 to place a new node,
// so the code below must cope with a frame of no length.
void Camera::Update(int dtMs)
{
    CameraServices& services = CameraServices::Get();
    switch (m_behaviour)
    {
    case CameraBehaviour::PreparedSceneCamera:
    case CameraBehaviour::SceneCamera:
        if (m_sceneRoot && IsNodeAnimationAtEnd(m_sceneRoot.get()))
            services.OnCameraAnimationEnded(m_behaviour == CameraBehaviour::PreparedSceneCamera);
        // SetBehaviour clears m_active around its own call, which leaves the up vector alone
        // there.
        if (m_cameraNode && m_cameraNode->getParent() && m_active)
            m_cameraNode->setUpVector(UpVectorFromParentRotation(m_cameraNode->getParent()->getRotation()));
        break;
    case CameraBehaviour::DebugFly: UpdateDebugFly(dtMs, 0.02f, 0.07f); break;
    case CameraBehaviour::DebugOrbit: UpdateDebugOrbit(dtMs); break;
    case CameraBehaviour::Race:
    case CameraBehaviour::RaceFromIntro:
        if (services.IsFreeCameraActive())
            UpdateReplayCamera(dtMs);
        else
            UpdateRaceCamera(dtMs);
        // Runs after the camera has been placed, so a new roll shows in the view from the next
        // frame on.
        UpdateTiltRoll(dtMs);
        break;
    case CameraBehaviour::HighDebugFly: UpdateDebugFly(dtMs, 30.0f, 0.2f); break;
    case CameraBehaviour::LookAtPlayer:
        if (const RaceCarBase* player = services.GetRacer(-1); player && m_cameraNode)
            m_cameraNode->setTarget(player->GetPosition());
        break;
    case CameraBehaviour::Replay: UpdateReplayCamera(dtMs); break;
    case CameraBehaviour::UprightSceneCamera: SetTilt(0.0f); break;
    case CameraBehaviour::Cinematic: UpdateCinematic(); break;
    default: break;
    }
}

void Camera::UpdateRaceCamera(int dtMs)
{
    RaceCarBase* racer = GetFollowedRacer();
    if (!racer || !m_cameraNode)
        return;
    const CameraCarState car = CameraServices::Get().DescribeCar(*racer);
    m_lastDtMs = dtMs;

    // The zone view stays where it is and just turns to the car. Returning here also leaves the
    // timers, filters and transition below untouched.
    if (m_mode == ViewMode::Zone)
    {
        m_cameraNode->setTarget(car.position);
        return;
    }

    UpdateSpeedBoost(car);
    UpdateFieldOfView();
    // -1 means that the timer is not running; a countdown that passes zero ends there.
    if (m_rewindTimerB != -1)
    {
        m_rewindTimerB -= dtMs;
        if (m_rewindTimerB < 0)
            m_rewindTimerB = -1;
    }
    // Must come before the offsets: it decides m_lookBackActive, which ComputeOffsets is given,
    // and m_viewOrientation, which turns the offset into world space.
    UpdateOrientation(car, dtMs);

    ChaseOffsets offsets = ComputeOffsets(car, GetCameraView(m_mode), m_mode, m_lookBackActive);
    ApplyTransitionBlend(car, offsets);
    vector3df& positionOffset = offsets.position;
    positionOffset += m_introPositionOffset;
    // The boost reaches at most 5, so this shifts the camera by up to 0.2 along its own Z as the
    // view widens.
    positionOffset.Z += 0.04f * m_speedBoost;
    positionOffset.Y += UpdateHeightBob(car);
    if (!IsCockpitOn())
    {
        UpdateShakeKick();
        positionOffset.Z += m_shakeKick;
    }
    UpdateSideSwing(car, positionOffset);
    UpdateJitter(car, dtMs, positionOffset);

    // Up to here the offset is in the view's space; from here on, the corrections work on a world
    // position. The flattened direction from the car to the camera serves both pull and nudge, so
    // neither changes the height.
    const vector3df rotatedOffset = m_viewOrientation * positionOffset;
    vector3df position = car.referencePosition + rotatedOffset;
    const vector3df away = FlatDirection(rotatedOffset);
    ApplyPull(car, dtMs, away, position);
    ApplyGearNudge(car, dtMs, away, position);
    // Walls are tested after pull and nudge, so that those cannot push the camera through one
    // unseen. The floor comes last and has the final say on height.
    AvoidWalls(car, position);
    KeepAboveFloor(car, dtMs, position);
    m_cameraNode->setPosition(position);

    vector3df target = ComputeTarget(car, offsets.target);
    // The player's camera-tilt setting lets the tilt-steering roll lean the view.
    m_cameraNode->setUpVector(
        ComputeUpVector(CurrentTilt(), position, target, CameraServices::Get().IsCameraTiltEnabled()));
    UpdateScriptedShake(dtMs, position, target);
    m_cameraNode->setTarget(target);
    // Works on the position, target and up vector stored in the node, so all three must be set
    // before it.
    ApplyShakeSprings(car, dtMs);
    m_cameraNode->updateWorldTransform();

    // The zero-length update from SetBehaviour does not use up the first frame, so the first real
    // frame still snaps to the car's angles.
    if (m_firstFrame && dtMs != 0)
        m_firstFrame = false;
    // Advanced at the end, so that field of view, tilt and offsets all blend with the same elapsed
    // time within a frame.
    AdvanceTransition();
}

bool Camera::IsTransitionRunning() const
{
    return m_transitionDurationMs != 0 && m_transitionElapsedMs >= 0 && m_transitionElapsedMs < m_transitionDurationMs;
}

// Linear blend: from 2 to 6, at 250 of 1000 ms, gives 3. With a duration of zero or a negative
// elapsed time, out is left as the caller passed it.
void Camera::BlendFromTransition(float& out, float source, float current, int32_t elapsedMs, int32_t durationMs)
{
    if (durationMs == 0 || elapsedMs < 0)
        return;
    if (elapsedMs > durationMs)
    {
        out = current;
        return;
    }
    out = source + (static_cast<float>(elapsedMs) / static_cast<float>(durationMs)) * (current - source);
}

// Boost in degrees of view, for the two chase views outside replays. It rises from 0 to 5 between
// the car's two speeds: with 200 and 300 km/h, a speed of 250 asks for 2.5. The value moves by at
// most 1.5 per call, so it gets there in two frames, 1.5 and then 2.5.
void Camera::UpdateSpeedBoost(const CameraCarState& car)
{
    if (CameraServices::Get().IsReplayActive() || (m_mode != ViewMode::ChaseNear && m_mode != ViewMode::ChaseFar))
    {
        m_speedBoost = 0.0f;
        return;
    }
    const float speed = std::max(0.0f, car.speedKmh);
    float target = 0.0f;
    if (speed > car.fovBoostLowKmh)
    {
        // Equal thresholds switch the boost fully on above them.
        const float range = car.fovBoostHighKmh - car.fovBoostLowKmh;
        target = range > 0.0f ? std::min(5.0f * (speed - car.fovBoostLowKmh) / range, 5.0f) : 5.0f;
    }
    const float difference = target - m_speedBoost;
    m_speedBoost += std::copysign(std::min(std::abs(difference), 1.5f), difference);
}

// View angles are in degrees, while m_currentFov and m_fovOverride are in radians. An override
// takes precedence over the view and a running transition.
void Camera::UpdateFieldOfView()
{
    float fov = GetCameraView(m_mode).fov;
    if (IsTransitionRunning())
        fov = m_transitionSource.fov +
              (static_cast<float>(m_transitionElapsedMs) / static_cast<float>(m_transitionDurationMs)) *
                  (fov - m_transitionSource.fov);
    const float boost = m_speedBoost * kDegreesToRadians;
    if (m_fovOverride > 0.0f)
    {
        // Closes a quarter of the gap per frame. The boost is added to the node's value alone;
        // stored in m_currentFov, it would pile up from frame to frame.
        m_currentFov = (48.0f * m_currentFov + 16.0f * m_fovOverride) / 64.0f;
        m_cameraNode->setFOV(m_currentFov + boost);
        return;
    }
    float radians = fov * kDegreesToRadians;
    // After an override, the gap to the view's own angle is halved each frame until it is within
    // 0.1 radians; from then on the view's angle is used directly.
    if (m_fovRestoring && std::abs(m_currentFov - radians) > 0.1f)
    {
        m_currentFov = (32.0f * m_currentFov + 32.0f * radians) / 64.0f;
        radians = m_currentFov;
    }
    m_cameraNode->setFOV(radians + boost);
}

float Camera::CurrentTilt() const
{
    float tilt = GetCameraView(m_mode).tilt;
    if (IsTransitionRunning())
        tilt = m_transitionSource.tilt +
               (static_cast<float>(m_transitionElapsedMs) / static_cast<float>(m_transitionDurationMs)) *
                   (tilt - m_transitionSource.tilt);
    return tilt;
}

// Decides the orientation for this frame: the intro's animated angles, the car node's own
// rotation, or the smoothed orbit, with looking back applied on top of the last two.
void Camera::UpdateOrientation(const CameraCarState& car, int dtMs)
{
    const vector3df carAngles(-car.angles.X, -car.angles.Y, car.angles.Z);
    const int state = CameraServices::Get().GetCurrentStateId();
    // Starts the smoothing from the car's present angles, so the view does not swing in from stale
    // ones.
    if (m_firstFrame || state == kIntroStateA || state == kIntroStateB)
        m_introAngles = carAngles;

    if (IsIntroPlaying())
    {
        vector3df degrees;
        m_introPosition.Update(m_introPositionOffset, dtMs, false);
        m_introTarget.Update(m_introTargetOffset, dtMs, false);
        m_introRotation.Update(degrees, dtMs, false);
        // The intro's rotation is added to the car's angles, so it plays relative to the car.
        // Returning here skips both smoothing and looking back.
        m_introAngles = degrees * kDegreesToRadians + carAngles;
        m_viewOrientation = OrbitQuaternion(m_introAngles);
        return;
    }

    if (!IsSmoothedRotationOn())
        m_recordedOrientation = car.nodeRotation;
    else
        UpdateOrbitRotation(m_recordedOrientation, m_introAngles, carAngles, dtMs, m_yawRate, 15000.0f, 0.0f, 50.0f,
                            m_catchUp, car.steerLockRatio, true);

    if (m_lookBackAllowed && m_lookBackHeld)
    {
        const vector3df right = car.bodyRotation.transformDirection({1.0f, 0.0f, 0.0f}).normalize();
        // The cosine is practically zero, which makes this a half turn about the vertical.
        const quaternion halfTurn(0.0f, 1.0f, 0.0f, std::cos(kPi / 2.0f));
        m_viewOrientation = quaternion::fromAxisAngle(right, car.angles.X) * m_recordedOrientation * halfTurn;
        m_lookBackActive = true;
    }
    else
    {
        m_lookBackActive = false;
        m_viewOrientation = m_recordedOrientation;
    }
}

// Turns the yaw towards the target the short way round, at a rate that grows with the gap and
// falls with steering, and eases pitch and roll. Angles are in radians, rates in degrees per
// second. Both angles and yawRate are read and written, so the caller must keep them between
// frames.
void Camera::UpdateOrbitRotation(quaternion& orientation, vector3df& angles, const vector3df& targetAngles, int dtMs,
                                 float& yawRate, float maxRate, float acceleration, float catchUpDegrees, bool& catchUp,
                                 float steerRatio, bool snap)
{
    const float yaw = WrapPositive(angles.Y);
    const float targetYaw = WrapPositive(targetAngles.Y);
    // The shorter way round: 350 and 10 degrees are 340 apart when subtracted, but 20 apart on the
    // circle.
    float distance = std::abs(targetYaw - yaw);
    if (distance > kPi)
        distance = kTwoPi - distance;

    const float t = static_cast<float>(dtMs) * 0.001f;
    float wanted = yawRate;
    // At a gap of 10 degrees this asks for about 45 degrees a second with straight wheels and 9 at
    // full lock, so the car turns visibly ahead of the camera in a bend. A frame of no length
    // passes on the present rate instead.
    if (t > 0.0f)
        wanted =
            distance * kRadiansToDegrees *
            ((kYawRateStraight + (kYawRateFullLock - kYawRateStraight) * std::abs(steerRatio)) / kYawRateFrameSeconds);
    const float limit = acceleration * t;
    yawRate += std::clamp(wanted - yawRate, -limit, limit);
    yawRate = std::clamp(AverageYawRate(wanted), 0.0f, maxRate);

    // The same wrap, but with its sign: from 350 to 10 degrees the raw difference of -340 becomes
    // +20.
    float difference = targetYaw - yaw;
    if (difference > kPi)
        difference -= kTwoPi;
    else if (difference < -kPi)
        difference += kTwoPi;
    const float direction = difference >= 0.0f ? 1.0f : -1.0f;
    float step = direction * t * yawRate * kDegreesToRadians;

    const float catchUpAngle = catchUpDegrees * kDegreesToRadians;
    // The yaw may trail by no more than catchUpDegrees. With a limit of 50 and a gap of 80, the
    // step becomes 30 at once. While catchUp is set, a larger gap is tolerated and closed at the
    // normal rate; the flag clears once the gap is within the limit.
    if (distance - std::abs(step) > catchUpAngle)
    {
        if (!catchUp)
            step = direction * (distance - catchUpAngle);
    }
    else
        catchUp = false;

    // Pitch and roll close 3 percent of their gap per call, independent of frame time and
    // steering.
    angles.X = std::fmod(angles.X + (targetAngles.X - angles.X) * kYawRateFullLock, kTwoPi);
    angles.Z = std::fmod(angles.Z + (targetAngles.Z - angles.Z) * kYawRateFullLock, kTwoPi);

    // A step longer than the gap would overshoot and swing back, so the yaw lands on the target
    // exactly.
    if (distance < std::abs(step) || distance < 0.001f)
    {
        angles.Y = targetYaw;
        if (snap)
            yawRate = 0.0f;
    }
    else
        angles.Y = yaw + step;
    orientation = OrbitQuaternion(angles);
}

// Mean of the latest samples. While fewer than four have arrived, it divides by the number there
// is, so the rate is not damped at the start.
float Camera::AverageYawRate(float sample)
{
    m_yawRateSamples.push_back(sample);
    while (m_yawRateSamples.size() > kYawRateSampleCount)
        m_yawRateSamples.pop_front();
    float sum = 0.0f;
    for (float value : m_yawRateSamples)
        sum += value;
    return sum / static_cast<float>(m_yawRateSamples.size());
}

// Offsets in the view's space, with the car's dimensions worked in. View and mode are parameters
// because ApplyTransitionBlend also needs the offsets of the view being left. Cockpit offsets are
// returned as they are, with the look-back part if asked for.
Camera::ChaseOffsets Camera::ComputeOffsets(const CameraCarState& car, const CameraView& view, int32_t mode,
                                            bool withLookBack) const
{
    ChaseOffsets offsets{view.positionOffset, view.targetOffset};
    if (withLookBack)
        offsets.position += view.lookBackOffset;
    if (mode == ViewMode::Cockpit)
        return offsets;
    offsets.position.Z -= 0.6f;
    offsets.target.Y += 0.5f;
    if (mode == ViewMode::Interior)
    {
        offsets.position += car.cockpitCameraPosition;
        offsets.target += car.cockpitCameraPosition;
    }
    else if (mode == ViewMode::Bumper)
    {
        offsets.position.Z += car.frontLength - 0.3f;
        offsets.target.Z += car.frontLength;
    }
    else
    {
        // The outside views scale with the car: for a rear length of 2, the position moves back by
        // 0.6 + 0.8 = 1.4 and the target by 2.
        offsets.position.Z += -0.4f * car.rearLength;
        offsets.target.Z -= car.rearLength;
    }
    return offsets;
}

void Camera::ApplyTransitionBlend(const CameraCarState& car, ChaseOffsets& offsets) const
{
    if (!m_transitionActive || m_transitionElapsedMs < 0 || m_transitionDurationMs <= 0)
        return;
    // The old view is recomputed for the car as it is now, so the blend moves along with the car.
    const ChaseOffsets source = ComputeOffsets(car, m_transitionSource, m_transitionSourceMode, false);
    const auto blend = [this](vector3df& out, const vector3df& from) {
        const vector3df current = out;
        BlendFromTransition(out.X, from.X, current.X, m_transitionElapsedMs, m_transitionDurationMs);
        BlendFromTransition(out.Y, from.Y, current.Y, m_transitionElapsedMs, m_transitionDurationMs);
        BlendFromTransition(out.Z, from.Z, current.Z, m_transitionElapsedMs, m_transitionDurationMs);
    };
    blend(offsets.position, source.position);
    blend(offsets.target, source.target);
}

// Small vertical sway in response to the car's bob input, for the outside and bumper views. It
// closes 5 percent of its gap per call and stays within 0.08. During a gear nudge it holds its
// value, so the two movements do not overlap.
float Camera::UpdateHeightBob(const CameraCarState& car)
{
    if (m_mode == ViewMode::Cockpit || m_mode == ViewMode::Interior)
        return 0.0f;
    const float b = 10.0f * car.bobInput;
    const float a = std::abs(b);
    // The cubed weight favours small inputs: b = 0.3 has weight 0.85 and gives a target of about
    // 0.18, while b = 0.6 has weight 0.4 and gives about 0.04. Both formulas meet at 0.6, so there
    // is no jump.
    const float weight = a > 0.6f ? 0.4f : 0.4f + 0.9f * (0.6f - a) / 0.6f;
    const float target = b * weight * weight * weight;
    if (std::abs(m_gearNudge) <= 1e-6f)
    {
        m_heightBob += 0.05f * (target - m_heightBob);
        m_heightBob = std::clamp(m_heightBob, -0.08f, 0.08f);
    }
    return m_heightBob;
}

// Pushes the camera along Z after a shake begins: up to the peak in 100 ms, back over 900. A
// velocity of 20 gives a peak of 0.7, so 0.35 at 50 ms and again at 550 ms. m_shakeTimer is
// counted down later in the frame, in ApplyShakeSprings.
void Camera::UpdateShakeKick()
{
    if (m_shakeTimer < 1)
    {
        m_shakeKick = 0.0f;
        return;
    }
    const float peak = std::min(0.035f * std::abs(m_shakeZVelocity), 2.0f);
    const float elapsed = static_cast<float>(kShakeMs - m_shakeTimer);
    if (peak <= 1e-6f)
        return;
    m_shakeKick = elapsed < 100.0f ? peak * elapsed / 100.0f : peak * (1000.0f - elapsed) / 900.0f;
}

// Swings the camera sideways when the car slides. At standstill or in reverse it adds nothing and
// keeps its filter state.
void Camera::UpdateSideSwing(const CameraCarState& car, vector3df& positionOffset)
{
    if (car.speedKmh <= 0.0f || m_mode == ViewMode::Cockpit || m_mode == ViewMode::Interior)
        return;
    // Settles at the negative of the lateral velocity, changing by at most 0.1 per call. A steady
    // slide of 15 ends at a swing target of -7, the limit.
    const float wanted = 0.9f * m_swingFilter - 0.1f * car.lateralVelocity;
    m_swingFilter += std::clamp(wanted - m_swingFilter, -0.1f, 0.1f);
    const float shaped = std::copysign(std::pow(std::abs(m_swingFilter), 1.8f), m_swingFilter);
    const float target = std::clamp(7.0f * shaped / std::pow(15.0f, 1.8f), -7.0f, 7.0f);
    m_swing += 0.1f * (target - m_swing);
    // The cube keeps slow driving calm: at 35 km/h just an eighth of the swing is used, and all of
    // it from 70 km/h.
    const float speedShare = std::min(car.speedKmh / 70.0f, 1.0f);
    positionOffset.X += speedShare * speedShare * speedShare * m_swing;
}

// Lets the offset wander between random points. A new point is drawn once the last one is reached
// to within 0.01 on all three axes. A factor of zero or less adds nothing.
void Camera::UpdateJitter(const CameraCarState& car, int dtMs, vector3df& positionOffset)
{
    const float factor = car.jitterFactor;
    if (factor <= 0.0f)
        return;
    const vector3df gap = m_jitterTarget - m_jitter;
    if (std::abs(gap.X) <= 0.01f && std::abs(gap.Y) <= 0.01f && std::abs(gap.Z) <= 0.01f)
    {
        const float speed = std::abs(car.speedKmh);
        const float upper = m_mode == ViewMode::Cockpit ? kCockpitJitterFullKmh : kJitterFullKmh;
        // Rises linearly between the two speeds: in a chase view, 77.5 km/h gives half the
        // strength.
        const float scale = speed < kJitterMinKmh ? 0.0f
                            : speed > upper       ? 1.0f
                                                  : (speed - kJitterMinKmh) / (upper - kJitterMinKmh);
        const auto draw = [&](float amplitude) {
            const float u = GameRandomState.NextAlternateFraction();
            return amplitude * scale * factor * (2.0f * u - 1.0f);
        };
        m_jitterTarget.X = draw(kJitterAmplitudes.X);
        m_jitterTarget.Y = draw(kJitterAmplitudes.Y);
        m_jitterTarget.Z = draw(kJitterAmplitudes.Z);
    }
    // Share of the gap closed per call: 18 per second for frames of 30 to 40 ms, held at the end
    // values 0.54 and 0.72 outside that range. This keeps it below 1, so a long frame cannot
    // overshoot.
    float rate = 0.54f;
    if (dtMs > 40)
        rate = 0.72f;
    else if (dtMs >= 30)
        rate = 18.0f * static_cast<float>(dtMs) / 1000.0f;
    m_jitter += (m_jitterTarget - m_jitter) * rate;
    positionOffset += m_jitter;
}

// Moves the camera along the ground, away from the car under throttle (towards 0.8) and closer
// under braking (towards -1), and eases back to 0 otherwise. The three timers measure how long the
// present state has lasted; each branch clears the other two, so every change of state starts its
// ramp anew.
void Camera::ApplyPull(const CameraCarState& car, int dtMs, const vector3df& away, vector3df& position)
{
    if (IsCockpitOn() || IsOneOf(m_mode, {ViewMode::Cockpit, ViewMode::Bumper, ViewMode::Interior}))
        return;
    m_pullDelayMs -= dtMs;
    // The delay is refilled for as long as the pull is held, so the throttle's pull sets in just
    // when pullDelayMs has passed after the release.
    if (CameraServices::Get().IsPullHeld())
        m_pullDelayMs = car.pullDelayMs;

    const float speed = car.speedKmh;
    const float ms = static_cast<float>(dtMs);
    float target = 0.0f;
    float divisor = 0.0f;
    if (car.hasControls && car.throttleHeld && car.gearChangeTimerMs < 1 && m_pullDelayMs <= 0 &&
        std::abs(speed) > 0.05f)
    {
        m_pullThrottleMs += ms;
        m_pullBrakeMs = m_pullIdleMs = 0.0f;
        // Larger values pull more slowly: 60 km/h gives 2.5, so the divisor starts at 50 and
        // reaches 100 after a second.
        const float k = speed < 0.0f ? 4.0f
                        : speed > kThrottlePullEaseKmh
                            ? 1.0f
                            : 1.0f + 3.0f * (kThrottlePullEaseKmh - speed) / kThrottlePullEaseKmh;
        target = 0.8f;
        divisor = m_pullThrottleMs < kThrottlePullRampMs
                      ? 20.0f * k + 20.0f * k * m_pullThrottleMs / kThrottlePullRampMs
                      : 40.0f * k;
    }
    else if (car.hasControls && car.brakeHeld && std::abs(speed) > 0.05f)
    {
        m_pullBrakeMs += ms;
        m_pullThrottleMs = m_pullIdleMs = 0.0f;
        target = -1.0f;
        // Between the hold and the end of the ramp the divisor climbs from 20 to 40; at 550 ms it
        // is 30.
        if (m_pullBrakeMs < kBrakePullHoldMs)
            divisor = 20.0f;
        else if (m_pullBrakeMs <= kBrakePullHoldMs + kBrakePullRampMs)
            divisor = 20.0f + 20.0f * (m_pullBrakeMs - kBrakePullHoldMs) / kBrakePullRampMs;
        else
            divisor = 40.0f;
    }
    else
    {
        m_pullIdleMs += ms;
        m_pullThrottleMs = m_pullBrakeMs = 0.0f;
        // Coming back to rest starts quickly and slows down: the divisor is 10 at first, 22.5
        // after 400 ms and 35 from 800 ms.
        divisor = m_pullIdleMs <= kIdlePullRampMs ? 10.0f + 25.0f * m_pullIdleMs / kIdlePullRampMs : 35.0f;
    }
    // Each branch sets a divisor of at least 10, so there is no division by zero and a call closes
    // at most a tenth of the gap.
    m_pull += (target - m_pull) / divisor;
    position += away * m_pull;
}

void Camera::ApplyGearNudge(const CameraCarState& car, int dtMs, const vector3df& away, vector3df& position)
{
    if (m_mode == ViewMode::Cockpit || m_mode == ViewMode::Interior)
        return;
    // Starts again only when the last ramp has run out. A long gear change therefore restarts it
    // and holds the camera close until the change ends.
    if ((CameraServices::Get().IsPullHeld() || car.gearChangeTimerMs >= 1) && m_nudgeRampMs == 0)
        m_nudgeRampMs = m_nudgeReleaseMs = kGearNudgeMs;
    if (m_nudgeRampMs > 0)
    {
        m_nudgeRampMs = std::max(m_nudgeRampMs - dtMs, 0);
        // The share grows with the elapsed time and is 1 in the ramp's last step, so the nudge
        // arrives exactly at its full distance.
        const float elapsed = static_cast<float>(kGearNudgeMs - m_nudgeRampMs);
        m_gearNudge += elapsed * (kGearNudgeMetres - m_gearNudge) / kGearNudgeMs;
    }
    else
    {
        // The release counter stands still during the ramp and starts here at its full 200 ms.
        // Multiplying by a shrinking share fades the nudge faster and faster, and below zero it is
        // cleared.
        m_nudgeReleaseMs -= dtMs;
        if (m_nudgeReleaseMs < 0)
            m_gearNudge = 0.0f;
        else if (m_nudgeReleaseMs <= kGearNudgeMs)
            m_gearNudge = m_gearNudge * static_cast<float>(m_nudgeReleaseMs) / kGearNudgeMs;
    }
    position -= away * m_gearNudge;
}

// Moves the camera to the car's side of walls that block the view, then keeps it off walls beside
// it. Just X and Z are corrected; height is left to KeepAboveFloor.
void Camera::AvoidWalls(const CameraCarState& car, vector3df& position)
{
    const vector3df before = position;
    if (IsCollisionAvoidanceOn() && !IsIntroPlaying())
    {
        const vector3df origin = car.referencePosition;
        if (m_mode == ViewMode::Bumper || m_mode == ViewMode::Interior)
            position += (position - origin).getNormalized();

        vector3df toCamera = position - origin;
        const float length = toCamera.getLength();
        toCamera.normalize();
        RayHit hit;
        // The ray runs from the car to the camera. The angle test accepts surfaces that face the
        // ray, with 5 degrees to spare for grazing hits, and ignores those turned away from it.
        if (CastCameraRay(origin, toCamera, length, hit) && HitAngleDegrees(toCamera, hit.normal) < 95.0f)
        {
            position.X = hit.point.X + 0.6f * hit.normal.X;
            position.Z = hit.point.Z + 0.6f * hit.normal.Z;
        }

        if (!IsOneOf(m_mode, {ViewMode::Cockpit, ViewMode::Bumper, ViewMode::Interior}))
        {
            const vector3df side = (origin - position).cross(kDefaultUp).normalize();
            // Probes half a unit to both sides of the line to the car. The second probe starts
            // from the position the first one may have corrected.
            for (const vector3df& direction : {side, -side})
            {
                RayHit sideHit;
                if (CastCameraRay(position, direction, 0.5f, sideHit) &&
                    HitAngleDegrees(direction, sideHit.normal) < 90.0f)
                {
                    position.X = sideHit.point.X + 0.5f * sideHit.normal.X;
                    position.Z = sideHit.point.Z + 0.5f * sideHit.normal.Z;
                }
            }
        }
    }
    // The correction is smoothed, closing 30 percent of its gap per call. This also runs with
    // avoidance switched off, so an old correction of 1 fades through 0.7 and 0.49 instead of
    // vanishing at once.
    const vector3df displacement = position - before;
    m_collisionDisplacement += (displacement - m_collisionDisplacement) * 0.3f;
    position = before + m_collisionDisplacement;
}

// Keeps the outside views above the track by an extra lift that follows the car's jumps.
void Camera::KeepAboveFloor(const CameraCarState& car, int dtMs, vector3df& position)
{
    if (IsOneOf(m_mode, {ViewMode::Cockpit, ViewMode::Bumper, ViewMode::Interior}))
        return;
    const float ms = static_cast<float>(dtMs);
    // A jump counts from a height above 1; once it counts, it lasts until the car is down, even
    // when the height drops below 1 again.
    const bool airborne = car.inAir && (car.airHeight > 1.0f || m_airTimerMs > 0);
    if (airborne)
    {
        m_airTimerMs += dtMs;
        // The lift grows by half a unit a second during the first second in the air and then
        // stays.
        if (m_airTimerMs <= 1000)
            m_floorLift = std::min(m_floorLift + ms * 0.5f / 1000.0f, 0.5f);
    }
    else
    {
        if (m_airTimerMs > 0)
        {
            // Landing starts 140 ms in which the lift rises by 7 units a second, almost one unit
            // in all, before it sinks back to zero at 11 a second.
            m_airTimerMs = 0;
            m_recoveryTimerMs = 140;
        }
        if (m_recoveryTimerMs > 0)
        {
            m_recoveryTimerMs -= dtMs;
            m_floorLift += ms * 7.0f / 1000.0f;
        }
        else
            m_floorLift = std::max(m_floorLift - ms * 11.0f / 1000.0f, 0.0f);
    }

    TrackCollision* collision = TrackCollision::FindInstance();
    vector3df floor = position;
    // The floor only ever raises the camera; a position already high enough, or one with no floor
    // found, stays as it is.
    if (collision && collision->GetFloorHeight(floor, 5.0f, 100000.0f))
        position.Y = std::max(position.Y, floor.Y + m_floorLift);
}

// The point to look at: the car's position plus the turned offset, shifted sideways in bends. The
// lean closes 1/35 of its gap per call; while leanHeld is set, it is neither updated nor added.
// The intro's offset is added in world space.
vector3df Camera::ComputeTarget(const CameraCarState& car, const vector3df& targetOffset)
{
    vector3df target = car.position + m_viewOrientation * targetOffset;
    if (m_mode != ViewMode::Cockpit && m_mode != ViewMode::Bumper && !car.leanHeld)
    {
        m_turnLean += (car.leanInput - m_turnLean) / 35.0f;
        target += FlatDirection(car.bodyRotation.transformDirection({1.0f, 0.0f, 0.0f})) * (2.0f * m_turnLean);
    }
    return target + m_introTargetOffset;
}

// Zero tilt gives the plain vertical. The roll then turns it about the horizontal view direction,
// so looking up or down does not change how far the view leans.
vector3df Camera::ComputeUpVector(float tiltDegrees, const vector3df& position, const vector3df& target,
                                  bool withRoll) const
{
    const float t = tiltDegrees * kDegreesToRadians;
    vector3df up(-std::sin(t), std::cos(t), 0.0f);
    if (withRoll && m_roll != 0.0f)
    {
        const vector3df axis = FlatDirection(target - position);
        up = quaternion::fromAxisAngle(axis, m_roll) * up;
    }
    return up;
}

// Sweeps the view left and right about the vertical at a set speed, in degrees, within a limit
// that shrinks to zero over the shake's duration. With an amplitude of 8, the limit is 4 at half
// time; it is never above 10. The camera's position does not change.
void Camera::UpdateScriptedShake(int dtMs, const vector3df& position, vector3df& target)
{
    if (m_scriptedShakeRemainingMs == 0)
    {
        m_scriptedShakeOffset = 0.0f;
        return;
    }
    m_scriptedShakeRemainingMs = std::max(m_scriptedShakeRemainingMs - dtMs, 0);
    m_scriptedShakeOffset += m_scriptedShakeSpeed * static_cast<float>(dtMs) / 1000.0f;
    const float limit = m_scriptedShakeTotalMs > 0
                            ? std::min(m_scriptedShakeAmplitude * static_cast<float>(m_scriptedShakeRemainingMs) /
                                           static_cast<float>(m_scriptedShakeTotalMs),
                                       10.0f)
                            : 0.0f;
    // At the limit the sweep turns round. Setting the offset back onto the limit matters as well,
    // because the limit keeps shrinking and the offset would otherwise stay outside and flip
    // direction each frame.
    if (std::abs(m_scriptedShakeOffset) > limit)
    {
        m_scriptedShakeOffset = std::copysign(limit, m_scriptedShakeOffset);
        m_scriptedShakeSpeed = -m_scriptedShakeSpeed;
    }
    if (m_scriptedShakeRemainingMs == 0)
        m_scriptedShakeOffset = 0.0f;
    target = position + TurnAboutVertical(target - position, m_scriptedShakeOffset * kDegreesToRadians);
}

// Applies three damped springs as small turns in degrees: the first rolls the view, the second
// yaws it, the third pitches it. In the cockpit neither the springs nor m_shakeTimer advance.
void Camera::ApplyShakeSprings(const CameraCarState& car, int dtMs)
{
    if (IsCockpitOn() || m_mode == ViewMode::Cockpit)
        return;
    constexpr float kStiffness[3] = {26.0f, 25.0f, 35.0f};
    for (int axis = 0; axis < 3; ++axis)
    {
        DampedSpring& spring = m_shakeSprings[axis];
        spring.stiffness = kStiffness[axis];
        spring.mass = 0.2f;
        spring.damping = 1.0f;
        spring.minPosition = -9.0f;
        spring.maxPosition = 9.0f;
        spring.minVelocity = -125.0f;
        spring.maxVelocity = 125.0f;
    }
    m_shakeTimer = std::max(m_shakeTimer - dtMs, 0);
    for (DampedSpring& spring : m_shakeSprings)
        spring.Step(static_cast<float>(dtMs) / 1000.0f);

    const float px = m_shakeSprings[0].GetPosition();
    const float py = m_shakeSprings[1].GetPosition();
    const float pz = m_shakeSprings[2].GetPosition();
    const float yaw = car.angles.Y;
    const vector3df position = m_cameraNode->getPosition();
    vector3df target = m_cameraNode->getTarget();
    vector3df up = m_cameraNode->getUpVector();

    if (std::abs(pz) > 1e-6f)
    {
        const float a = pz * kDegreesToRadians;
        // Turned by the car's yaw first, so the pitch acts in the car's own lengthwise plane and
        // not in the world's, then turned back.
        vector3df d = TurnAboutVertical(target - position, yaw);
        d = {d.X, std::cos(a) * d.Y - std::sin(a) * d.Z, std::cos(a) * d.Z + std::sin(a) * d.Y};
        target = position + TurnAboutVertical(d, -yaw);
    }
    if (std::abs(py) > 1e-6f)
        target = position + TurnAboutVertical(target - position, py * kDegreesToRadians);
    if (std::abs(px) > 1e-6f)
    {
        const float a = px * kDegreesToRadians;
        up = {std::cos(a) * up.X - std::sin(a) * up.Y, std::sin(a) * up.X + std::cos(a) * up.Y, up.Z};
        // A strong roll also lowers the point looked at, by up to 6 units at the spring's limit of
        // 9; a roll of 4.5 lowers it by 3.
        target.Y -= 6.0f * std::abs(px) / 9.0f;
        vector3df d = TurnAboutVertical(target - position, yaw);
        d = {std::cos(a) * d.X - std::sin(a) * d.Y, std::sin(a) * d.X + std::cos(a) * d.Y, d.Z};
        target = position + TurnAboutVertical(d, -yaw);
    }
    m_cameraNode->setTarget(target);
    m_cameraNode->setUpVector(up);
}

// Uses the game's own frame time if there is one, otherwise the time UpdateRaceCamera was given.
void Camera::AdvanceTransition()
{
    if (!m_transitionActive || m_transitionElapsedMs >= m_transitionDurationMs)
        return;
    const std::optional<int> frameMs = CameraServices::Get().GetGameFrameTimeMs();
    m_transitionElapsedMs += frameMs.value_or(m_lastDtMs);
    if (m_transitionElapsedMs >= m_transitionDurationMs)
    {
        // With both at -1, IsTransitionRunning is false, and the view's own values apply unblended
        // from the next frame on.
        m_transitionDurationMs = m_transitionElapsedMs = -1;
        m_transitionActive = false;
    }
}
