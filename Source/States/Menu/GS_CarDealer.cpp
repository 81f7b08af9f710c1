/*
 * Runs each frame of the dealer as a purchase sequence, as player input or as idling. A running
 * purchase sequence takes the whole update; otherwise the zoom and the clip countdown advance, the
 * camera is placed, and then touch or idle handling runs. Touch handling writes drags into a spin
 * state shared between visits, and the next idle frame turns them into lasting spin. Long idling
 * hands the camera to its clips, and the next input takes it back.
 */
#include "States/Menu/GS_CarDealer.h"

#include "App/Game.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/MenuManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Particles/ParticleMath.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/CameraClips.h"
#include "States/Menu/ShowroomView.h"
#include "ombrel/Timer.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>

using ombrel::core::kPi;
using ombrel::core::kTwoPi;
using ombrel::core::vector3df;

namespace
{

/// The turntable angle at which the car faces the camera. rad
constexpr float kFacingAngle = 4.4031854f;
constexpr float kTurnSpeed = 5.0f;  ///< rad/s

constexpr int kClipFadeInMs = 200;
constexpr int kClipFadeHoldMs = 400;
constexpr int kClipFadeOutMs = 400;
constexpr int kBuyFadeInMs = 400;
/// A flash as the bought car settles: the showroom stands ready behind it, so a held white would blank it.
constexpr int kBuyFadeHoldMs = 0;
constexpr int kBuyFadeOutMs = 800;

constexpr float kZoomEase = 0.1f;
constexpr float kPinchZoomStep = 0.05f;
constexpr float kCameraEase = 0.1f;
constexpr float kCameraTurnShare = 0.3f;
constexpr float kFieldOfView = 0.82030475f;  ///< rad, 47 degrees
/// How far the look point rises above the car as the camera closes in, per unit of zoom. World units
constexpr float kLookRise = 0.5f;

/// Pixels of finger movement for a radian of turn.
constexpr float kPixelsPerRadian = -80.0f;
constexpr int kMaxDragStep = 2;  ///< pixels a frame
// Share of the starting speed lost each frame: a flick of 2 pixels a frame loses 0.004 a frame and
// reaches the 0.4 floor after about 400 frames.
constexpr float kSpinDeceleration = 0.002f;
constexpr float kMinSpin = 0.4f;       ///< pixels a frame; a flick never slows below it
constexpr float kTapDistance = 70.0f;  ///< pixels; a shorter touch shows the interface again

constexpr float kBuyTurnDone = 0.002f;  ///< rad
constexpr float kBuyZoomTurn = 4.0f;    ///< rad left when the zoom begins
constexpr int kBuyZoomMs = 1000;
constexpr float kBuyZoomStep = -0.02f;
constexpr int kBuyWaitMs = 300;

// `kTurning` ends when the zoom time runs out, each settle phase lasts one update, and `kDone`
// does nothing more.
enum TurntablePhase : int32_t
{
    kTurning = 0,
    kSettle1 = 1,
    kSettle2 = 2,
    kSettle3 = 3,
    kWaiting = 4,
    kFinalising = 5,
    kDone = 6,
};

/// Shared by every visit during a run: a spin once given goes on from visit to visit.
struct SpinState
{
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float decelerationX = 0.0f;
    float decelerationY = 0.0f;
    int32_t dragX = 0;
    int32_t dragY = 0;
    bool showInterfaceOnRelease = false;
};
SpinState g_spin;

void ClearSpin()
{
    g_spin.velocityX = g_spin.velocityY = 0.0f;
    g_spin.dragX = g_spin.dragY = 0;
}

bool HasActiveTouch()
{
    return !g_game->getActiveTouches().empty();
}

vector3df Lerp(const vector3df& from, const vector3df& to, float share)
{
    return from + (to - from) * share;
}

/// The rotation matrix of a quaternion that need not have unit length, applied to a vector.
vector3df RotateByQuaternion(const ombrel::core::quaternion& q, const vector3df& v)
{
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    return {(1 - 2 * (y * y + z * z)) * v.X + 2 * (x * y - z * w) * v.Y + 2 * (x * z + y * w) * v.Z,
            2 * (x * y + z * w) * v.X + (1 - 2 * (x * x + z * z)) * v.Y + 2 * (y * z - x * w) * v.Z,
            2 * (x * z - y * w) * v.X + 2 * (y * z + x * w) * v.Y + (1 - 2 * (x * x + y * y)) * v.Z};
}

ombrel::scene::CCameraSceneNode* CameraNode()
{
    Camera* camera = showroom::GetCamera();
    return camera ? camera->GetCameraSceneNode().get() : nullptr;
}

}  // namespace

