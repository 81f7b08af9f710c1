/*
 * Keeps the menu camera on an orbit round its target node, slides the car off centre while
 * upgrades are shown, and runs the bracket line-up with its camera clips. Input mostly moves the
 * target angles and the target zoom; UpdateOrbitCamera eases the current values after them and
 * writes the camera node. SyncOrbitFromCamera goes the other way and reads the orbit from where
 * the node stands. SaveCameraTransform has to come before the orbit moves the node, because
 * ApplyCameraOrbit restores that saved matrix. The bracket part shares one slot array and one
 * index: the index picks the clip, and SyncBracketSlots fills the slots one car load at a time.
 */
#include "Scenes/MenuScene.h"

#include "App/Core/Angles.h"
#include "Data/CarManager.h"
#include "Menus/MenuManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Render/Animation/AnimationEvents.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Scenes/SceneServices.h"
#include "States/eMenus.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CTrackingCameraSceneNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

using ombrel::core::kPi;
using ombrel::core::kTwoPi;
using ombrel::core::vector3df;

/// The range and speed of the orbit angles in one kind of menu. Radians.
struct MenuScene::OrbitLimits
{
    float yawMin = 0.0f;
    float yawMax = 0.0f;
    float pitchMin = 0.0f;
    float pitchMax = 0.0f;
    float yawSpeed = 1.0f;
    float pitchSpeed = 1.0f;
};

namespace
{

/// Below this the eased angles count as arrived, and are brought back into one turn.
constexpr float kSettledAngle = 1e-5f;
// Share of the remaining way the zoom covers per call: from 1.0 towards 0.65 it goes to 0.93, then
// 0.874.
constexpr double kZoomEasing = 0.2;
// Zoom is a factor on the camera's distance, so each minimum is the nearest view and 1 is the
// distance the node has without zoom.
constexpr float kGarageZoomMin = 0.65f;
constexpr float kLotteryZoomMin = 0.45f;
constexpr float kDealerZoomMin = 0.6f;
constexpr float kZoomMax = 1.0f;
/// Of each frame's way to the view shift's goal; below the settled shift it arrives.
constexpr float kViewShiftEasing = 0.2f;
constexpr float kSettledViewShift = 1e-4f;
/// The menus' stage, in its pixels.
constexpr float kStageWidth = 1024.0f;
constexpr float kStageHeight = 768.0f;
/// Where a car goes while the bracket line-up hides it.
constexpr vector3df kOutOfView{0.0f, -10000.0f, 0.0f};

// A yaw of 10000 radians is about 1591 turns, so in practice the car can be circled freely and
// only the pitch is held.
constexpr MenuScene::OrbitLimits kMainMenuOrbit{-10000.0f, 10000.0f, 0.01f, 1.64f, 1.0f, 1.0f};
constexpr MenuScene::OrbitLimits kGarageOrbit{-10000.0f, 10000.0f, 1.3f, 1.61f, 1.0f, 1.0f};

std::string BracketClipName(int from, int to)
{
    // The longest int prints as 11 characters, so the name needs at most 3 + 11 + 5 + 11
    // characters and a terminator, 31 in all.
    char name[32];
    std::snprintf(name, sizeof name, "car%dtocar%d", from, to);
    return name;
}

MenuScene::MenuHooks g_noMenuHooks;
// Not owned, and never null: SetMenuHooks swaps null for the default object, so the calls below
// need no check. Hooks that are set must outlive their use here.
MenuScene::MenuHooks* g_menuHooks = &g_noMenuHooks;

}  // namespace

void MenuScene::SetMenuHooks(MenuHooks* hooks)
{
    g_menuHooks = hooks ? hooks : &g_noMenuHooks;
}

// Needs both a camera node and its target node. On failure `target` is left as it was, but `node`
// may still have been written, so callers must go by the return value.
bool MenuScene::GetOrbitCamera(ombrel::scene::CCameraSceneNode*& node, vector3df& target) const
{
    node = m_camera ? m_camera->GetCameraSceneNode().get() : nullptr;
    ombrel::scene::ISceneNode* targetNode = node ? node->getTargetNode().get() : nullptr;
    if (!targetNode)
        return false;
    target = GetCameraNodePosition(*targetNode);
    return true;
}

