/*
 * Keeps the state of the game's camera and moves it between presets, view modes, effects and
 * rewinds. ApplyPreset clears the working state, picks a row and hands it to SetBehaviour, while
 * SetMode changes the view within that setup and may start a timed blend. The effect methods here,
 * such as AddShake and SetFovOverride, mostly store timers, velocities and targets rather than
 * move the node. The rewind methods do write to the node, from recorded snapshots or from a
 * placement kept relative to the followed car. Smoothed rotation, cockpit and collision flags are
 * shared by all cameras, so a change through one camera is seen by another.
 */
#include "Render/Camera/Camera.h"

#include "App/Core/GameRandom.h"
#include "Race/Cars/RaceCarBase.h"
#include "Render/Camera/CinematicCameraController.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <cmath>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

namespace
{

using ombrel::core::kDegreesToRadians;

// SetMode() rewrites this on every call: off for the interior, bumper and cockpit views, on for
// the others, including the fallback from a missing cockpit.
bool g_smoothedRotation = true;
bool g_cockpitOn = false;
/// The track scene switches it on for every race and nothing switches it off, so it starts on.
bool g_collisionAvoidance = true;

/// +1 when bit 16 of the next draw is set.
float RandomSign()
{
    // Each call uses up one draw of the shared game random state, so adding or removing a call
    // shifts the draws that follow.
    GameRandomState.Next();
    return (GameRandomState.state & 0x10000u) ? 1.0f : -1.0f;
}

}  // namespace

// The three intro tracks are filled once here and only started by ResetSequences(). Each has four
// keys with the same third arguments, 2000, 2000, 2000 and 0, so a change to one track's steps
// needs the same change in the other two to keep them in step.
Camera::Camera(boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> sceneRoot)
    : IRewindable(IRewindable::kEventDriven), m_sceneRoot(std::move(sceneRoot))
{
    m_introPosition.Add({0, -1, 1}, {0, 0, 0}, 2000);
    m_introPosition.Add({3, 0, 0}, {0, 0, 0}, 2000);
    m_introPosition.Add({2, -1.3f, 2}, {0, 0, 0}, 2000);
    m_introPosition.Add({2, 0, 2}, {0, 0, 0}, 0);
    m_introTarget.Add({0, 0, 0}, {0, 0, 0}, 2000);
    m_introTarget.Add({0, 0, 8}, {0, 0, 1}, 2000);
    m_introTarget.Add({-5, -2, 2}, {0, 0, 0}, 2000);
    m_introTarget.Add({-5, -2, 2}, {0, 0, 0}, 0);
    m_introRotation.Add({3, 140, -60}, {3, 160, -60}, 2000);
    m_introRotation.Add({3, 270, 0}, {3, 330, 0}, 2000);
    m_introRotation.Add({3, 0, 0}, {3, 0, 0}, 2000);
    m_introRotation.Add({3, 0, 0}, {0, 0, 0}, 0);
    Register();
}

Camera::~Camera()
{
    // The next scene's camera starts outside the cockpit.
    if (m_mode == ViewMode::Cockpit)
        g_cockpitOn = false;
    // A camera that took over meanwhile keeps the scene's view.
    ombrel::scene::CSceneManager* scene = CameraServices::Get().GetSceneManager();
    if (scene && (!scene->getActiveCamera() || scene->getActiveCamera() == m_cameraNode))
        scene->setCurrentCamera(nullptr);
    // Has to run before the pointer is reset, because it removes the node through m_cameraNode.
    RemoveOwnNode();
    m_cameraNode.reset();
    Unregister(false);
    StopCinematicController();
}

void Camera::RemoveOwnNode()
{
    // Only a node that the camera created is taken out of the scene; one that it found there
    // stays. The pointer itself is kept, and clearing the flag makes a second call do nothing.
    if (m_nodeCreatedHere && m_cameraNode)
        m_cameraNode->remove();
    m_nodeCreatedHere = false;
}

RaceCarBase* Camera::GetFollowedRacer() const
{
    // The result can be null, and callers in this file test it before use.
    return CameraServices::Get().GetRacer(m_targetRacer);
}

