/*
 * Loads the menu's cars, hands them over to the scene, drives them in and out of the showroom and
 * steps the menu each frame. A request starts a loading task whose result StoreLoadedCar leaves
 * under a mutex; the next frame's TakeLoadedCar collects it, places it and ends the task. The task
 * pointer doubles as the busy flag, so a request made during a load is dropped, not queued. The
 * flags set by the show methods are read only when the car arrives and decide whether it becomes
 * the showroom car or the second car.
 */
#include "Scenes/MenuScene.h"

#include "App/Core/Angles.h"
#include "Data/CarManager.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/MenuCarController.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Particles/EffectComponentList.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/eMenus.h"
#include "dravo/task/Task.h"
#include "dravo/task/TaskManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

#include <cmath>
#include <string_view>

using ombrel::core::vector3df;

namespace
{

/// The car id whose dealer lights stay on in the garage.
constexpr int kCarKeepingDealerLights = 9015;
/// The garage presentation settles a car with this many steps of `kSettleStepMs`.
constexpr int kSettleSteps = 10;
constexpr int kSettleStepMs = 100;
/// The menu car's material level while the garage presentation shows it up close.
constexpr uint8_t kShowroomMaterialLevel = 11;
/// `RaceCar::SetEnvironmentMap` kinds.
constexpr int kMenuReflection = 0;
constexpr int kMenuReflectionOutside = 1;
constexpr int kShowroomReflection = 2;
/// How much of the way to its target angles the orbit camera goes each frame.
constexpr float kOrbitBlend = 0.05f;
constexpr float kMainMenuOrbitBlend = 0.03f;
/// The orbit catches up faster while a car comes or goes.
constexpr float kCarChangeBlendFactor = 1.5f;

int CurrentStateId()
{
    return SceneServices::Get().GetCurrentStateId();
}

PlayerProfile& CurrentProfile()
{
    return ProfileSaveManager::GetInstance().GetProfile(-1);
}

// Null when the car has no controller or one of another kind, so each caller tests it before
// giving a drive order.
MenuCarController* MenuController(RaceCar& car)
{
    return dynamic_cast<MenuCarController*>(car.GetController());
}

/// Where a node stands, as the cameras and cars see it.
vector3df NodePosition(const ombrel::scene::ISceneNode& node)
{
    return GetCameraNodePosition(node);
}

}  // namespace

// Wraps an index into the list. With 10 cars, 12 becomes 2 and -1 becomes 9; C++ keeps the sign in
// `%`, hence the added count. Without cars it gives -1, which RequestCarLoad turns away.
int MenuScene::NormaliseCarIndex(int carIndex)
{
    const int count = CarManager::GetInstance().GetCarCount();
    if (count <= 0)
        return -1;
    carIndex %= count;
    return carIndex < 0 ? carIndex + count : carIndex;
}

// Building cars

void MenuScene::RequestCarLoad(int carIndex, bool now, int lodLevel, bool racemod)
{
    // A refused request gives no sign; a caller that needs to know looks at m_carLoadingTask
    // afterwards, as SetSecondShowroomCar does.
    if (m_carLoadingTask || carIndex < 0 || carIndex >= CarManager::GetInstance().GetCarCount())
        return;
    m_carRequest = CarLoadingThread::Create(carIndex, *this, lodLevel, racemod);
    if (now)
    {
        // Built on the calling thread and collected before returning, with no task involved.
        m_carRequest.BuildCar();
        TakeLoadedCar();
        return;
    }
    m_carLoadingTask = std::make_unique<dravo::Task>(false, m_carRequest);
    // The queue gets a bare pointer while m_carLoadingTask stays the owner, so the task may be
    // deleted only after the wait in EndCarHandOver.
    dravo::TaskDefaultBehavior<dravo::CPU_TASK>::Push(m_carLoadingTask.get());
}

void MenuScene::StoreLoadedCar(std::shared_ptr<RaceCar> car)
{
    std::lock_guard lock(m_loadedCarMutex);
    m_loadedCar = std::move(car);
}

