#include "Render/Nodes/RenderServices.h"

#include "App/GameApp.h"
#include "Data/CCustomColladaFactory.h"
#include "Render/Culling/CullingTests.h"
#include "Render/Nodes/MaterialUtils.h"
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

RenderServices* g_installed = nullptr;
ombrel::IDevice* g_plainDevice = nullptr;

}  // namespace

/// The game's own, which answer as the plain ones while there is no game.
RenderServices& DefaultRenderServices();

RenderServices& RenderServices::Get()
{
    return g_installed ? *g_installed : DefaultRenderServices();
}

void RenderServices::Install(RenderServices* services)
{
    g_installed = services;
}

void RenderServices::SetDevice(ombrel::IDevice* device)
{
    g_plainDevice = device;
}

ombrel::IDevice* RenderServices::GetDevice() const
{
    return g_plainDevice;
}

RenderView RenderServices::GetCurrentPass() const
{
    const GameSceneManager* scenes = GameSceneManager::GetInstance();
    return scenes ? static_cast<RenderView>(scenes->GetCurrentPass()) : RenderView::Main;
}

bool RenderServices::HasScene() const
{
    return false;
}

bool RenderServices::IsScenePaused() const
{
    return false;
}

ombrel::core::vector3df RenderServices::GetSunPosition() const
{
    return {};
}

int RenderServices::GetScreenOrientation() const
{
    constexpr int kStartOrientation = 4;
    return kStartOrientation;
}

PostEffects* RenderServices::GetPostEffects() const
{
    return nullptr;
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
    const ombrel::scene::CSceneManager* scene = GetSceneManager();
    return scene ? scene->getActiveCamera().get() : nullptr;
}

bool RenderServices::IsBoxVisible(const ombrel::core::aabbox3df& box) const
{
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