vector3df Camera::GetNodePosition() const
{
    if (!m_cameraNode)
        return {};
    return m_cameraNode->getWorldPosition();
}

// Presets

void Camera::ApplyPreset(const CameraPreset* preset)
{
    // Works in three stages: clear what the last preset left behind, choose the row, then let
    // SetBehaviour() act on it. m_mode is not touched, so the selected view outlives a change of
    // preset.
    CameraServices& services = CameraServices::Get();
    m_placement.Stop();
    m_preset = nullptr;
    m_overrideRow = nullptr;
    m_recordedOrientation = {};
    m_nextOrientation = {};
    m_orbitStrafe = m_orbitForward = m_orbitDragX = m_orbitDragY = 0.0f;
    m_speedBoost = 0.0f;
    m_targetRacer = 0;
    // A node that the camera made itself is kept until SetBehaviour() takes it out of the scene.
    m_accelerometerFilter = {};
    m_roll = 0.0f;

    m_firstFrame = true;
    m_presetReapplyPending = false;
    ClearChaseState();
    ClearShake();
    m_scriptedShakeRemainingMs = m_scriptedShakeTotalMs = 0;
    m_scriptedShakeAmplitude = m_scriptedShakeOffset = m_scriptedShakeSpeed = 0.0f;
    m_fovOverride = -1.0f;
    m_fovRestoring = false;
    m_savedMode = ViewMode::None;
    m_carOrientation = {};
    m_viewOrientation = {};
    m_rewindTimerA = 0;
    m_rewindTimerB = -1;
    m_lookBackActive = false;
    m_introAngles = {};
    m_yawRateSamples.clear();

    // Outside multiplayer the camera goes back to racer 0, whichever racer it followed before.
    if (services.IsMultiplayerActive())
        m_targetRacer = services.GetLocalRacerIndex();

    // Read even when the caller passes a row, because this index, and not the passed row's, is
    // what gets stored as the last applied one below.
    const int32_t stateIndex = services.GetCurrentPresetIndex();
    if (!preset)
        preset = &GetCameraPreset(stateIndex);
    // Set before the override lookup, so the plain row stays in force when no override is found.
    m_preset = preset;
    if (const CameraPreset* overrideRow = FindCameraPresetOverride(preset))
    {
        m_preset = overrideRow;
        m_overrideRow = overrideRow;
    }

    // The old behaviour must be saved before the next line overwrites it.
    m_previousBehaviour = m_behaviour;
    m_behaviour = m_preset->behaviour;
    m_active = true;
    SetLastAppliedPresetIndex(stateIndex);
    m_transitionDurationMs = m_transitionElapsedMs = -1;
    SetBehaviour(m_behaviour, m_preset->cameraNodeName, m_preset->animationName, nullptr);
}

void Camera::ApplyPendingPreset()
{
    if (!m_presetReapplyPending)
        return;
    const int32_t stateIndex = CameraServices::Get().GetCurrentPresetIndex();
    // The request stays pending when the state has no preset, so a later call can still serve it.
    if (stateIndex == kNoCameraPreset)
        return;
    const CameraPreset& row = GetCameraPreset(stateIndex);
    m_preset = &row;
    m_previousBehaviour = m_behaviour;
    m_behaviour = row.behaviour;
    SetBehaviour(m_behaviour, row.cameraNodeName, row.animationName, nullptr);
    m_presetReapplyPending = false;
}

// View modes