// Copies the target node's present position into the camera's aim, so that the view follows a
// target that moves. Only a tracking camera with tracking switched on is touched; the cast gives
// null for other kinds and for a missing camera.
void MenuScene::AimCameraAtTarget()
{
    auto* tracking = dynamic_cast<ombrel::scene::CTrackingCameraSceneNode*>(
        m_camera ? m_camera->GetCameraSceneNode().get() : nullptr);
    if (tracking && tracking->isTrackingEnabled() && tracking->getTargetNode())
        tracking->setTarget(GetCameraNodePosition(*tracking->getTargetNode()));
}

// Makes the place where the camera node now stands the goal of the orbit. Without `snap` the
// current angles and zoom stay behind and ease there over the next UpdateOrbitCamera calls; with
// it they arrive at once.
void MenuScene::SyncOrbitFromCamera(bool snap)
{
    ombrel::scene::CCameraSceneNode* node = nullptr;
    vector3df target;
    if (!GetOrbitCamera(node, target))
        return;
    const Spherical angles = VectorToSpherical(node->getWorldPosition() - target);
    m_orbitYawTarget = angles.yaw;
    m_orbitPitchTarget = angles.pitch;
    // Whole turns gathered by free rotation are dropped first, so that the comparison below deals
    // with less than one turn. For example, a yaw of 3.0 with a target of -3.0 is 6.0 apart,
    // becomes -3.283, and then has only 0.283 to go.
    m_orbitYaw = std::fmod(m_orbitYaw, kTwoPi);
    m_orbitPitch = std::fmod(m_orbitPitch, kTwoPi);
    // Ease the short way round.
    if (m_orbitYaw - m_orbitYawTarget > kPi)
        m_orbitYaw -= kTwoPi;
    else if (m_orbitYawTarget - m_orbitYaw > kPi)
        m_orbitYaw += kTwoPi;
    m_orbitZoomTarget = 1.0f;
    if (snap)
    {
        m_orbitYaw = m_orbitYawTarget;
        m_orbitPitch = m_orbitPitchTarget;
        m_orbitZoom = 1.0f;
    }
}

// Moves the camera node to the current angles and zoom, then eases the angles by `blend` of what
// is left: 0 holds them, 1 reaches the target. The position is worked out before the easing, so a
// new angle shows on the next call.
void MenuScene::UpdateOrbitCamera(float blend)
{
    ombrel::scene::CCameraSceneNode* node = nullptr;
    vector3df target;
    if (m_viewMode == 0 || !GetOrbitCamera(node, target))
        return;
    // Measured from where the node stands on entry, and then multiplied by the zoom. The node has
    // to be put back to its own distance between calls, or a zoom of 0.65 would multiply up to
    // 0.4225 on the second call.
    const float distance = (target - node->getWorldPosition()).getLength();

    const std::string_view state = SceneServices::Get().GetCurrentStateName();
    // In these two states the current angles go unclamped; elsewhere the limits apply to the
    // current angles here, not to the targets.
    if (state != "GS_CarDealer" && state != "GS_Lottery")
    {
        const OrbitLimits& limits = state == "GS_MenuMain" ? kMainMenuOrbit : kGarageOrbit;
        m_orbitYaw = std::clamp(m_orbitYaw, limits.yawMin, limits.yawMax);
        m_orbitPitch = std::clamp(m_orbitPitch, limits.pitchMin, limits.pitchMax);
    }
    m_orbitZoom = static_cast<float>(m_orbitZoom + (m_orbitZoomTarget - m_orbitZoom) * kZoomEasing);
    const vector3df position = target + SphericalToVector({distance * m_orbitZoom, m_orbitYaw, m_orbitPitch});

    m_orbitYaw += blend * (m_orbitYawTarget - m_orbitYaw);
    m_orbitPitch += blend * (m_orbitPitchTarget - m_orbitPitch);
    if (std::fabs(m_orbitYaw - m_orbitYawTarget) < kSettledAngle &&
        std::fabs(m_orbitPitch - m_orbitPitchTarget) < kSettledAngle)
    {
        // Both angles have to settle before either is wrapped, and target and current are set to
        // the same value, so the wrap starts no new easing. A yaw of 7.0 becomes about 0.717,
        // which is the same direction.
        m_orbitYaw = m_orbitYawTarget = std::fmod(m_orbitYaw, kTwoPi);
        m_orbitPitch = m_orbitPitchTarget = std::fmod(m_orbitPitch, kTwoPi);
    }

    // The camera hangs under a holder node: the place is a world position, so it is set in the world.
    node->setTarget(target);
    ombrel::core::matrix4f transform = node->getWorldTransform();
    transform.setTranslation(position);
    node->setWorldTransform(transform);
}

