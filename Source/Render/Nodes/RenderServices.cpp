#include "Render/Nodes/RenderServices.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "Data/CCustomColladaFactory.h"
#include "Render/Camera/Camera.h"
#include "Render/Culling/CullingTests.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/IDevice.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

namespace
{

RenderServices g_plainServices;
RenderServices* g_services = &g_plainServices;
ombrel::IDevice* g_plainDevice = nullptr;

}  // namespace

RenderServices& RenderServices::Get()
{
    return *g_services;
}

void RenderServices::Install(RenderServices* services)
{
    g_services = services ? services : &g_plainServices;
}

void RenderServices::SetDevice(ombrel::IDevice* device)
{
    g_plainDevice = device;
}

ombrel::IDevice* RenderServices::GetDevice() const
{
    if (g_plainDevice)
        return g_plainDevice;
    return g_game ? g_game->GetDevice() : nullptr;
}

RenderView RenderServices::GetCurrentPass() const
{
    const GameSceneManager* scenes = GameSceneManager::GetInstance();
    return scenes ? static_cast<RenderView>(scenes->GetCurrentPass()) : RenderView::Main;
}

bool RenderServices::HasScene() const
{
    return g_game && g_game->GetCurrentScene();
}

bool RenderServices::IsScenePaused() const
{
    return HasScene() && g_game->GetCurrentScene()->IsPaused();
}

ombrel::core::vector3df RenderServices::GetSunPosition() const
{
    return HasScene() ? g_game->GetCurrentScene()->GetSunPosition() : ombrel::core::vector3df();
}

int RenderServices::GetScreenOrientation() const
{
    constexpr int kStartOrientation = 4;
    return g_game ? g_game->GetOrientation() : kStartOrientation;
}

PostEffects* RenderServices::GetPostEffects() const
{
    return g_game ? g_game->GetPostEffects() : nullptr;
}

void RenderServices::SetSkyNode(SkySceneNode* node)
{
    SceneEnvironment::GetInstance().SetSkyNode(node);
}

void RenderServices::SetLensNode(LensEffectsNode* node)
{
    SceneEnvironment::GetInstance().SetLensNode(node);
}

ombrel::video::IVideoDriver* RenderServices::GetVideoDriver() const
{
    const ombrel::IDevice* device = GetDevice();
    return device ? device->getVideoDriver() : nullptr;
}

ombrel::scene::CSceneManager* RenderServices::GetSceneManager() const
{
    const ombrel::IDevice* device = GetDevice();
    return device ? device->getSceneManager() : nullptr;
}

ombrel::core::dimension2d<int> RenderServices::GetWindowSize() const
{
    const ombrel::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver || !driver->getFramebuffer())
        return {};
    return driver->getFramebuffer()->getSize();
}

ombrel::scene::CCameraSceneNode* RenderServices::GetCameraNode() const
{
    if (const Camera* camera = g_game && !g_plainDevice ? g_game->GetCurrentCamera() : nullptr)
        return camera->GetCameraSceneNode().get();
    const ombrel::scene::CSceneManager* scene = GetSceneManager();
    return scene ? scene->getActiveCamera().get() : nullptr;
}

bool RenderServices::IsBoxVisible(const ombrel::core::aabbox3df& box) const
{
    if (const Camera* camera = g_game && !g_plainDevice ? g_game->GetCurrentCamera() : nullptr)
        return camera->IsBoxVisible(box);
    const ombrel::scene::CCameraSceneNode* camera = GetCameraNode();
    return camera && !IsBoxCulled(box, camera, ombrel::scene::ECT_FRUSTUM_BOX, true, false, false);
}

uint32_t RenderServices::GetMilliseconds() const
{
    return static_cast<uint32_t>(GameApp::GetMilliseconds());
}

boost::intrusive_ptr<ombrel::scene::ISceneNode> RenderServices::LoadSceneObject(ombrel::scene::ISceneNode& parent,
                                                                                const std::string& fileName) const
{
    if (GameSceneManager* scenes = GameSceneManager::GetInstance())
        return ::LoadSceneObject(*scenes, &parent, fileName);
    ombrel::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver)
        return nullptr;
    boost::intrusive_ptr<ombrel::scene::ISceneNode> model =
        ombrel::collada::CColladaDatabase::constructScene(*driver, fileName, 0, &g_customColladaFactory);
    if (!model)
        return nullptr;
    RemoveLightNodes(model.get());
    parent.addChild(model);
    return model;
}
