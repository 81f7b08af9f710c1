#pragma once

#include "Race/Rewind/IRewindable.h"
#include "Render/Animation/ValueAnimator.h"
#include "Render/Camera/CameraServices.h"
#include "Render/Camera/CameraTransition.h"
#include "Render/Camera/CameraView.h"
#include "Render/Camera/DampedSpring.h"
#include "Render/Camera/PreviewCameraController.h"
#include "Render/Camera/PreviewCameraData.h"
#include "ombrel/core/Math.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <deque>

class CinematicCameraController;

/// A camera placement recorded for rewinds and replays. The orientation is the camera's own, not the node's.
struct RewindCameraState
{
    ombrel::core::vector3df position;
    ombrel::core::quaternion orientation;
    ombrel::core::vector3df up;
    ombrel::core::vector3df target;
    float fov = 0.0f;  ///< Radians.
    int32_t timeMs = 0;
    int32_t mode = -1;  ///< The view mode that it was recorded in; -1 when not known (a replay file's).
};

/// The game's camera. Each scene owns one through a `boost::shared_ptr<Camera>`. It drives one engine camera node,
/// which it creates or finds when a preset is applied, moves every frame by its behaviour, and makes the scene
/// manager's current camera. The view mode chooses the row of the view table that the race and replay cameras use.
///
/// Game thread only.
class Camera : public IRewindable
{
public:
    /// The rewind kind, passed with every recorded event.
    static constexpr int32_t kRewindKind = 2;
    /// A field-of-view override: payload the field of view before and after, in hundredths of a degree, and the
    /// immediate flag.
    static constexpr int32_t kFovOverrideEvent = 3456;
    static constexpr float kDefaultFovDegrees = 75.0f;
    static constexpr int32_t kTransitionMs = 500;
    static constexpr int32_t kShakeMs = 1000;

    /// The scene animator plays the scene file's animation; it may be null. The camera registers for rewinds.
    explicit Camera(boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> sceneRoot);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Presets and behaviour

    /// Resets the camera and sets up the row; null takes the current state's row.
    void ApplyPreset(const CameraPreset* preset);
    /// The row applied, or the override row that replaced it; null before the first preset.
    const CameraPreset* GetPreset() const { return m_preset; }
    void RequestPresetReapply() { m_presetReapplyPending = true; }
    /// Applies the current state's row without resetting, when a re-application was requested.
    void ApplyPendingPreset();
    void SetBehaviour(CameraBehaviour behaviour, const char* cameraNodeName, const char* animationName,
                      ombrel::scene::ISceneNode* node);
    CameraBehaviour GetBehaviour() const { return m_behaviour; }
    /// A new node of the camera's own under the scene manager's root.
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> CreateDefaultNode();

    // Per frame

    void Update(int dtMs);
    void UpdateRaceCamera(int dtMs);
    void UpdateReplayCamera(int dtMs);
    void UpdateTiltRoll(int dtMs);
    void UpdateDebugFly(int dtMs, float moveSpeed, float turnSpeed);
    void UpdateDebugOrbit(int dtMs);
    /// A touch or drag delta turns the orbiting camera about its target, by the delta's x and y, on its next frame;
    /// the three further values are not needed by this camera. 1 when the camera orbits and took the delta, else 0.
    int ApplyTouchOrbit(ombrel::core::vector3df delta, int a, int b, int c);