void Camera::SetMode(int32_t mode, bool startTransition)
{
    CameraServices& services = CameraServices::Get();
    RaceCarBase* racer = GetFollowedRacer();

    // The branches settle the mode before anything else uses it. A cockpit request for a car
    // without a cockpit model turns into ChaseNear here, and the code below sees only that result.
    if (mode == ViewMode::Interior || mode == ViewMode::Bumper)
        g_smoothedRotation = false;
    else if (mode == ViewMode::Cockpit)
    {
        if (racer && services.DescribeCar(*racer).hasCockpitModel)
        {
            services.SetCockpitView(*racer, true);
            services.ShowCockpitHud(true);
            g_cockpitOn = true;
            m_lookBackAllowed = false;
            m_lookBackActive = false;
            g_smoothedRotation = false;
        }
        else
        {
            mode = ViewMode::ChaseNear;
            g_smoothedRotation = true;
        }
    }
    else
        g_smoothedRotation = true;

    // Compares the old view with the settled new one, so it has to come before m_mode is assigned.
    // Falling back from Cockpit to ChaseNear therefore also puts the cockpit model and HUD away.
    if (m_mode == ViewMode::Cockpit && racer && mode != ViewMode::Cockpit)
    {
        services.SetCockpitView(*racer, false);
        services.ShowCockpitHud(false);
        g_cockpitOn = false;
        m_lookBackAllowed = true;
    }

    // A view on the car cuts to the next one: a blend between the car's inside and a view beside it passes through
    // the body.
    if (startTransition && (ViewMode::IsOnCar(m_mode) || ViewMode::IsOnCar(mode)))
    {
        startTransition = false;
        m_transitionActive = false;
    }
    if (startTransition)
    {
        // Taken while m_mode still names the old view. When that is None, the row's own sourceMode
        // stands in for it.
        m_transitionSource = GetCameraView(m_mode);
        m_transitionSourceMode = m_mode == ViewMode::None ? m_transitionSource.sourceMode : m_mode;
        m_transitionDurationMs = kTransitionMs;
        m_transitionElapsedMs = 0;
        m_transitionActive = true;
    }
    m_mode = mode;
}

int32_t Camera::GetNextSelectableMode() const
{
    CameraServices& services = CameraServices::Get();
    const RaceCarBase* player = services.GetRacer(-1);
    const bool hasCockpit = player && services.DescribeCar(*player).hasCockpitModel;
    // A mode outside the table starts the search from Default. The search wraps and stops on
    // returning to the start: in a table of 5 rows, starting at 3, it would try 4, 0, 1 and 2.
    const int32_t start = m_mode >= 0 && m_mode < ViewMode::Count ? m_mode : ViewMode::Default;
    // The last row only keeps the start-up cockpit values; it is never a view of its own.
    for (int32_t candidate = (start + 1) % ViewMode::Count; candidate != start;
         candidate = (candidate + 1) % ViewMode::Count)
    {
        if (candidate == ViewMode::None || !GetCameraView(candidate).selectable)
            continue;
        if (candidate == ViewMode::Cockpit && !hasCockpit)
            continue;
        return candidate;
    }
    // No other view qualified, so the current one stays.
    return m_mode;
}

void Camera::EnterSideView()
{
    SetMode(ViewMode::Side, false);
}

void Camera::LeaveSideView()
{
    // Goes to ChaseNear whatever view was in use before the side view.
    SetMode(ViewMode::ChaseNear, false);
}

void Camera::SetCockpitRowFromCar(const CameraView& row)
{
    // Writes into the shared view table, so the row changes for any camera that reads it, not just
    // for one.
    GetCameraViews()[ViewMode::Cockpit] = row;
}

bool Camera::IsCockpitOn()
{
    return g_cockpitOn;
}

bool Camera::IsSmoothedRotationOn()
{
    return g_smoothedRotation;
}

void Camera::SetCollisionAvoidance(bool on)
{
    g_collisionAvoidance = on;
}

bool Camera::IsCollisionAvoidanceOn()
{
    return g_collisionAvoidance;
}

// Target and nodes

void Camera::SetTargetRacer(int32_t index)
{
    m_targetRacer = index;
    // The smoothing and shake values were built up around the previous car and must not carry over
    // to the new one.
    Reset(true);
}

void Camera::SetSceneRoot(boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> root)
{
    m_sceneRoot = std::move(root);
    // A speed of 0 freezes the timeline. The constructor stores its root without this step.
    if (m_sceneRoot)
        if (const auto& timeline = m_sceneRoot->getTimelineController())
            timeline->setSpeed(0.0f);
}

bool Camera::HasPresetAnimation() const
{
    return m_sceneRoot && m_preset && m_preset->animationName && m_sceneRoot->findClip(m_preset->animationName) >= 0;
}