GS_CarDealer::GS_CarDealer() : m_turntable(std::make_unique<TurntableAnimation>()) {}

GS_CarDealer::~GS_CarDealer() = default;

GS_CarDealer* GS_CarDealer::GetCurrent()
{
    return g_game ? dynamic_cast<GS_CarDealer*>(g_game->GetCurrentState()) : nullptr;
}

// With an animator the attract loop is on from the start: the current clip's length sets the
// countdown, and clip 0 is left out of the deck.
void GS_CarDealer::OnPush()
{
    Reset();
    MenuScene::SetMenuHooks(&m_wheelHooks);
    MenuScene* scene = showroom::GetMenuScene();
    if (scene)
    {
        if (RaceCar* car = scene->GetShowroomCar(); car && car->GetRootNode())
            car->GetRootNode()->setVisible(false);
        scene->SaveCameraTransform();
    }

    CameraClips clips(showroom::GetCamera());
    if (clips.HasAnimator())
    {
        m_clipCount = clips.GetClipCount();
        if (const int current = clips.GetCurrentClip(); current >= 0)
            m_clipTimeLeft = static_cast<int32_t>(clips.GetClipDuration(current));
        m_clipFadeStarted = 0;
        ShuffleClipOrder(m_clipCount, 0);
        m_attractMode = 1;
        clips.EnableAllTracks();
    }
    else
    {
        m_clipCount = 0;
        m_clipTimeLeft = 0;
        m_attractMode = 0;
    }
    m_zoomTarget = m_zoom = 1.0f;
    m_pendingZoom = 0.0f;
}

void GS_CarDealer::ShuffleClipOrder(int count, int exclude)
{
    m_clipOrder = ShuffledClipDeck(count, exclude);
}

// `StartAttractCamera` calls this too, to begin the loop. A negative length means that no clip
// started, so the countdown and the flash flag stay untouched.
void GS_CarDealer::OnEvent(int /*event*/)
{
    const int lengthMs = CameraClips(showroom::GetCamera()).PlayNextFromDeck(m_clipOrder, m_clipCount);
    if (lengthMs < 0)
        return;
    m_clipTimeLeft = lengthMs;
    m_clipFadeStarted = 0;
}

void GS_CarDealer::OnExit(bool fullExit)
{
    // The hooks are a member of this state, so the scene has to let go of them before the state is
    // destroyed.
    MenuScene::SetMenuHooks(nullptr);
    BaseState::OnExit(fullExit);
    if (MenuScene* scene = showroom::GetMenuScene())
    {
        // A car bought here becomes the current one, which the next screens show.
        scene->SyncShowroomWithProfile();
        if (RaceCar* car = scene->GetShowroomCar(); car && car->GetRootNode())
            car->GetRootNode()->setVisible(true);
        scene->ClearSecondShowroomCar();
        scene->ApplyCameraOrbit();
    }
    // The sequence never clears this flag itself; left set, it would block every update of the
    // next visit.
    m_turntable->running = false;
}

void GS_CarDealer::OnTouch(int type, int x, int y, int pointer)
{
    BaseState::OnTouch(type, x, y, pointer);
    // With several fingers down, the release waits for the last one to lift.
    if (!HasActiveTouch())
        MenuCarSelect::SetRotatePressed(false);
}

void GS_CarDealer::StartShowroomRotation()
{
    StartTurntableAnimation(*m_turntable, m_spinPositive ? 0 : 1);
}

void GS_CarDealer::RestoreInterface()
{
    if (!m_attractMode)
        return;
    SetInterfaceVisible(false);
}

void GS_CarDealer::SetInterfaceVisible(bool shown)
{
    MenuCarSelect::SetCarDealerInterfaceVisible(shown);
    m_interfaceShown = shown ? 1 : 0;
}