    // View modes

    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode, bool startTransition);
    /// The next mode that the player's camera button selects after the current one.
    int32_t GetNextSelectableMode() const;
    void EnterSideView();
    void LeaveSideView();
    bool IsSideView() const { return m_mode == ViewMode::Side; }
    /// Takes a car's interior view into the cockpit row of the view table.
    static void SetCockpitRowFromCar(const CameraView& row);

    // Target and nodes

    /// Follows another racer, and resets.
    void SetTargetRacer(int32_t index);
    int32_t GetTargetRacerIndex() const { return m_targetRacer; }
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> GetCameraSceneNode() const { return m_cameraNode; }
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> GetSceneRoot() const { return m_sceneRoot; }
    /// A new root's animation is stopped.
    void SetSceneRoot(boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> root);
    bool HasPresetAnimation() const;
    /// Where the node stood right after its behaviour was set up; menu scenes move it.
    ombrel::core::vector3df* GetOffsetVector() { return &m_initialPosition; }
    float DistanceTo(const ombrel::core::vector3df& point) const;
    /// Against the view of the scene manager's active camera.
    bool IsBoxVisible(const ombrel::core::aabbox3df& box) const;
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

    // Effects

    /// Degrees; 0 or less ends the override, easing back unless `immediate`.
    void SetFovOverride(float degrees, bool immediate);
    /// A knock: kind 1 is a heavy one. Ignored while a shake runs.
    void AddShake(const ombrel::core::vector3df& impulse, int32_t kind, float strength, float angleDegrees);
    void SetLookBack(bool held) { m_lookBackHeld = held; }
    bool IsLookBackActive() const { return m_lookBackActive; }
    /// Turns the node's up vector about its view direction; 0 restores the default up.
    void SetTilt(float degrees);
    void SetRoll(float radians) { m_roll = radians; }
    float GetRoll() const { return m_roll; }
    void SetShake(int32_t durationMs, float amplitude);
    static void SetCollisionAvoidance(bool on);
    static bool IsCollisionAvoidanceOn();
    /// True while the cockpit view is in force.
    static bool IsCockpitOn();
    static bool IsSmoothedRotationOn();

    // Sequences and controllers

    /// Starts the three intro animators, except in the race types that have no intro and in a multiplayer session.
    void ResetSequences();
    void StopSequences();
    bool IsIntroPlaying() const;
    void StartPreviewSequence(int32_t target, RaceCarBase* subject) { m_preview.SetSequenceTarget(target, subject); }
    void StartPreviewController() { m_preview.Start(); }
    void ResetPreviewController() { m_preview.Stop(); }
    void StopPreviewController() { m_preview.ClearSequenceTargets(); }
    PreviewCameraController* GetPreviewController() { return &m_preview; }
    void StartCinematicController(const char* nodeName);
    void StopCinematicController();
    void UpdateCinematic();
    /// A zone's placement takes over the replay camera.
    void SetZonePlacement(const PreviewCameraData& placement);
    void ClearZonePlacement() { m_zoneActive = false; }
    bool IsZoneActive() const { return m_zoneActive; }
    void PickRoadsidePoint();
    void ApplyPreviewPlacement(int dtMs);

    /// The menu states' placement animation toward a placement round `centre`.
    void MoveTo(const ombrel::core::vector3df& centre);
    /// False, without touching the node, when no placement animation runs.
    bool StepPlacementAnimation();
    void StopPlacementAnimation();
    void SaveHomePlacement();
    /// Points the node at its target node, for a node that tracks one; nothing otherwise.
    void UpdateLookAt();

    // Rewind

    /// With `clearTarget`, also the intro offset and the chase target.
    void Reset(bool clearTarget);
    RewindCameraState GetRewindSnapshot() const;
    void SetRewindSnapshot(const RewindCameraState& snapshot);
    /// Shows the moment between two snapshots. A placement recorded in the current chase view is blended as it was
    /// recorded; in a view mounted on the car, or where the player has changed the view since, the camera keeps the
    /// place beside the followed car that it had when the rewind began, so that it never ends up inside a body.
    void BlendRewindSnapshots(const RewindCameraState& a, const RewindCameraState& b, int32_t timeMs);
    void SetRewindTimers(int32_t a, int32_t b);
    /// Replays field-of-view overrides: forward with the value before each, backward with the value asked for.
    void ApplyEvents(std::span<const SRewindEvent* const> events, int stepMs) override;
    /// Takes the camera's placement in the followed car's frame, which the rewind keeps where recordings do not fit.
    void OnRewindStart() override;
    void OnRewindEnd() override { m_rewindAnchor = {}; }

    // Helpers of the race camera, open for tests

    void UpdateOrbitRotation(ombrel::core::quaternion& orientation, ombrel::core::vector3df& angles,
                             const ombrel::core::vector3df& targetAngles, int dtMs, float& yawRate, float maxRate,
                             float acceleration, float catchUpDegrees, bool& catchUp, float steerRatio, bool snap);
    static void BlendFromTransition(float& out, float source, float current, int32_t elapsedMs, int32_t durationMs);
    /// The moving average of the last four samples, this one included.
    float AverageYawRate(float sample);

    // Debug cameras

    void MoveLocal(float right, float up, float forward);
    void Rotate(float pitchDegrees, float yawDegrees, float rollDegrees);
    void UpdateBasis();

    float GetSpeedFovBoost() const { return m_speedBoost; }
    float GetCurrentFov() const { return m_currentFov; }
    float GetFovOverride() const { return m_fovOverride; }
    bool IsFovRestoring() const { return m_fovRestoring; }
    bool IsLookBackAllowed() const { return m_lookBackAllowed; }
    int32_t GetShakeTimer() const { return m_shakeTimer; }
    const ombrel::core::vector3df& GetShakeImpulse() const { return m_shakeImpulse; }
    const DampedSpring& GetShakeSpring(int axis) const { return m_shakeSprings[axis]; }
    int32_t GetScriptedShakeRemaining() const { return m_scriptedShakeRemainingMs; }

