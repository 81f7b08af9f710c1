/*
 * Finds the game that cars ask, and supplies RaceCarGame's default answers for device, driver,
 * clock and menu view. Get prefers the installed instance, and the lookups pass a null on when
 * there is no device.
 */
#include "Render/Car/RaceCarScene.h"

#include "GameOptions/GameOptions.h"
#include "Render/Car/CarRenderSettings.h"
#include "host/Clock.h"
#include "ombrel/IDevice.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNode.h"

namespace
{

// Not owned: nothing here deletes it.
RaceCarGame* g_installed = nullptr;

}  // namespace

vector3df GetCameraNodePosition(const ombrel::scene::ISceneNode& node)
{
    if (node.hasFlags(ombrel::scene::ESNF_POSITION_FROM_BOX))
        return node.getTransformedBoundingBox().getCenter();
    return node.getLocalTransform().getTranslation();
}

RaceCarGame& RaceCarGame::Get()
{
    return g_installed ? *g_installed : DefaultRaceCarGame();
}

void RaceCarGame::Install(RaceCarGame* game)
{
    g_installed = game;
}

ombrel::scene::CSceneManager* RaceCarGame::GetSceneManager() const
{
    ombrel::IDevice* device = GetDevice();
    return device ? device->getSceneManager() : nullptr;
}

ombrel::video::IVideoDriver* RaceCarGame::GetVideoDriver() const
{
    // The device's driver stays for the device's life; the scene manager's is the one of the frame that it draws.
    if (ombrel::IDevice* device = GetDevice())
        return device->getVideoDriver();
    // Reached only without a device, where the default GetSceneManager is null too, so this yields
    // a driver only for a game that overrides it.
    ombrel::scene::CSceneManager* manager = GetSceneManager();
    return manager ? manager->getVideoDriver() : nullptr;
}

bool RaceCarGame::UsesSimpleMenuView() const
{
    return GetCarRenderSettings().menuCarLod == CarRenderSettings::kFixedLod;
}

uint64_t RaceCarGame::GetMilliseconds() const
{
    return host::MonotonicMilliseconds();
}