// Turns an x on the menu stage into a screen position from -1 (left edge) to 1 (right edge), with
// the stage scaled to fit and centred. On 1920x1080 the scale is 1.40625 and the stage starts at
// pixel 240, so stage x 768 lands on pixel 1320 and gives 0.375. A screen without size gives 0,
// the centre.
float MenuScene::GetViewShiftForStageX(float stageX, int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return 0.0f;
    const float width = static_cast<float>(screenWidth);
    const float scale = std::min(width / kStageWidth, static_cast<float>(screenHeight) / kStageHeight);
    const float screenX = (width - kStageWidth * scale) / 2.0f + stageX * scale;
    return 2.0f * screenX / width - 1.0f;
}

// Eases the shift towards its goal and re-aims the camera without moving it. It has to go on being
// called after the upgrades close, since that is what brings the shift back to 0; once both are 0
// the aim is left alone.
void MenuScene::UpdateViewShift(bool upgradesShown)
{
    ombrel::scene::CCameraSceneNode* node = nullptr;
    vector3df car;
    const float goal = upgradesShown ? GetViewShiftForStageX(kUpgradesCarStageX, MenuManager::GetScreenWidth(),
                                                             MenuManager::GetScreenHeight())
                                     : 0.0f;
    if ((goal == 0.0f && m_viewShift == 0.0f) || !GetOrbitCamera(node, car))
        return;
    m_viewShift += (goal - m_viewShift) * kViewShiftEasing;
    // Easing alone would only get ever closer. Landing on the goal exactly lets the shift become a
    // true 0, which the early return tests for.
    if (std::fabs(goal - m_viewShift) < kSettledViewShift)
        m_viewShift = goal;

    // Turned so that the car lies off the view's axis by the angle whose tangent is the shift's share of the half
    // width: aimed at a point beside the car, square to the line of sight.
    const vector3df eye = node->getWorldPosition();
    const vector3df right = node->getUpVector().cross(eye - car).getNormalized();
    // The tangent of half the vertical view angle times the aspect ratio gives half the view's
    // width at distance 1. With a tangent of 1, an aspect of 1.5, a distance of 10 and a shift of
    // 0.375, the aim moves 5.625 to the side.
    const float halfWidthTangent = std::tan(node->getFOV() / 2.0f) * node->getAspectRatio();
    node->setTarget(car - right * ((car - eye).getLength() * halfWidthTangent * m_viewShift));
}

// The home angles are read from the camera only while they hold the not-captured marker. Later
// calls return to that first view, even if the camera has moved since.
void MenuScene::InitCameraOrbit()
{
    ombrel::scene::CCameraSceneNode* node = nullptr;
    vector3df target;
    if (m_orbitHomeYaw == kOrbitNotCaptured && GetOrbitCamera(node, target))
    {
        const Spherical home = VectorToSpherical(node->getWorldPosition() - target);
        m_orbitHomeYaw = home.yaw;
        m_orbitHomePitch = home.pitch;
    }
    m_orbitYaw = m_orbitYawTarget = m_orbitHomeYaw;
    m_orbitPitch = m_orbitPitchTarget = m_orbitHomePitch;
    m_orbitZoomTarget = m_orbitZoom = 1.0f;
}

// Puts the camera at the current angles at once, at full distance: both zooms are 1 and a blend of
// 0 keeps the angles from easing on.
void MenuScene::PlaceOrbitCamera()
{
    m_orbitZoomTarget = m_orbitZoom = 1.0f;
    UpdateOrbitCamera(0.0f);
}

void MenuScene::SaveCameraTransform()
{
    if (m_camera && m_camera->GetCameraSceneNode())
        m_savedCameraTransform = m_camera->GetCameraSceneNode()->getLocalTransform();
}

void MenuScene::ApplyCameraOrbit()
{
    ombrel::scene::CCameraSceneNode* node = m_camera ? m_camera->GetCameraSceneNode().get() : nullptr;
    if (!node)
        return;
    node->setTransformFromMatrix(m_savedCameraTransform);
    // The saved matrix gives the turn; the scene's camera animation gives the place.
    node->setPosition(vector3df());
}