float Camera::DistanceTo(const vector3df& point) const
{
    // 0 also stands for a missing node, so callers cannot tell that from standing exactly on the
    // point.
    if (!m_cameraNode)
        return 0.0f;
    return (m_cameraNode->getWorldTransform().getTranslation() - point).getLength();
}

bool Camera::IsBoxVisible(const ombrel::core::aabbox3df& box) const
{
    const ombrel::scene::CSceneManager* scene = CameraServices::Get().GetSceneManager();
    if (!scene || !scene->getActiveCamera())
        return false;
    const ombrel::scene::SViewFrustum& frustum = scene->getActiveCamera()->getViewFrustum();
    const ombrel::core::aabbox3df& bounds = frustum.boundingBox;
    // Cheap rejection against the box around the frustum before the planes are tried.
    if (box.Max.X < bounds.Min.X || box.Min.X > bounds.Max.X || box.Max.Y < bounds.Min.Y || box.Min.Y > bounds.Max.Y ||
        box.Max.Z < bounds.Min.Z || box.Min.Z > bounds.Max.Z)
        return false;
    for (const ombrel::core::plane3df& plane : frustum.planes)
    {
        // The plane normals point out of the frustum, so this picks the box corner lying furthest
        // inward. If even that is outside, the whole box is. With normal (1, 0, 0) and D = -10, a
        // box from X 12 to 15 gives 12 - 10 = 2 and is rejected, while one from 8 to 15 gives -2
        // and is kept. A box near a frustum corner can pass every plane without touching the
        // frustum, so true means "possibly visible".
        const vector3df corner(plane.Normal.X >= 0.0f ? box.Min.X : box.Max.X,
                               plane.Normal.Y >= 0.0f ? box.Min.Y : box.Max.Y,
                               plane.Normal.Z >= 0.0f ? box.Min.Z : box.Max.Z);
        if (plane.Normal.dot(corner) + plane.D > 0.0f)
            return false;
    }
    return true;
}

// Effects

void Camera::RecordFovEvent(float fromDegrees, float toDegrees, bool immediate)
{
    SRewindEvent event;
    event.kind = kFovOverrideEvent;
    // The cast drops what is below a hundredth of a degree: 72.519 is stored as 7251.
    event.payload[0] = static_cast<int32_t>(fromDegrees * 100.0f);
    event.payload[1] = static_cast<int32_t>(toDegrees * 100.0f);
    event.payload[2] = immediate ? 1 : 0;
    event.senderId = GetRewindId();
    CameraServices::Get().AddRewindEvent(event);
}

void Camera::SetFovOverride(float degrees, bool immediate)
{
    // The node's present value is read and recorded before the override changes, so the event
    // holds the true starting point.
    const float nodeFov = m_cameraNode ? m_cameraNode->getFOV() : m_currentFov;
    RecordFovEvent(nodeFov / kDegreesToRadians, degrees, immediate);
    if (degrees > 0.0f)
    {
        m_fovOverride = degrees * kDegreesToRadians;
        // An immediate override starts at its goal, leaving nothing to ease; otherwise easing
        // begins from what the node shows now.
        m_currentFov = immediate ? m_fovOverride : nodeFov;
        return;
    }
    m_fovOverride = -1.0f;
    if (!immediate)
        m_fovRestoring = true;
}

void Camera::ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs)
{
    // The sign of the step gives the direction of replay, and a step of 0 has none.
    if (stepMs == 0)
        return;
    for (const SRewindEvent* event : events)
    {
        if (!event || event->kind != kFovOverrideEvent)
            continue;
        const int32_t value = stepMs > 0 ? event->payload[0] : event->payload[1];
        SetFovOverride(static_cast<float>(value) / 100.0f, event->payload[2] != 0);
    }
}