// Collects a finished car, if there is one, and ends its load. The lock is held throughout,
// including the wait for the task, so the build must not take this mutex again once it has stored
// its car: the two would wait for each other.
void MenuScene::TakeLoadedCar()
{
    std::lock_guard lock(m_loadedCarMutex);
    if (!m_loadedCar)
    {
        // A build that finished without a car (a damaged model) ends the load all the same.
        if (m_carLoadingTask && m_carLoadingTask->IsDone())
            EndCarHandOver();
        return;
    }
    const std::shared_ptr<RaceCar> car = m_loadedCar;
    if (PlaceTakenCar(car))
        FinishTakenCar(*car);
    EndCarHandOver();
}

// Decides what the loaded car is for and puts it in its place. False means that nobody wants it
// any more, either because the second-car mode has ended or because no bracket slot asks for its
// id; the caller then skips the finishing steps.
bool MenuScene::PlaceTakenCar(const std::shared_ptr<RaceCar>& car)
{
    if (m_loadForSecondCar && !IsSecondShowroomMode())
        return false;
    car->ResetForStart(-1);

    const bool lottery = SceneServices::Get().GetCurrentStateName() == "GS_Lottery";
    if (!m_loadForSecondCar && !lottery)
    {
        // The player may have chosen another car during the load, so the car takes the showroom
        // only if it is the profile's current one or was asked for by a dealer method.
        if (car->GetCarId() == CurrentProfile().GetCurrentCarId() || m_showLoadedCar)
        {
            // A car that is still driving away keeps this place; the showroom car replaced
            // meanwhile then gets no drive-out of its own.
            if (!m_leavingCar)
                m_leavingCar = m_showroomCar;
            m_showroomCar = car;
            m_showLoadedCar = 0;
        }
        if (m_showroomActive)
        {
            car->SetMaterialLevel(kShowroomMaterialLevel);
            car->BuildMaterials();
            car->SetEnvironmentMap(kMenuReflection);
        }
        if (m_bracketViewActive)
        {
            car->ResetForStart(-1);
            if (!PlaceCarInBracketSlot(car))
                return false;
        }
    }
    else
    {
        // Reached for a second car and also in the lottery, where the only car shown is kept as
        // the second one. Just the former gets its headlights switched on.
        m_secondCar = car;
        if (m_loadForSecondCar)
            car->SetRacerFlag(RacerFlag::Headlights, true);
        SetupSecondCarMirror();
        car->SetEnvironmentMap(kShowroomReflection);
    }

    car->FinishLoadOnMainThread();

    // In the bracket view the slot has already placed the car, and a second placement would pull
    // it out of the line-up.
    if (!m_bracketViewActive)
    {
        if (m_loadForSecondCar)
        {
            if (m_carStoreNode)
                car->PlaceAtNode(*m_carStoreNode);
        }
        else if (m_showroomActive)
        {
            if (m_carStartNode)
                car->PlaceAtNode(*m_carStartNode);
            if (m_carStopNode)
            {
                const vector3df target = NodePosition(*m_carStopNode);
                const vector3df& from = car->GetPosition();
                float dx = target.X - from.X;
                float dz = target.Z - from.Z;
                // Start and stop at the same point would divide by zero; the offsets then stay 0
                // and the yaw comes out as 0.
                if (const float length = std::hypot(dx, dz); length != 0.0f)
                {
                    dx /= length;
                    dz /= length;
                }
                // Yaw is measured from the Z axis, so X is the first argument. An offset of 3 in X
                // and 4 in Z is scaled to 0.6 and 0.8 and gives about 0.644 radians.
                car->SetRotation({0.0f, std::atan2(dx, dz), 0.0f}, false);
            }
        }
        else if (ombrel::scene::ISceneNode* place = lottery ? m_carStoreNode : m_carStopNode)
            car->PlaceAtNode(*place);
    }

    if (!m_loadForSecondCar)
        car->SnapToNavLines();
    if (m_showroomActive)
    {
        car->ResetDamageVisual();
        car->SnapToNavLines();
        if (m_showroomCar)
            m_showroomCar->StopWheelSpin();
        car->SetControlType(eControlType::Controller);
        if (MenuCarController* controller = MenuController(*car); controller && m_carStopNode)
            controller->DriveTo(MenuCarController::Mode::DriveIn, NodePosition(*m_carStopNode), kShowroomDriveSpeed);
    }
    return true;
}