// The targets are set to the current angles, so that no unfinished easing moves the camera after
// the saved turn is back.
void MenuScene::ResetCameraOrbit()
{
    ApplyCameraOrbit();
    m_orbitYawTarget = m_orbitYaw;
    m_orbitPitchTarget = m_orbitPitch;
}

void MenuScene::EnterLotteryCamera()
{
    // Saved before UpdateOrbitCamera writes the node; afterwards the matrix would already hold the
    // orbit's own transform.
    SaveCameraTransform();
    m_orbitYaw = m_orbitPitch = 0.0f;
    SyncOrbitFromCamera(true);
    m_orbitZoomTarget = m_orbitZoom = 1.0f;
    UpdateOrbitCamera(1.0f);
}

// Moves only the targets, so the camera follows by easing. The garage limits hold here in whatever
// state the menu is.
void MenuScene::RotateCameraOrbit(float dYaw, float dPitch)
{
    m_orbitYawTarget =
        std::clamp(m_orbitYawTarget + dYaw * kGarageOrbit.yawSpeed, kGarageOrbit.yawMin, kGarageOrbit.yawMax);
    m_orbitPitchTarget =
        std::clamp(m_orbitPitchTarget + dPitch * kGarageOrbit.pitchSpeed, kGarageOrbit.pitchMin, kGarageOrbit.pitchMax);
}

void MenuScene::StepGarageZoom(int direction)
{
    if (direction == 0)
        return;
    // Zero has already been turned away, so below 1 means negative: it adds to the distance factor
    // and moves the camera out, while a positive direction brings it closer.
    m_orbitZoomTarget =
        std::clamp(m_orbitZoomTarget + (direction < 1 ? kZoomStep : -kZoomStep), kGarageZoomMin, kZoomMax);
}

void MenuScene::OnMouseWheel(float delta)
{
    const std::string_view state = SceneServices::Get().GetCurrentStateName();
    if (state == "GS_MenuMain")
        return;
    if (state == "GS_CarDealer")
    {
        g_menuHooks->SetDealerZoomStep(delta < 0.0f ? kZoomStep : -kZoomStep);
        return;
    }
    // The delta is cut to a whole number, so anything between -1 and 1 does nothing. Only the sign
    // counts after that: a delta of 3 moves the target one step closer, just as 1 does.
    const int steps = static_cast<int>(delta);
    if (steps == 0)
        return;
    const float nearest = state == "GS_Lottery" ? kLotteryZoomMin : kGarageZoomMin;
    m_orbitZoomTarget = std::clamp(m_orbitZoomTarget + (steps < 1 ? kZoomStep : -kZoomStep), nearest, kZoomMax);
}

// Sets target and current together, so the zoom jumps instead of easing. It starts from the
// target, so a step made during an easing is added to where that was heading.
void MenuScene::StepZoom(float delta)
{
    m_orbitZoomTarget = m_orbitZoom = std::clamp(m_orbitZoomTarget + delta, kDealerZoomMin, kZoomMax);
}

// Turns the placement node rather than the car, and the second car then takes over the node's yaw.
// A call for the second car does nothing while there is none.
void MenuScene::RotateShowroomCar(float angle, float /*unused*/, bool second)
{
    if ((second && !m_secondCar) || !m_carStoreNode)
        return;
    const float s = std::sin(angle / 2.0f);
    const float c = std::cos(angle / 2.0f);
    const ombrel::core::quaternion q = m_carStoreNode->getRotation();
    // This is the node's rotation multiplied by a turn of -angle about its own Y axis, written
    // out. From no rotation, an angle of pi/2 gives Y = -0.707 and W = 0.707. A unit quaternion
    // keeps its length, apart from rounding.
    m_carStoreNode->setRotation({c * q.X + s * q.Z, c * q.Y - s * q.W, c * q.Z - s * q.X, c * q.W + s * q.Y});
    m_carStoreNode->updateWorldTransform();
    if (m_secondCar)
    {
        m_secondCar->SetRotation(GetYawFromQuaternion(m_carStoreNode->getRotation()), false);
        m_secondCar->SyncSceneNode(0);
        m_secondCar->UpdateVisuals(0);
    }
}

vector3df MenuScene::GetPlacementRotation() const
{
    return m_carStoreNode ? m_carStoreNode->getRotation().toEuler() : vector3df();
}

// The bracket view