void Camera::AddShake(const vector3df& impulse, int32_t kind, float strength, float angleDegrees)
{
    const vector3df scaled = impulse * (kind == 1 ? 7.0f : 0.5f);
    // One knock at a time: until the timer is back at 0, a new one changes nothing, not even the
    // stored impulse.
    if (m_shakeTimer != 0)
        return;
    m_previousShakeImpulse = m_shakeImpulse;
    m_shakeImpulse = scaled;
    m_shakeTimer = kShakeMs;
    m_shakeKind = kind;
    // In the cockpit the impulse, timer and kind are set, but the springs get no kick and no
    // random numbers are drawn.
    if (g_cockpitOn)
        return;

    // Splits the kick between sideways and lengthwise by angle: 0.6 and 1.0 at 0 degrees, 0.8 each
    // at 22.5, 1.0 and 0.6 from 45 upward. A negative angle keeps the values for 0.
    float lateral = 0.6f;
    float longitudinal = 1.0f;
    if (angleDegrees > 45.0f)
    {
        lateral = 1.0f;
        longitudinal = 0.6f;
    }
    else if (angleDegrees >= 0.0f)
    {
        lateral = angleDegrees * 0.4f / 45.0f + 0.6f;
        longitudinal = (45.0f - angleDegrees) * 0.4f / 45.0f + 0.6f;
    }
    // Strength saturates at 1.25, where 1.25 * 6 reaches 7.5 and s becomes 1. A strength of 0.5
    // gives 3.0 and s = 0.4.
    const float clampedStrength = std::min(strength * 6.0f, 7.5f);
    const float s = clampedStrength / 7.5f;
    const float sign1 = RandomSign();
    const float sign2 = RandomSign();
    const float sign3 = RandomSign();
    DampedSpring& x = m_shakeSprings[0];
    DampedSpring& y = m_shakeSprings[1];
    DampedSpring& z = m_shakeSprings[2];
    const float vx = x.maxVelocity * lateral * s * sign1;
    const float vz = z.maxVelocity * longitudinal * s * sign2;
    // The vertical kick is the mean size of the other two with its own sign: -2 and 4 give 3 or
    // -3.
    const float vy = (std::abs(vx) * 0.5f + std::abs(vz) * 0.5f) * sign3;
    x.SetVelocity(vx);
    y.SetVelocity(vy);
    z.SetVelocity(vz);
    m_shakeAngle = angleDegrees;
    m_shakeStrength = clampedStrength;
    m_shakeZVelocity = z.GetVelocity();
}

void Camera::SetShake(int32_t durationMs, float amplitude)
{
    // Unlike AddShake(), a new call replaces a running scripted shake. The current offset is left
    // as it stands, and the starting speed is opposite in sign to the amplitude: 0.5 gives -10.
    m_scriptedShakeRemainingMs = durationMs;
    m_scriptedShakeTotalMs = durationMs;
    m_scriptedShakeAmplitude = amplitude;
    m_scriptedShakeSpeed = amplitude * -20.0f;
}

// Sequences

void Camera::ResetSequences()
{
    const CameraServices& services = CameraServices::Get();
    const RaceType type = services.GetRaceType();
    // Returning here starts nothing, but it does not stop animators that are already running.
    if (type == RaceType::Qualification || type == RaceType::Overtake || services.IsMultiplayerActive())
        return;
    m_introPosition.Start();
    m_introTarget.Start();
    m_introRotation.Start();
}

void Camera::StopSequences()
{
    m_introPosition.Stop();
    m_introTarget.Stop();
    m_introRotation.Stop();
}

bool Camera::IsIntroPlaying() const
{
    // The intro counts as playing until the last of the three tracks has ended.
    return m_introPosition.IsActive() || m_introTarget.IsActive() || m_introRotation.IsActive();
}

void Camera::StartCinematicController(const char* nodeName)
{
    m_cinematic = boost::shared_ptr<CinematicCameraController>(new CinematicCameraController());
    m_cinematic->Load(nodeName);
    m_cinematic->IsValid();
}

void Camera::StopCinematicController()
{
    if (!m_cinematic)
        return;
    // Released before the pointer is dropped; after that, further calls, the destructor's
    // included, return early.
    m_cinematic->Release();
    m_cinematic.reset();
}

