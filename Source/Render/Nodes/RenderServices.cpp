#include "Render/Nodes/RenderServices.h"

#include "Render/Culling/CullingTests.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Data/CCustomColladaFactory.h"
#include "ombrel/IDevice.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

#include <chrono>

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
    return g_plainDevice;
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
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

boost::intrusive_ptr<ombrel::scene::ISceneNode> RenderServices::LoadSceneObject(ombrel::scene::ISceneNode& parent,
                                                                                const std::string& fileName) const
{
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