void MenuScene::PlayBracketClip(const char* name, float speed)
{
    ombrel::scene::ISceneNodeAnimator* root = m_camera ? m_camera->GetSceneRoot().get() : nullptr;
    // A scene without the named clip keeps its camera still; the caller's index has moved all the
    // same.
    if (root && root->findClip(name) >= 0)
        PlayNodeAnimation(root, name, false, speed);
}

void MenuScene::PlayBracketClip(int from, int to, float speed)
{
    PlayBracketClip(BracketClipName(from, to).c_str(), speed);
}

// Picks the slot to look at and tells the hooks the matching context. Coming from the main menu it
// starts at index 2 with context 1, or at index 1 with context 0 when there are fewer than two
// cars. Otherwise the kept index is used, one above the context except in the car select state.
void MenuScene::EnterBracketView()
{
    m_bracketViewActive = 1;
    int context = 0;
    if (SceneServices::Get().GetPreviousStateId() == static_cast<int>(eMenus::MainMenu102))
    {
        context = m_bracketSlotCount > 1 ? 1 : 0;
        m_bracketSlotIndex = context + 1;
    }
    else
        context = g_menuHooks->IsInBracketCarSelectState() ? m_bracketSlotIndex : m_bracketSlotIndex - 1;
    g_menuHooks->SetBracketCarContext(context, false);
    SnapBracketCamera(m_bracketSlotIndex);
}

void MenuScene::SnapBracketCamera(int index)
{
    // The cast turns a negative index into a huge number, so one test rejects both ends.
    if (static_cast<unsigned>(index) > kBracketSlotCount)
        return;
    if (index >= 1)
    {
        PlayBracketClip(index, index + 1, 0.0f);
        return;
    }
    // Slot 0 is reached through a clip that ends there, so the clip is started backwards and its
    // timeline is then stopped.
    PlayBracketClip("car1tocar0", -1.0f);
    if (ombrel::scene::ISceneNodeAnimator* root = m_camera ? m_camera->GetSceneRoot().get() : nullptr)
        if (const auto& timeline = root->getTimelineController())
            timeline->setSpeed(0.0f);
}

// Steps forward with wrap-around. With 4 cars, index 1 goes to 2 by car1tocar2 and index 3 goes to
// 0 by car3tocar0; leaving 0 plays car1tocar0 backwards. An index equal to the count still moves
// on, but without a clip.
void MenuScene::NextBracketCar()
{
    const int count = m_bracketSlotCount;
    if (count <= 0)
        return;
    const int b = m_bracketSlotIndex;
    m_bracketSlotIndex = (b + 1) % count;
    g_menuHooks->SetBracketCarContext(m_bracketSlotIndex, false);
    if (b == 0)
        PlayBracketClip("car1tocar0", -1.0f);
    else if (b < count)
        PlayBracketClip(b, (b + 1) % count, 1.0f);
}

// The mirror of NextBracketCar: it plays the clip that leads into the present slot, in reverse.
// With 4 cars, index 0 goes to 3 by car3tocar0 backwards. Slot 1 is the exception, as car1tocar0
// already runs the right way.
void MenuScene::PreviousBracketCar()
{
    const int count = m_bracketSlotCount;
    if (count <= 0)
        return;
    const int a = m_bracketSlotIndex;
    m_bracketSlotIndex = (count + a - 1) % count;
    g_menuHooks->SetBracketCarContext(m_bracketSlotIndex, false);
    if (a == 1)
        PlayBracketClip("car1tocar0", 1.0f);
    else if (a < count)
        PlayBracketClip((a + count - 1) % count, a, -1.0f);
}

// Direction 1 steps down and any other value steps up. Unlike the two methods above it neither
// wraps nor informs the hooks.
void MenuScene::StepBracketCarSelect(int direction)
{
    const int g = m_bracketSlotIndex;
    if (direction == 1)
    {
        if (g < 1)
            return;
        if (g == 1)
            PlayBracketClip("car1tocar0", 1.0f);
        else
            PlayBracketClip(g - 1, g, -1.0f);
        m_bracketSlotIndex = g - 1;
        return;
    }
    if (g > kBracketSlotCount)
        return;
    if (g == 0)
        PlayBracketClip("car1tocar0", -1.0f);
    else
        PlayBracketClip(g, g + 1, 1.0f);
    m_bracketSlotIndex = g + 1;
}