void Camera::UpdateCinematic()
{
    if (!m_cinematic || !m_cameraNode)
        return;
    m_cinematic->UpdateUpVector();
    m_cinematic->ApplyTo(*m_cameraNode);
}

// Reset and rewind

void Camera::ClearChaseState()
{
    // Shared by ApplyPreset() and Reset(), so a new smoothed chase value cleared here is covered
    // by both. The intro offsets are not part of it.
    m_chaseTarget = {};
    m_collisionDisplacement = {};
    m_pull = m_pullThrottleMs = m_pullBrakeMs = m_pullIdleMs = 0.0f;
    m_pullDelayMs = 0;
    m_gearNudge = 0.0f;
    m_nudgeRampMs = m_nudgeReleaseMs = 0;
    m_swingFilter = m_swing = 0.0f;
    m_heightBob = 0.0f;
    m_jitter = m_jitterTarget = {};
    m_turnLean = 0.0f;
    m_floorLift = 0.0f;
    m_airTimerMs = m_recoveryTimerMs = 0;
    m_yawRate = 0.0f;
    m_catchUp = false;
}

void Camera::ClearShake()
{
    m_shakeImpulse = m_previousShakeImpulse = {};
    // A timer of 0 also lets AddShake() accept the next knock. The scripted shake is separate and
    // is not cleared here.
    m_shakeTimer = 0;
    m_shakeKind = -1;
    for (DampedSpring& spring : m_shakeSprings)
        spring.Reset();
    m_shakeKick = 0.0f;
    m_shakeAngle = m_shakeStrength = m_shakeZVelocity = 0.0f;
}

void Camera::Reset(bool clearTarget)
{
    // Lighter than ApplyPreset(): the preset, behaviour, node, view mode and followed racer all
    // stay, and only the motion state starts again.
    m_zoneActive = false;
    m_zonePosition = {};
    m_speedBoost = 0.0f;
    m_transitionDurationMs = m_transitionElapsedMs = -1;
    m_transitionActive = false;
    ClearShake();
    ClearChaseState();
    m_fovOverride = -1.0f;
    m_fovRestoring = false;
    m_rewindTimerA = 0;
    m_rewindTimerB = -1;
    m_roll = 0.0f;
    m_carOrientation = m_viewOrientation = m_recordedOrientation = m_nextOrientation = {};
    m_firstFrame = true;
    m_active = true;
    if (clearTarget)
    {
        m_introPositionOffset = {};
        m_chaseTarget = {};
    }
    if (m_cameraNode)
        m_cameraNode->updateViewMatrix();
}

RewindCameraState Camera::GetRewindSnapshot() const
{
    // timeMs is not filled in here, yet BlendRewindSnapshots() depends on it, so the caller has to
    // stamp it.
    RewindCameraState snapshot;
    if (!m_cameraNode)
        return snapshot;
    snapshot.position = m_cameraNode->getPosition();
    snapshot.orientation = m_recordedOrientation;
    snapshot.up = m_cameraNode->getUpVector();
    snapshot.target = m_cameraNode->getTarget();
    snapshot.fov = m_cameraNode->getFOV();
    // A placement taken during a blend between two views belongs to neither.
    snapshot.mode = IsTransitionRunning() ? -1 : m_mode;
    // The side view records a shifted position without moving the node: up by 0.2, away from the
    // target by 3.6, then sideways by 0.75. From (0, 1, 0) with up (0, 1, 0) and target (0, 1.2,
    // 10), the result is (0.75, 1.2, -3.6).
    if (m_mode == ViewMode::Side)
    {
        vector3df p = snapshot.position + snapshot.up * 0.2f;
        const vector3df back = (p - snapshot.target).normalize();
        p += back * 3.6f;
        p += back.cross(snapshot.up).normalize() * 0.75f;
        snapshot.position = p;
    }
    return snapshot;
}

void Camera::SetRewindSnapshot(const RewindCameraState& snapshot)
{
    if (!m_cameraNode)
        return;
    // The snapshot's mode and time are not applied; the current view mode stays.
    m_cameraNode->setPosition(snapshot.position);
    m_recordedOrientation = snapshot.orientation;
    m_cameraNode->setUpVector(snapshot.up);
    m_cameraNode->setTarget(snapshot.target);
    m_cameraNode->setFOV(snapshot.fov);
}