void GS_CarDealer::Update(int dtMs)
{
    UpdateCommon(dtMs);
    if (m_turntable->running)
    {
        UpdateTurntable();
        return;
    }

    // Closes a tenth of the gap each frame, whatever the frame's length: from 1.0 towards 0.6 the
    // zoom goes to 0.96, then 0.924.
    m_zoom += (m_zoomTarget - m_zoom) * kZoomEase;
    m_clipTimeLeft -= dtMs;
    // The flash starts under 400 ms before the cut, is white after 200 ms and holds for 400 ms, so
    // the change of camera falls inside the white. The flag allows one flash per countdown.
    if (m_clipTimeLeft < kFadeLeadMs && !m_clipFadeStarted && m_clipCount >= 1)
    {
        m_clipFadeStarted = 1;
        if (!m_attractMode && m_interfaceShown)
            SetInterfaceVisible(false);
        g_game->StartScreenFade(kClipFadeInMs, kClipFadeHoldMs, kClipFadeOutMs, kWhiteFade);
    }
    UpdateDealerCamera();
    if (!m_touched)
        ClearSpin();

    // A wheel step counts as input with no finger down. Under an open pop-up the frame counts as
    // idle, and the step waits until the pop-up has closed.
    const bool input = (HasActiveTouch() || m_pendingZoom != 0.0f) && GetActivePopupsCount() == 0;
    if (input)
        UpdateTouch();
    else
        UpdateIdle(dtMs);
}

void GS_CarDealer::UpdateIdle(int dtMs)
{
    if (g_spin.showInterfaceOnRelease)
    {
        if (!m_interfaceShown)
            SetInterfaceVisible(true);
        g_spin.showInterfaceOnRelease = false;
    }
    m_idleTime += dtMs;
    // The idle time goes on growing, so the mode flag is what keeps this from starting again each
    // frame.
    if (!m_attractMode && m_idleTime >= kIdleBeforeAttractMs)
    {
        m_attractMode = 1;
        StartAttractCamera();
        ClearSpin();
    }
    // The step of the last touched frame becomes the speed: 2 gives velocity 2 and deceleration
    // 0.004, while 0 gives no spin.
    if (m_newDrag)
    {
        g_spin.velocityX = static_cast<float>(g_spin.dragX);
        g_spin.velocityY = static_cast<float>(g_spin.dragY);
        g_spin.decelerationX = g_spin.velocityX * kSpinDeceleration;
        g_spin.decelerationY = g_spin.velocityY * kSpinDeceleration;
        m_newDrag = 0;
    }
    if (std::fabs(g_spin.velocityX) >= kMinSpin || g_spin.velocityY != 0.0f)
        StepSpin();
    else
        m_newDrag = 0;
}

void GS_CarDealer::UpdateTouch()
{
    // Input that ends the attract loop starts from full distance and drops a waiting wheel step,
    // so it wakes the dealer without zooming. The clips are frozen before the camera's place is
    // saved.
    if (m_attractMode)
    {
        m_attractMode = 0;
        m_zoomTarget = m_zoom = 1.0f;
        m_pendingZoom = 0.0f;
        StopAttractCamera();
        SaveCameraPosition();
    }
    m_touched = 1;
    m_idleTime = 0;
    // The clip countdown now counts idle time, restarted together with `m_idleTime`: the flash
    // comes just after 4600 ms and the clips at 5000.
    m_clipTimeLeft = kIdleBeforeAttractMs;
    m_clipFadeStarted = 0;

    bool zoomChanged = false;
    // A positive pinch brings the camera closer; 1.0 to the limit of 0.6 takes eight frames. A
    // pinch goes before a wheel step, which then waits for a later frame.
    if (const int pinch = g_game->getTwoFingerState(); pinch != 0)
    {
        m_zoomTarget += pinch < 0 ? kPinchZoomStep : -kPinchZoomStep;
        zoomChanged = true;
    }
    else if (m_pendingZoom != 0.0f)
    {
        m_zoomTarget += m_pendingZoom;
        m_pendingZoom = 0.0f;
        zoomChanged = true;
    }
    if (zoomChanged)
        m_zoomTarget = std::clamp(m_zoomTarget, kMinZoom, kMaxZoom);

    // The idle path does not run on input frames, so the spin is stepped here to keep the car
    // turning while the wheel zooms.
    if ((zoomChanged && std::fabs(g_spin.velocityX) >= kMinSpin) || g_spin.velocityY != 0.0f)
        StepSpin();
    if (zoomChanged)
    {
        g_spin.showInterfaceOnRelease = false;
        if (m_interfaceShown)
            SetInterfaceVisible(false);
    }

    const auto& touches = g_game->getActiveTouches();
    if (touches.empty())
        return;
    const TouchInputManager::TouchPoint& touch = *touches.front();
    const TouchInputManager::Position delta = touch.getDelta();
    // However fast the finger moves, a frame counts 2 pixels at most: 30 pixels become 2, a turn
    // of -0.025 rad.
    g_spin.dragX = std::clamp(delta.x, -kMaxDragStep, kMaxDragStep);
    g_spin.dragY = std::clamp(delta.y, -kMaxDragStep, kMaxDragStep);
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->RotateShowroomCar(static_cast<float>(g_spin.dragX) / kPixelsPerRadian, static_cast<float>(g_spin.dragY),
                                 true);
    m_newDrag = 1;
    // A short touch may still be a tap, so the interface returns only once `UpdateIdle` finds the
    // finger lifted.
    if (touch.getDistance() < kTapDistance)
    {
        g_spin.showInterfaceOnRelease = true;
    }
    else
    {
        g_spin.showInterfaceOnRelease = false;
        if (m_interfaceShown)
            SetInterfaceVisible(false);
    }
}