// Work that is worth doing only for a car that was really placed. The state at this moment decides
// about sound and nameplate, not the state in which the load was requested.
void MenuScene::FinishTakenCar(RaceCar& car)
{
    car.SetDriverVisible(false);
    car.SyncSceneNode(0);
    car.UpdateVisuals(0);
    const SceneEnvironment& environment = SceneEnvironment::GetInstance();
    car.SetupMaterials(environment.GetWeatherReflectionFactor(), environment.GetWeatherDiffuseFactor(),
                       environment.GetWeatherSpecularFactor());

    const std::string_view state = SceneServices::Get().GetCurrentStateName();
    if (state == "GS_Garage")
        car.SetSoundEnabled(true);
    else if ((state == "GS_MenuMain" && CurrentStateId() == static_cast<int>(eMenus::MainMenu101)) ||
             (state == "GS_MenuMultiplayer" && CurrentStateId() == static_cast<int>(eMenus::Multiplayer605)))
    {
        car.AttachNameplate(true);
        car.SetNameplateVisible(true);
    }
}

// Closes a load whether its car was used, turned away or never built. Until it has run, new
// requests are dropped.
void MenuScene::EndCarHandOver()
{
    m_loadedCar.reset();
    m_loadForSecondCar = 0;
    // The car comes over while the task still runs: it releases its waiters afterwards, so it is deleted only once
    // it has done so.
    if (m_carLoadingTask)
        m_carLoadingTask->Wait();
    m_carLoadingTask.reset();
}

// Showing cars

void MenuScene::DriveShowroomCarOut()
{
    if (!m_showroomCar || !m_showroomActive)
        return;
    if (MenuCarController* controller = MenuController(*m_showroomCar); controller && m_carEndNode)
        controller->DriveTo(MenuCarController::Mode::DriveAway, NodePosition(*m_carEndNode), kShowroomDriveSpeed);
}

void MenuScene::ShowCarFromList(int carIndex)
{
    // Changed even when a load is already running, so it also decides what happens to the car that
    // is on its way: that one is then shown only if it is the profile's current car.
    m_showLoadedCar = 0;
    if (!m_carLoadingTask)
    {
        carIndex = NormaliseCarIndex(carIndex);
        DriveShowroomCarOut();
        RequestCarLoad(carIndex, false, CarLoadingThread::kGameView, false);
    }
    m_driverPurgePending = 1;
}

// Like ShowCarFromList, but the car is shown whether or not the profile has it as its current one,
// as a car on offer need not be.
void MenuScene::ShowDealerCar(int carIndex, bool racemod)
{
    m_showLoadedCar = 1;
    if (!m_carLoadingTask)
    {
        carIndex = NormaliseCarIndex(carIndex);
        DriveShowroomCarOut();
        RequestCarLoad(carIndex, false, CarLoadingThread::kGameView, racemod);
    }
    m_driverPurgePending = 1;
}

void MenuScene::ShowDealerCarNow(int carIndex, bool racemod)
{
    m_showLoadedCar = 1;
    if (!m_carLoadingTask)
    {
        carIndex = NormaliseCarIndex(carIndex);
        DriveShowroomCarOut();
        // The new car is collected inside this call, so the old one has become the leaving car by
        // the time it returns, provided no other car was leaving.
        RequestCarLoad(carIndex, true, CarLoadingThread::kGameView, racemod);
    }
    m_driverPurgePending = 1;
}