private:
    struct ChaseOffsets
    {
        ombrel::core::vector3df position;
        ombrel::core::vector3df target;
    };

    void RemoveOwnNode();
    void ClearChaseState();
    void ClearShake();
    bool IsTransitionRunning() const;
    RaceCarBase* GetFollowedRacer() const;
    ombrel::core::vector3df GetNodePosition() const;
    void RecordFovEvent(float fromDegrees, float toDegrees, bool immediate);

    // The race camera's steps.
    void UpdateSpeedBoost(const CameraCarState& car);
    void UpdateFieldOfView();
    void UpdateOrientation(const CameraCarState& car, int dtMs);
    ChaseOffsets ComputeOffsets(const CameraCarState& car, const CameraView& view, int32_t mode,
                                bool withLookBack) const;
    void ApplyTransitionBlend(const CameraCarState& car, ChaseOffsets& offsets) const;
    float UpdateHeightBob(const CameraCarState& car);
    void UpdateShakeKick();
    void UpdateSideSwing(const CameraCarState& car, ombrel::core::vector3df& positionOffset);
    void UpdateJitter(const CameraCarState& car, int dtMs, ombrel::core::vector3df& positionOffset);
    void ApplyPull(const CameraCarState& car, int dtMs, const ombrel::core::vector3df& away,
                   ombrel::core::vector3df& position);
    void ApplyGearNudge(const CameraCarState& car, int dtMs, const ombrel::core::vector3df& away,
                        ombrel::core::vector3df& position);
    void AvoidWalls(const CameraCarState& car, ombrel::core::vector3df& position);
    void KeepAboveFloor(const CameraCarState& car, int dtMs, ombrel::core::vector3df& position);
    ombrel::core::vector3df ComputeTarget(const CameraCarState& car, const ombrel::core::vector3df& targetOffset);
    /// The default up turned by the view's tilt, and then, `withRoll`, about the level view direction by the roll.
    ombrel::core::vector3df ComputeUpVector(float tiltDegrees, const ombrel::core::vector3df& position,
                                            const ombrel::core::vector3df& target, bool withRoll) const;
    void UpdateScriptedShake(int dtMs, const ombrel::core::vector3df& position, ombrel::core::vector3df& target);
    void ApplyShakeSprings(const CameraCarState& car, int dtMs);
    void AdvanceTransition();
    float CurrentTilt() const;

    CameraBehaviour m_behaviour = CameraBehaviour::DebugFly;
    CameraBehaviour m_previousBehaviour = CameraBehaviour::DebugFly;
    boost::intrusive_ptr<ombrel::scene::CCameraSceneNode> m_cameraNode;
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> m_sceneRoot;
    ombrel::core::vector3df m_right{1.0f, 0.0f, 0.0f};
    ombrel::core::vector3df m_up{0.0f, 1.0f, 0.0f};
    ombrel::core::vector3df m_forward{0.0f, 0.0f, 1.0f};
    const CameraPreset* m_preset = nullptr;
    const CameraPreset* m_overrideRow = nullptr;
    bool m_nodeCreatedHere = false;
    bool m_presetReapplyPending = false;
    bool m_firstFrame = true;
    bool m_lookBackHeld = false;

    ombrel::core::quaternion m_carOrientation;       ///< Turned toward the car by the orbit smoothing.
    ombrel::core::quaternion m_viewOrientation;      ///< After the look-back turn.
    ombrel::core::quaternion m_recordedOrientation;  ///< What rewind snapshots record.
    ombrel::core::quaternion m_nextOrientation;
    bool m_catchUp = false;
    int32_t m_rewindTimerA = 0;
    int32_t m_rewindTimerB = -1;  ///< ms; counts down in the race camera, -1 = idle.
    /// The camera's placement in the followed car's frame at the start of a rewind.
    struct RewindAnchor
    {
        ombrel::core::vector3df position;  ///< m, from the car node's origin, in the car's frame.
        ombrel::core::vector3df target;
        ombrel::core::vector3df up{0.0f, 1.0f, 0.0f};
        bool valid = false;
    };
    RewindAnchor m_rewindAnchor;
    /// True when a recorded placement cannot be shown as it is in the current view.
    bool NeedsAnchoredRewind(const RewindCameraState& a, const RewindCameraState& b) const;
    void PlaceFromRewindAnchor();
    float m_speedBoost = 0.0f;  ///< Degrees added to the field of view at speed.

    // Chase working state.
    ombrel::core::vector3df m_introPositionOffset;
    ombrel::core::vector3df m_chaseTarget;
    ombrel::core::vector3df m_collisionDisplacement;
    ombrel::core::vector3df m_introTargetOffset;
    ombrel::core::vector3df m_introAngles;  ///< Radians: pitch, yaw, roll.
    float m_yawRate = 0.0f;                 ///< Degrees per second.
    float m_pull = 0.0f;
    float m_pullThrottleMs = 0.0f;
    float m_pullBrakeMs = 0.0f;
    float m_pullIdleMs = 0.0f;
    int32_t m_pullDelayMs = 0;
    float m_gearNudge = 0.0f;
    int32_t m_nudgeRampMs = 0;
    int32_t m_nudgeReleaseMs = 0;
    float m_swingFilter = 0.0f;
    float m_swing = 0.0f;
    float m_heightBob = 0.0f;
    float m_shakeKick = 0.0f;
    ombrel::core::vector3df m_jitter;
    ombrel::core::vector3df m_jitterTarget;
    float m_turnLean = 0.0f;
    float m_floorLift = 0.0f;
    int32_t m_airTimerMs = 0;
    int32_t m_recoveryTimerMs = 0;

    int32_t m_savedMode = ViewMode::None;
    int32_t m_targetRacer = 0;
    int32_t m_mode = ViewMode::ChaseNear;
    int32_t m_nextMode = ViewMode::HighFar;
    ombrel::core::vector3df m_zonePosition;
    ombrel::core::vector3df m_zoneTarget;

    ombrel::core::vector3df m_shakeImpulse;
    ombrel::core::vector3df m_previousShakeImpulse;
    int32_t m_shakeTimer = 0;  ///< ms left of the shake; a new impulse is ignored while it runs.
    int32_t m_shakeKind = -1;
    DampedSpring m_shakeSprings[3];
    float m_shakeAngle = 0.0f;
    float m_shakeStrength = 0.0f;
    float m_shakeZVelocity = 0.0f;

    float m_orbitStrafe = 0.0f;  ///< The debug orbit camera's input.
    float m_orbitForward = 0.0f;
    float m_orbitDragX = 0.0f;
    float m_orbitDragY = 0.0f;

    int32_t m_scriptedShakeRemainingMs = 0;
    int32_t m_scriptedShakeTotalMs = 0;
    float m_scriptedShakeAmplitude = 0.0f;
    float m_scriptedShakeOffset = 0.0f;  ///< Degrees.
    float m_scriptedShakeSpeed = 0.0f;

    CameraView m_transitionSource;
    int32_t m_transitionSourceMode = 0;
    int32_t m_transitionDurationMs = -1;
    int32_t m_transitionElapsedMs = -1;
    bool m_transitionActive = false;

    ombrel::core::vector3df m_accelerometerFilter;
    float m_roll = 0.0f;          ///< Radians.
    float m_currentFov = 0.0f;    ///< Radians; what the override eases from.
    float m_fovOverride = -1.0f;  ///< Radians; -1 = none.
    bool m_fovRestoring = false;
    bool m_lookBackActive = false;
    std::deque<float> m_yawRateSamples;

    ValueAnimator<ombrel::core::vector3df> m_introPosition;  ///< Offsets the camera.
    ValueAnimator<ombrel::core::vector3df> m_introTarget;    ///< Offsets the target.
    ValueAnimator<ombrel::core::vector3df> m_introRotation;  ///< Angles in degrees.
    bool m_lookBackAllowed = true;
    PreviewCameraData m_zonePlacement;
    bool m_zoneActive = false;
    ombrel::core::vector3df m_initialPosition;
    PreviewCameraController m_preview;
    boost::shared_ptr<CinematicCameraController> m_cinematic;
    bool m_active = true;
    ombrel::core::vector3df m_homePosition;
    ombrel::core::vector3df m_homeTarget;
    float m_homeFov = kDefaultFovDegrees * ombrel::core::kDegreesToRadians;  ///< Radians.
    int m_lastDtMs = 0;  ///< The step of the last race or replay update.
    CameraTransition m_placement;
};

/// Degrees by which the free camera tilts its view; 0 keeps it level.
inline float g_cameraTilt = 0.0f;

/// Euler angles in degrees, each in [0, 360), of the rotation part of a matrix.
void RotationToEulerDegrees(ombrel::core::vector3df& out, const ombrel::core::matrix4f& matrix);

/// The vertical field of view, in radians, that shows a screen narrower than the 1136 x 640 that the menus' scenes
/// are framed for as much of the scene's width as that shape shows, so that the menus' panels on both sides leave
/// the car clear. A wider screen, or an aspect of 0, keeps `fovRadians`. `aspect` is width over height.
float WidenForNarrowScreen(float fovRadians, float aspect);