void Camera::OnRewindStart()
{
    // Cleared first, so that an early return leaves the anchor invalid instead of keeping an old
    // one.
    m_rewindAnchor = {};
    const RaceCarBase* racer = GetFollowedRacer();
    if (!racer || !m_cameraNode)
        return;
    // The conjugate undoes the car's rotation. Position and target are taken relative to the car's
    // origin, while up is a direction and is only rotated. For an unrotated car at (10, 0, 0), a
    // camera at (10, 2, -5) is kept as (0, 2, -5).
    const quaternion toCar = racer->GetNodeRotation().getConjugate();
    const vector3df origin = racer->GetNodePosition();
    m_rewindAnchor.position = toCar * (m_cameraNode->getPosition() - origin);
    m_rewindAnchor.target = toCar * (m_cameraNode->getTarget() - origin);
    m_rewindAnchor.up = toCar * m_cameraNode->getUpVector();
    m_rewindAnchor.valid = true;
}

bool Camera::NeedsAnchoredRewind(const RewindCameraState& a, const RewindCameraState& b) const
{
    // Without an anchor, as after OnRewindEnd(), the recorded placements are blended whatever view
    // they came from.
    if (!m_rewindAnchor.valid)
        return false;
    // One mismatching snapshot is enough. A mode of -1, from a running blend or a replay file,
    // matches no row of the view table.
    return ViewMode::IsOnCar(m_mode) || a.mode != m_mode || b.mode != m_mode;
}

void Camera::PlaceFromRewindAnchor()
{
    // Undoes the conversion in OnRewindStart() with the car's present placement: the offset (0, 2,
    // -5) with an unrotated car at (30, 0, 0) gives (30, 2, -5). The caller must have checked the
    // node. Without a racer the node stays where it is.
    const RaceCarBase* racer = GetFollowedRacer();
    if (!racer)
        return;
    const quaternion& toWorld = racer->GetNodeRotation();
    const vector3df origin = racer->GetNodePosition();
    m_cameraNode->setPosition(origin + toWorld * m_rewindAnchor.position);
    m_cameraNode->setTarget(origin + toWorld * m_rewindAnchor.target);
    m_cameraNode->setUpVector(toWorld * m_rewindAnchor.up);
    m_cameraNode->updateWorldTransform();
}

void Camera::BlendRewindSnapshots(const RewindCameraState& a, const RewindCameraState& b, int32_t timeMs)
{
    if (!m_cameraNode)
        return;
    if (NeedsAnchoredRewind(a, b))
    {
        // The anchored path sets only position, target and up; the field of view and recorded
        // orientation keep their values.
        PlaceFromRewindAnchor();
        return;
    }
    const int32_t span = b.timeMs - a.timeMs;
    // Snapshots with equal times give t = 0, which shows the first and avoids a division by zero.
    // For times 1000 and 1100, moment 1025 gives 0.25. t is not clamped, so a time outside the
    // pair extrapolates.
    const float t = span != 0 ? static_cast<float>(timeMs - a.timeMs) / static_cast<float>(span) : 0.0f;
    const auto lerp = [t](const vector3df& from, const vector3df& to) { return from + (to - from) * t; };
    m_cameraNode->setFOV(a.fov + (b.fov - a.fov) * t);
    m_cameraNode->setPosition(lerp(a.position, b.position));
    m_cameraNode->setTarget(lerp(a.target, b.target));
    m_cameraNode->setUpVector(lerp(a.up, b.up));
    m_recordedOrientation.slerp(a.orientation, b.orientation, t);
    // Done once the node has its new placement, because DistanceTo() reads the world transform.
    m_cameraNode->updateWorldTransform();
}

void Camera::SetRewindTimers(int32_t a, int32_t b)
{
    // Both ApplyPreset() and Reset() put these back to 0 and -1, so values meant to last must be
    // set after them.
    m_rewindTimerA = a;
    m_rewindTimerB = b;
}