// Replaces the second car; an index of -1 only removes it. The result is true on every path, so it
// does not tell whether a load was started.
bool MenuScene::SetSecondShowroomCar(int carIndex, bool racemod)
{
    if (m_secondCar && m_secondCar->GetCarIndex() == carIndex)
        return true;
    m_showLoadedCar = 0;
    m_secondCar.reset();
    if (m_secondCarMirror)
        m_secondCarMirror->remove();
    if (m_showroomCar)
    {
        m_showroomCar->SetMaterialLevel(kShowroomMaterialLevel);
        m_showroomCar->BuildMaterials();
    }
    if (carIndex != -1 && !m_carLoadingTask)
    {
        carIndex = NormaliseCarIndex(carIndex);
        m_loadForSecondCar = 1;
        DriveShowroomCarOut();
        RequestCarLoad(carIndex, false, CarLoadingThread::kGameView, racemod);
        // The request can be refused, for instance when the list is empty. The flag would then
        // stay set and make the next ordinary car arrive as the second one.
        if (!m_carLoadingTask)
            m_loadForSecondCar = 0;
    }
    m_driverPurgePending = 1;
    return true;
}

// Tries the cheap ways first: keep the car, then share one from a bracket slot, then load. The
// bracket view starts no load here because SyncBracketSlots does its own.
void MenuScene::SyncShowroomWithProfile()
{
    const int id = CurrentProfile().GetCurrentCarId();
    if (m_showroomCar && m_showroomCar->GetCarId() == id)
        return;
    for (const BracketSlot& slot : m_bracketSlots)
        if (slot.car && slot.car->GetCarId() == id)
        {
            m_showroomCar = slot.car;
            return;
        }
    if (!m_bracketViewActive)
        LoadProfileCar();
}

void MenuScene::ClearSecondShowroomCar()
{
    m_secondCar.reset();
}

ombrel::scene::ISceneNode* MenuScene::GetCarPlacementNode(bool second) const
{
    return second ? m_carStoreNode : m_carStopNode;
}

// The garage presentation

void MenuScene::StepShowroomCar(RaceCar& car, int dtMs)
{
    SyncSecondCarMirror();
    car.UpdateController(dtMs);
    car.UpdateShowroom(dtMs);
    car.SyncSceneNode(dtMs);
    car.UpdateVisuals(dtMs);
}

// Starts the presentation with the car at rest on its stop node and the orbit taken from the
// camera's present place. The camera is saved first, since the last line moves it and
// ResetShowroomCars needs the old matrix.
void MenuScene::ShowShowroomCar(uint8_t value)
{
    SaveCameraTransform();
    m_showroomActive = value;
    if (m_showroomCar)
    {
        RaceCar& car = *m_showroomCar;
        car.StopWheelSpin();
        if (car.GetCarId() != kCarKeepingDealerLights)
            car.SetRacerFlag(RacerFlag::Headlights, false);
        if (m_carStopNode)
            car.PlaceAtNode(*m_carStopNode);
        car.ResetPhysics();
        // Given before the settling steps below, which would otherwise carry on with an earlier
        // drive order.
        if (MenuCarController* controller = MenuController(car))
            controller->DriveTo(MenuCarController::Mode::Idle, std::nullopt, 0.0f);
        car.SnapToNavLines();
        car.SetEnvironmentMap(kMenuReflection);
        for (int i = 0; i < kSettleSteps; ++i)
            StepShowroomCar(car, kSettleStepMs);
    }
    m_orbitYaw = m_orbitPitch = 0.0f;
    SyncOrbitFromCamera(true);
    m_orbitZoomTarget = m_orbitZoom = 1.0f;
    UpdateOrbitCamera(1.0f);
}

// Undoes ShowShowroomCar: the camera gets its saved turn back with no easing left over, a leaving
// car is dropped in mid-drive, and the showroom car rests at the stop node. The camera part is
// done even without a car.
void MenuScene::ResetShowroomCars()
{
    ApplyCameraOrbit();
    m_orbitYawTarget = m_orbitYaw;
    m_orbitPitchTarget = m_orbitPitch;
    m_showroomActive = 0;
    m_leavingCar.reset();
    if (!m_showroomCar)
        return;
    RaceCar& car = *m_showroomCar;
    if (m_carStopNode)
        car.PlaceAtNode(*m_carStopNode);
    car.ResetPhysics();
    if (MenuCarController* controller = MenuController(car))
        controller->DriveTo(MenuCarController::Mode::Idle, std::nullopt, 0.0f);
    car.SetEnvironmentMap(kMenuReflectionOutside);
    car.StopWheelSpin();
}