void GS_CarDealer::StepSpin()
{
    // The deceleration has the sign of the speed, so subtracting it slows both directions. From
    // 0.402, losing 0.004 would pass the floor, so the speed becomes 0.4 with its sign kept.
    if (std::fabs(g_spin.velocityX) - std::fabs(g_spin.decelerationX) > kMinSpin)
        g_spin.velocityX -= g_spin.decelerationX;
    else
        g_spin.velocityX = std::copysign(kMinSpin, g_spin.velocityX);
    // The last step is cut to the speed that is left, so it lands on exactly 0, the value the
    // callers test for.
    if (std::fabs(g_spin.velocityY) < std::fabs(g_spin.decelerationY))
        g_spin.decelerationY = g_spin.velocityY;
    g_spin.velocityY -= g_spin.decelerationY;
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->RotateShowroomCar(g_spin.velocityX / kPixelsPerRadian, g_spin.velocityY, true);
    m_spinPositive = g_spin.velocityX > 0.0f ? 1 : 0;
}

// Place, target, up vector and field of view ease towards their goals from wherever the clips left
// them, so the camera does not jump when a touch takes over.
void GS_CarDealer::UpdateDealerCamera()
{
    if (m_attractMode || m_clipCount <= 0)
        return;
    ombrel::scene::CCameraSceneNode* camera = CameraNode();
    const MenuScene* scene = showroom::GetMenuScene();
    const ombrel::scene::ISceneNode* store = scene ? scene->GetCarStoreNode() : nullptr;
    if (!camera || !store)
        return;

    const vector3df car = store->getWorldPosition();
    // At zoom 0.6 the look point lies 0.2 above the car; at zoom 1 it is the car's own position.
    const vector3df look{car.X, car.Y + (1.0f - m_zoom) * kLookRise, car.Z};
    const vector3df offset = camera->getWorldPosition() - look;
    const float length = offset.getLength();
    const vector3df direction = offset.getNormalized();
    const vector3df reference = kReferenceOffset.getNormalized();
    // The reference offset is about 6.73 long: at zoom 1 a camera 10 away is brought to about 9.67
    // in one frame.
    const float distance = length + (m_zoom * kReferenceOffset.getLength() - length) * kCameraEase;

    ombrel::core::quaternion turn = RotationBetweenVectors(direction, reference);
    // The rotation terms are products of two components, so scaling a unit quaternion by 0.3 keeps
    // 0.09 of the turn: the direction becomes 91% of the old one plus 9% of the reference.
    turn.X *= kCameraTurnShare;
    turn.Y *= kCameraTurnShare;
    turn.Z *= kCameraTurnShare;
    turn.W *= kCameraTurnShare;
    // The camera hangs under the holder that its clips move: its place is a world position, so it is set in the world.
    ombrel::core::matrix4f transform = camera->getWorldTransform();
    transform.setTranslation(look + RotateByQuaternion(turn, direction) * distance);
    camera->setWorldTransform(transform);
    camera->setTarget(Lerp(camera->getTarget(), look, kCameraEase));
    camera->setUpVector(Lerp(camera->getUpVector(), vector3df(0.0f, 1.0f, 0.0f), kCameraEase));
    const float fieldOfView = WidenForNarrowScreen(kFieldOfView, camera->getAspectRatio());
    camera->setFOV(camera->getFOV() + (fieldOfView - camera->getFOV()) * kCameraEase);
}

