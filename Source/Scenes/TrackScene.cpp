/*
 * Sets up and takes down a track scene and answers questions about its racers and grid. The
 * constructor records the scene's settings and prepares a render target whose picture serves the
 * game's fade. The destructor undoes what the scene shared with longer-lived objects, such as
 * globals, singletons, the scene manager and the file system, in an order that detaches users
 * before the things they use go. The lookups differ in how they treat a bad index.
 */
#include "Scenes/TrackScene.h"

#include "Data/Archives/CCustomFileSystem.h"
#include "GameOptions/GameOptions.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceSimulation.h"
#include "Render/Camera/PreviewCameraZones.h"
#include "Render/Particles/PooledEffect.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "Render/Trails/TrailGroup.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/target/IFramebuffer.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

TrackScene::TrackScene(int trackIndex, bool isReversed)
    : BaseScene(static_cast<int>(SceneKind::Track)), reversed(isReversed),
      m_simulation(std::make_unique<RaceSimulation>())
{
    // The base class and the simulation are already built when this runs, so their constructors
    // still see the former index.
    g_sceneTemplateIndex = trackIndex;
    challengeRace = CChallengeManager::GetInstance().isChallengeRaceActive();
    // Clans do their periodic work in the menus only.
    CClanManager::GetInstance().setInactive();
    lowEndShaders = GameOptions::GetBoolValue("use_low_end_shaders", false);
    CreateScreenCopyTarget();
}

// The target object is made in any case, but its textures only when the driver has a framebuffer
// with an area. Without one, the fade gets a null picture.
void TrackScene::CreateScreenCopyTarget()
{
    screenCopyTarget = boost::make_shared<TextureRenderTarget>();
    ombrel::video::IVideoDriver* driver = Driver();
    const ombrel::video::IFramebuffer* screen = driver ? driver->getFramebuffer() : nullptr;
    if (screen && screen->getSize().getArea() > 0)
        screenCopyTarget->Create("RTT_SST", false, screen->getSize(), ombrel::video::E_ANTIALIASING_SETTING::None,
                                 TextureRenderTarget::kDepthAndColour, false);
    ombrel::video::TexturePtr depth;
    screenCopyTarget->GetDepthTexture(depth);
    ombrel::video::TexturePtr picture;
    // The colour picture is asked for only once the target has given a depth texture, which shows
    // that it was really created.
    if (depth)
        screenCopyTarget->GetTexture(picture);
    // Without a still picture of its own, the fade must not show the previous scene's.
    SceneServices::Get().SetFadeTexture(picture);
}

TrackScene::~TrackScene()
{
    // The fade lets go of the picture before the target behind it is released below.
    SceneServices::Get().SetFadeTexture(nullptr);
    SceneServices::Get().StopTextureFade();
    // The scene may outlive the weather when the game goes: it must not bring the weather back on a driver that goes.
    if (WeatherEffects::HasInstance())
        WeatherEffects::GetInstance().ClearPlayerCar();
    avatarTextures.clear();
    if (screenCopyTarget)
        screenCopyTarget->Release();
    // As with the weather, only managers that already exist are reset, so taking down the scene
    // does not create them.
    if (PreviewCameraManager::HasInstance())
        PreviewCameraManager::GetInstance().Reset();
    if (PreviewCameraTriggers::HasInstance())
        PreviewCameraTriggers::GetInstance().Reset();

    // The global is a plain pointer to geometry that this scene owns, so it is cleared before the
    // geometry is freed and never points at freed memory.
    g_trackCollision = nullptr;
    m_collision.reset();
    NavLineManager::GetInstance().Clear();

    // These two roots are hidden as well as removed; the nodes in the next loop are only removed.
    for (ombrel::scene::SceneNodePtr* node : {&dynamicRoot, &extraRoot})
        if (*node)
        {
            (*node)->setVisible(false);
            (*node)->remove();
        }
    for (ombrel::scene::SceneNodePtr* node :
         {&mainGroup, &roadGroup, &lowDetailGroup, &spriteBatchNode, &lodSwitchNode, &skyNode, &optimalLineNode})
        if (*node)
            (*node)->remove();

    // The trails sit in the scene manager's group, not in this scene, so they have to be taken out
    // there. This happens before the trail textures are released below.
    if (GameSceneManager* scenes = Scenes())
    {
        for (Trail* trail : {skidMarkTrail, optimalLineTrail})
            if (trail)
                scenes->GetTrailGroup().RemoveTrail(trail);
    }
    // The environment outlives the scene and keeps plain pointers to these nodes; left set, the
    // next ApplyToNodes would write through them.
    SceneEnvironment::GetInstance().SetSkyNode(nullptr);
    SceneEnvironment::GetInstance().SetLensNode(nullptr);

    ombrel::video::IVideoDriver* driver = Driver();
    if (driver)
        for (boost::intrusive_ptr<ombrel::video::ITexture>* texture : {&skidMarkTexture, &optimalLineTexture})
            if (*texture)
                driver->getTextureManager()->releaseTexture(*texture);

    // The sounds are switched off while the cars still exist, and the cars go before the scene
    // graph is reset.
    SetCarSoundsEnabled(false);
    DeleteRacers();

    if (GameSceneManager* scenes = Scenes())
    {
        scenes->SetHeadlightReflections(false);
        scenes->ResetSceneGraph();
    }
    // The archives go after the nodes, textures and cars have been let go. An empty path means
    // none was noted for removal, and a file system of another type is left alone.
    if (auto* files = dynamic_cast<CCustomFileSystem*>(Files()))
    {
        if (!trackArchivePath.empty())
            files->removeArchive(trackArchivePath);
        if (!textureArchivePath.empty())
            files->removeArchive(textureArchivePath);
    }
    PooledEffect::ClearRegistry(PooledEffect::GetRegistry());
}

void TrackScene::Load() {}

// An index outside the cars, -1 included, gives null, so a caller can count up from 0 until null.
RaceCar* TrackScene::GetRacer(int index)
{
    if (index < 0 || index >= static_cast<int>(raceCars.size()))
        return nullptr;
    return raceCars[index];
}

int TrackScene::GetRacerCount()
{
    return static_cast<int>(raceCars.size());
}

// The wheel zooms only while the scene is paused. The cast cuts towards zero, so 1.7 zooms by 1
// and -1.7 by -1.
void TrackScene::OnMouseWheel(float delta)
{
    // A turn of less than one notch does nothing.
    if (m_paused)
        ZoomFreeCamera(static_cast<int>(delta));
}

// The index is unsigned, so a negative argument wraps to a huge value and gives null through the
// same test.
RaceCar* TrackScene::GetRacerAtRankIndex(unsigned index) const
{
    return index < ranking.size() ? ranking[index] : nullptr;
}

// Unlike the racer lookups, a slot out of range throws std::out_of_range here instead of giving
// null.
ombrel::scene::ISceneNode* TrackScene::GetGridDummy(unsigned slot) const
{
    return gridDummies.at(slot);
}

// The values are stored in reverse order of the slots: with 8 values, slot 0 reads index 7 and
// slot 7 reads index 0. Slot 8 gives -1 and slot -1 gives 8, and both return 0.
float TrackScene::GetGridSlotValue(int slot) const
{
    const int index = static_cast<int>(gridSlotValues.size()) - 1 - slot;
    if (index < 0 || index >= static_cast<int>(gridSlotValues.size()))
        return 0.0f;
    return gridSlotValues[index];
}
