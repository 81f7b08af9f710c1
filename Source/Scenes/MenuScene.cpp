#include "Scenes/MenuScene.h"

#include "App/Core/Log.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/MenuSceneList.h"
#include "GameOptions/GameOptions.h"
#include "Online/CClanManager.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Replay/ReplayManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Particles/PooledEffect.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/StateTables.h"
#include "dravo/task/Task.h"
#include "dravo/task/TaskManager.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <boost/make_shared.hpp>

#include <string_view>

namespace
{

/// The post effects that the menus choose from.
constexpr int kMultipassDofEffect = PostEffects::k_effectDepthOfFieldMultipass;
constexpr int kDofEffect = PostEffects::k_effectDepthOfField;
constexpr int kColourGradingEffect = PostEffects::k_effectColorGrading;
/// The sub-scene of the car dealer and the lottery, which shows the car's mirror image on its floor.
constexpr int kDealerSubScene = 1;
/// How long the destructor sleeps between looks at a car still being built. ms
constexpr unsigned kCarWaitPollMs = 2;

/// The game's own file system, which holds the scene's archives.
ombrel::io::IFileSystem* GameFileSystem()
{
    ombrel::CDravoDevice* device = SceneServices::Get().GetDevice();
    return device ? device->getFileSystem() : nullptr;
}

}  // namespace

MenuScene::MenuScene() : BaseScene(static_cast<int>(SceneKind::Menu))
{
    m_subScenes.resize(static_cast<size_t>(std::max(0, GetMenuSceneCount(GetMenuSceneList()))));
    g_sceneTemplateIndex = -1;
    m_driverPurgePending = 1;
    // The menus discard any race that was recorded.
    ReplayManager::GetInstance().Clear();
    CClanManager::GetInstance().setActive();
}

MenuScene::~MenuScene()
{
    // The scene may outlive the weather when the game goes: it must not bring the weather back on a driver that goes.
    if (WeatherEffects::HasInstance())
        WeatherEffects::GetInstance().ClearPlayerCar();
    PooledEffect::ClearRegistry(PooledEffect::GetRegistry());

    // The car being built drives on this scene's collision: wait for it before the collision goes.
    WaitForCarLoading();
    {
        std::lock_guard lock(m_loadedCarMutex);
        m_loadedCar.reset();
    }
    ReleaseShowroomCars();
    m_secondCarMirror = nullptr;
    for (BracketSlot& slot : m_bracketSlots)
        slot.car.reset();

    if (m_collision && g_trackCollision == m_collision.get())
        g_trackCollision = nullptr;
    m_collision.reset();
    m_subScenes.clear();

    for (ombrel::scene::SceneNodePtr* node : {&m_billboardBatch, &m_reflectionBatch, &m_lodSwitch})
        if (*node)
        {
            (*node)->remove();
            *node = nullptr;
        }
    if (auto* files = dynamic_cast<CCustomFileSystem*>(GameFileSystem()))
    {
        files->removeArchive(m_sceneArchivePath);
        files->removeArchive(m_sceneTexArchivePath);
    }
    if (g_sceneTemplateIndex != -1)
        g_sceneTemplateIndex = -1;
}

void MenuScene::WaitForCarLoading()
{
    if (!m_carLoadingTask)
        return;
    // The task runs on a worker, or still waits in the queue: help the queue, and do the graphics work that the
    // build hands to this thread, until it has run. The scene's lock is not held meanwhile, so that the task can hand
    // its car over.
    dravo::TaskManager& cpuTasks = dravo::TaskManager::GetInstance<dravo::CPU_TASK>();
    dravo::TaskManager& graphicsTasks = dravo::TaskManager::GetInstance<ombrel::CPU_GRAPHICS_TASK>();
    while (!m_carLoadingTask->IsDone())
    {
        const bool ranCpuTask = cpuTasks.RunNext();
        const bool ranGraphicsTask = graphicsTasks.RunNext();
        if (!ranCpuTask && !ranGraphicsTask)
            m_carLoadingTask->Wait(kCarWaitPollMs);
    }
    m_carLoadingTask.reset();
}

void MenuScene::ReleaseShowroomCars()
{
    m_showroomCar.reset();
    m_leavingCar.reset();
    m_secondCar.reset();
}

// The scene interface

void MenuScene::CreateCamera()
{
    m_camera = boost::make_shared<Camera>(m_sceneAnimator);
}