// Only records which cars are wanted and empties the slots; the cars arrive later through
// SyncBracketSlots. An id of -1 marks an empty place.
void MenuScene::SetBracketLineup(const std::vector<int>& carIds)
{
    for (BracketSlot& slot : m_bracketSlots)
    {
        slot.carId = -1;
        slot.car.reset();
    }
    // A line-up has one place per stop node; ids beyond them have nowhere to stand.
    const size_t taken = std::min(carIds.size(), m_bracketSlots.size());
    for (size_t i = 0; i < taken; ++i)
        m_bracketSlots[i].carId = carIds[i];
    m_bracketSlotCount = static_cast<int>(taken);
    if (m_showroomCar)
    {
        m_showroomCar->SetKeepHidden(true);
        m_showroomCar->SetPosition(kOutOfView);
        m_showroomCar->SyncSceneNode(0);
        m_showroomCar->UpdateVisuals(0);
    }
    m_bracketSlotIndex = taken < 2 ? 1 : 2;
    g_menuHooks->SetBracketCarContext(taken > 1 ? 1 : 0, true);
}

// Compares each slot with the car it should hold and asks for what differs. Only one load can run
// at a time, so it is called again every frame of the bracket view and gets one car further with
// each finished load.
void MenuScene::SyncBracketSlots()
{
    if (m_carLoadingTask)
        return;
    PlayerProfile& profile = ProfileSaveManager::GetInstance().GetProfile(-1);
    const auto wantsRacemod = [&profile](int carId) {
        const PlayerProfile::CarsData* data = profile.GetCarData(carId);
        return data && data->IsRacemodEnabled();
    };
    const auto load = [this](int carId, bool racemod) {
        m_loadForSecondCar = 0;
        DriveShowroomCarOut();
        RequestCarLoad(CarManager::GetInstance().GetCarIndex(carId), false, CarLoadingThread::kGameView, racemod);
    };
    for (BracketSlot& slot : m_bracketSlots)
    {
        const int id = slot.carId;
        const bool racemod = id != -1 && wantsRacemod(id);
        // A slot can hold a car of another id, the right car in the wrong paint, or the right car.
        // The first is let go at once; the second stays in view until its replacement is placed
        // over it.
        if (slot.car)
        {
            if (slot.car->GetCarId() != id)
            {
                if (slot.car == m_showroomCar)
                    m_showroomCar->SetKeepHidden(true);
                slot.car.reset();
                if (id != -1)
                {
                    load(id, racemod);
                    return;
                }
                continue;
            }
            if (slot.car->GetSetup().defaultPaint != racemod)
                load(id, racemod);
            continue;
        }
        if (id == -1)
            continue;
        // The showroom car is shared with the slot instead of being loaded a second time, provided
        // that id and paint both match.
        if (m_showroomCar && m_showroomCar->GetCarId() == id && m_showroomCar->GetSetup().defaultPaint == racemod)
        {
            slot.car = m_showroomCar;
            slot.car->SetKeepHidden(false);
            if (slot.node)
            {
                slot.node->updateWorldTransform();
                slot.car->PlaceAtNode(*slot.node);
            }
            continue;
        }
        load(id, racemod);
        return;
    }
}

// Gives a loaded car to the first slot that wants its id. False means the line-up changed during
// the load and no slot wants the car any more, or that there is no car.
bool MenuScene::PlaceCarInBracketSlot(const std::shared_ptr<RaceCar>& car)
{
    if (!car)
        return false;
    const auto slot = std::ranges::find(m_bracketSlots, car->GetCarId(), &BracketSlot::carId);
    if (slot == m_bracketSlots.end())
        return false;
    slot->car = car;
    car->SetKeepHidden(false);
    if (slot->node)
    {
        slot->node->updateWorldTransform();
        car->PlaceAtNode(*slot->node);
    }
    return true;
}

// Ends the bracket view: the slots let go of their cars and the showroom car, hidden by
// SetBracketLineup, goes back to its stop node. Clearing the flag also stops the slot updates made
// each frame.
void MenuScene::PlaceBracketCars()
{
    m_bracketViewActive = 0;
    for (BracketSlot& slot : m_bracketSlots)
    {
        slot.carId = -1;
        slot.car.reset();
    }
    if (m_showroomCar && m_carStopNode)
    {
        m_showroomCar->SetKeepHidden(false);
        m_showroomCar->PlaceAtNode(*m_carStopNode);
    }
}