void GS_CarDealer::StartAttractCamera()
{
    ombrel::scene::CCameraSceneNode* node = CameraNode();
    if (m_clipCount <= 0 || !node)
        return;
    // The dealer camera has moved the node in the meantime, so its place in the holder is put back
    // before the next clip plays.
    node->setPosition(m_savedCameraPosition);
    showroom::GetCamera()->SetActive(true);
    OnEvent(0);
}

void GS_CarDealer::StopAttractCamera()
{
    CameraClips clips(showroom::GetCamera());
    if (m_clipCount <= 0 || !clips.HasAnimator())
        return;
    clips.Freeze();
}

void GS_CarDealer::SaveCameraPosition()
{
    ombrel::scene::CCameraSceneNode* node = CameraNode();
    const MenuScene* scene = showroom::GetMenuScene();
    if (m_clipCount <= 0 || !node || !scene || !scene->GetCarStoreNode())
        return;
    m_savedCameraPosition = node->getPosition();
    showroom::GetCamera()->SetActive(false);
}

void GS_CarDealer::StartTurntableAnimation(TurntableAnimation& turntable, int direction)
{
    turntable.running = true;
    turntable.phase = kTurning;
    turntable.lastTime = ombrel::timer::getRealTime();

    const MenuScene* scene = showroom::GetMenuScene();
    float angle = scene ? scene->GetPlacementRotation().Y : 0.0f;
    // An angle of -1.0 becomes 5.283, which leaves a turn of 0.880. Direction 0 keeps it;
    // direction 1 goes the other way round, -5.403, so the speed is -5 with 5.403 rad remaining.
    if (angle < 0.0f)
        angle += kTwoPi;
    float turn = angle - kFacingAngle;
    if (turn > kPi)
        turn -= kTwoPi;
    if (turn < -kPi)
        turn += kTwoPi;
    if (turn >= 0.0f && direction == 1)
        turn -= kTwoPi;
    else if (turn < 0.0f && direction == 0)
        turn += kTwoPi;

    turntable.speed = turn < 0.0f ? -kTurnSpeed : kTurnSpeed;
    turntable.remaining = std::fabs(turn);
    turntable.timeLeft = kBuyZoomMs;
    turntable.waitTime = 0;
    turntable.fadeStarted = false;
}

// Nothing here rotates the car: `remaining` is a countdown that times the flash and the zoom. Time
// is taken from the engine's clock, not from the state's frame time.
void GS_CarDealer::UpdateTurntable()
{
    TurntableAnimation& turntable = *m_turntable;
    const uint64_t now = ombrel::timer::getRealTime();
    const int dtMs = static_cast<int>(now - turntable.lastTime);
    switch (turntable.phase)
    {
    case kTurning:
        turntable.remaining -= std::fabs(static_cast<float>(dtMs) / 1000.0f * turntable.speed);
        if (turntable.remaining <= kBuyTurnDone && !turntable.fadeStarted)
        {
            g_game->StartScreenFade(kBuyFadeInMs, kBuyFadeHoldMs, kBuyFadeOutMs, kWhiteFade);
            turntable.fadeStarted = true;
        }
        // The last 4 rad take 0.8 s and the zoom lasts 1 s, so after a longer turn the flash
        // starts about 0.2 s before the phase ends.
        if (turntable.remaining < kBuyZoomTurn)
        {
            turntable.timeLeft -= dtMs;
            if (MenuScene* scene = showroom::GetMenuScene())
                scene->StepZoom(kBuyZoomStep);
            if (turntable.timeLeft < 0)
                turntable.phase = kSettle1;
        }
        break;
    case kSettle1:
    case kSettle2:
    case kSettle3: ++turntable.phase; break;
    case kWaiting:
        turntable.waitTime += dtMs;
        if (turntable.waitTime > kBuyWaitMs)
            turntable.phase = kFinalising;
        break;
    case kFinalising:
        // The phase moves on right after the call, so the purchase is finished once per sequence.
        g_game->GetMenuManager().FinalizeBuyCar();
        turntable.phase = kDone;
        break;
    default: break;
    }
    turntable.lastTime = now;
}