// Per frame

void MenuScene::Update(int dtMs)
{
    if (m_secondCar)
        m_secondCar->UpdatePartsVisibility();
    OnlinePurchaseRequestManager::GetInstance().Update(dtMs);
    BaseScene* shown = GetCurrentSubScene();
    if (m_paused || !m_camera || !shown)
        return;
    // The camera's own animation comes first and the orbit last, in UpdateScene. The world
    // transforms are refreshed in between because the orbit reads world positions.
    m_camera->Update(dtMs);
    AimCameraAtTarget();
    if (ombrel::scene::ISceneNode* root = shown->GetSceneRoot())
        root->updateWorldTransform(true);
    shown->UpdateGameObjects(dtMs);
    TriggerManager::GetInstance().Update();
    EffectComponentList::GetInstance().Update(static_cast<float>(dtMs));
    UpdateScene(dtMs);
    if (m_camera->GetCameraSceneNode() && m_lensEffectsNode)
        m_lensEffectsNode->setVisible(true);
}

// Cars come before the camera, so a car taken over in this frame already counts when the blend is
// chosen, and the bracket slots can ask for their next car without losing a frame.
void MenuScene::UpdateScene(int dtMs)
{
    UpdateShowroomCars(dtMs);

    const bool menuMain = SceneServices::Get().GetCurrentStateName() == "GS_MenuMain";
    const bool upgradesShown = m_showroomActive && CurrentStateId() == static_cast<int>(eMenus::Garage203);
    const bool garageOrbit = m_showroomActive && !upgradesShown;
    if (garageOrbit || (menuMain && m_camera && !m_camera->HasPresetAnimation()))
    {
        float blend = kOrbitBlend;
        if (m_carLoadingTask || m_leavingCar)
        {
            // While cars change, the goal is read anew from the camera each frame, which overrides
            // the player's turning and zoom. The blend rises from 0.05 to 0.075, though the main
            // menu sets its own 0.03 afterwards.
            SyncOrbitFromCamera(false);
            blend *= kCarChangeBlendFactor;
        }
        if (menuMain)
            blend = kMainMenuOrbitBlend;
        UpdateOrbitCamera(blend);
    }
    // Has to follow the orbit, which aims straight at the car and would wipe out the shift. It
    // runs with the upgrades closed as well, to ease the shift back.
    UpdateViewShift(upgradesShown);
    if (m_dofState == 1)
        UpdateMenuDof();
    SceneEnvironment::GetInstance();
    if (m_bracketViewActive)
        SyncBracketSlots();
}

void MenuScene::UpdateShowroomCars(int dtMs)
{
    TakeLoadedCar();
    // The show methods only set this flag, and the driver's resources are released here, once per
    // frame at most however many requests came in.
    if (m_driverPurgePending)
    {
        if (GameSceneManager* scenes = GameSceneManager::GetInstance(); scenes && scenes->getVideoDriver())
            scenes->getVideoDriver()->releaseResources();
        m_driverPurgePending = 0;
    }
    (void)dtMs;  // The menu's physics world has no bodies of its own: the cars step themselves below.
    SyncSecondCarMirror();
    if (m_showroomActive)
    {
        // The list holds copies, which keep both cars alive through a step that drops the leaving one.
        for (const std::shared_ptr<RaceCar>& car : {m_leavingCar, m_showroomCar})
            if (car)
                StepShowroomCar(*car, kShowroomStepMs);
    }
    // A car without a menu controller could never report its arrival, so it is let go at once
    // instead of staying for good.
    if (m_leavingCar)
        if (MenuCarController* controller = MenuController(*m_leavingCar);
            !controller || controller->HasReachedTarget())
            m_leavingCar.reset();
    if (m_showroomCar)
    {
        m_showroomCar->SyncSceneNode(kShowroomStepMs);
        m_showroomCar->UpdateVisuals(kShowroomStepMs);
    }
    ResetShowroomLighting();
}