RaceCar* MenuScene::GetRacer(int index)
{
    return index == 0 ? m_showroomCar.get() : nullptr;
}

void MenuScene::OnStateChanged()
{
    if (const StateConfig* config = SceneServices::Get().GetCurrentStateConfig())
        ShowSubScene(config->showroom);
    BaseScene::ReapplyCameraPreset();
    AimCameraAtTarget();

    const std::string_view state = SceneServices::Get().GetCurrentStateName();
    if (g_sceneTemplateIndex != -1)
    {
        PostEffects* effects = SceneServices::Get().GetPostEffects();
        bool dofOn = false;
        if (state == "GS_CarDealer" || state == "GS_Garage")
        {
            if (effects)
                effects->DisableEffects();
        }
        else if (g_sceneTemplateIndex == 0)
        {
            EnableMenuDof();
            dofOn = m_dofState == 1;
        }
        // Colour grading replaces the depth of field only when the device asks for it; otherwise the effect that
        // was just chosen stays.
        if (effects && GameOptions::GetBoolValue("use_color_grading", false))
        {
            LogInfo("activate k_effectColorGrading");
            effects->SetActiveEffect(kColourGradingEffect);
        }
        else if (effects && !dofOn)
            effects->SetActiveEffect(PostEffects::k_effectNone);
    }

    if (state != "GS_CarDealer" && state != "GS_Lottery" && state != "GS_Bracket")
    {
        SyncOrbitFromCamera(true);
        UpdateOrbitCamera(0.0f);
    }
}

void MenuScene::ShowSubScene(int index)
{
    if (index == -1 || index == g_sceneTemplateIndex || !GetSubScene(index))
        return;
    if (BaseScene* previous = GetCurrentSubScene())
        previous->SetVisible(false);
    g_sceneTemplateIndex = index;
    BaseScene& shown = *m_subScenes[static_cast<size_t>(index)];
    shown.SetVisible(true);
    SceneEnvironment::GetInstance().Load(index, true);
    if (m_camera)
        m_camera->SetSceneRoot(shown.GetSceneAnimator());
    ApplySubSceneGlobals();

    const bool mirrorOption = GameOptions::GetBoolValue("use_menu_car_mirror", true);
    RenderTargetSet& targets = RenderTargetSet::GetInstance();
    // The dealer's floor blends the mirror image in only while "CarMirrorShown" is 1: without a target its sampler
    // would read the engine's stand-in for a missing texture.
    if (index == kDealerSubScene)
    {
        targets.CreateCarMirrorTarget();
        ombrel::video::TexturePtr mirror;
        if (mirrorOption)
        {
            targets.GetCarMirrorTarget().GetTexture(mirror);
            SetMaterialParameterTexture(nullptr, mirror, "CarMirrorRTT");
        }
        SetMaterialParameterFloat(nullptr, "CarMirrorShown", mirror ? 1.0f : 0.0f);
        return;
    }
    if (mirrorOption)
        SetMaterialParameterTexture(nullptr, nullptr, "CarMirrorRTT");
    SetMaterialParameterFloat(nullptr, "CarMirrorShown", 0.0f);
    targets.ReleaseCarMirrorTarget();
}

void MenuScene::EnableMenuDof()
{
    if (!GameOptions::GetBoolValue("use_menu_dof", true) || !m_camera || !m_camera->GetCameraSceneNode())
        return;
    if (!HasDofTarget())
        return;
    m_dofState = 1;
    m_camera->GetCameraSceneNode()->updateViewMatrix();
    UpdateMenuDof();
    if (PostEffects* effects = SceneServices::Get().GetPostEffects())
        effects->SetActiveEffect(GameOptions::GetBoolValue("use_dof_multi", true) ? kMultipassDofEffect : kDofEffect);
}

BaseScene* MenuScene::GetCurrentSubScene() const
{
    return GetSubScene(g_sceneTemplateIndex);
}

BaseScene* MenuScene::GetSubScene(int index) const
{
    return index >= 0 && index < GetSubSceneCount() ? m_subScenes[static_cast<size_t>(index)].get() : nullptr;
}

bool MenuScene::IsSecondShowroomMode()
{
    const StateConfig* config = SceneServices::Get().GetCurrentStateConfig();
    return config && config->showroom == kDealerSubScene;
}
