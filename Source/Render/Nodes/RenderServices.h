#pragma once

#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace ombrel
{
class IDevice;
}
namespace ombrel::scene
{
class CCameraSceneNode;
class CSceneManager;
class ISceneNode;
}  // namespace ombrel::scene
namespace ombrel::video
{
class IVideoDriver;
}

class LensEffectsNode;
class PostEffects;
class RaceCar;
class RaceCarScene;
class SkySceneNode;

/// The views of the game's scene manager, by the number that it reports while it draws one.
enum class RenderView : int32_t
{
    Main = 0,
    Paraboloid = 1,  ///< the car reflection, from above the player's car looking down
    Target = 2,      ///< any other render-target view
};

/// What the rendering layer needs of the game around it: the device, the current scene and its camera.
///
/// The answers given here are those of a world without a game: the device given to SetDevice, its scene manager and
/// active camera, and no scene. The game's own services take over once a game exists, and still prefer the device
/// given to SetDevice; tests install their own with Install().
class RenderServices
{
public:
    virtual ~RenderServices() = default;

    static RenderServices& Get();
    /// `services` must live until it is replaced; null brings the plain ones back.
    static void Install(RenderServices* services);
    /// The device of the plain services; null forgets it.
    static void SetDevice(ombrel::IDevice* device);

    /// Null when there is none.
    virtual ombrel::IDevice* GetDevice() const;
    ombrel::video::IVideoDriver* GetVideoDriver() const;
    /// The scene manager that draws the current scene.
    virtual ombrel::scene::CSceneManager* GetSceneManager() const;
    /// Of the main screen, in pixels.
    virtual ombrel::core::dimension2d<int> GetWindowSize() const;

    /// The view that the game's scene manager is drawing.
    virtual RenderView GetCurrentPass() const;
    bool IsParaboloidPass() const { return GetCurrentPass() == RenderView::Paraboloid; }
    /// The engine camera of the current scene's camera; null when there is none.
    virtual ombrel::scene::CCameraSceneNode* GetCameraNode() const;
    /// Whether the current scene's camera sees any of the box.
    virtual bool IsBoxVisible(const ombrel::core::aabbox3df& box) const;

    /// Whether there is a current scene.
    virtual bool HasScene() const;
    /// The current scene is paused under a menu.
    virtual bool IsScenePaused() const;
    /// The current scene's sun, in world space.
    virtual ombrel::core::vector3df GetSunPosition() const;
    /// The game's orientation code: 4 after start-up, 3 for the other landscape.
    virtual int GetScreenOrientation() const;
    /// The game clock, in ms since its first reading.
    virtual uint32_t GetMilliseconds() const;
    /// The player's setting that shows the optimal racing line.
    virtual bool IsNavLineShown() const { return true; }

    /// The game scene manager's request that the post effects clear the depth after their final quad.
    virtual bool IsDepthClearRequested() const { return false; }
    virtual void ResetDepthClearRequest() {}

    /// The game's post-effects chain; null before it is built.
    virtual PostEffects* GetPostEffects() const;
    /// The scene environment keeps one sky and one lens node; null clears the slot.
    virtual void SetSkyNode(SkySceneNode* node);
    virtual void SetLensNode(LensEffectsNode* node);

    // The current scene and race, for the weather, the parked cars, the name plates and the photos.
    /// The current scene's racer `index`; null when there is none.
    virtual RaceCar* GetSceneRacer(int /*index*/) const { return nullptr; }
    /// The current scene, when its cars can be drawn in it.
    virtual RaceCarScene* GetCarScene() const { return nullptr; }
    /// The game loop's last frame time in ms; nothing without a game.
    virtual std::optional<int> GetFrameTimeMs() const { return std::nullopt; }
    virtual bool HasRaceEnded() const { return false; }
    /// The player's units are the game's default ones.
    virtual bool UsesDefaultUnits() const { return true; }
    /// Hides the race overlay for a photo; answers the mode that RestoreRaceOverlay() puts back.
    virtual int HideRaceOverlay() { return 0; }
    virtual void RestoreRaceOverlay(int /*mode*/) {}
    /// The track scene's cars draw as a photo shows them.
    virtual void SetRacersCaptureMode() {}

    /// Loads a scene file as a new child of the parent, without its lights; null when it cannot be loaded.
    virtual boost::intrusive_ptr<ombrel::scene::ISceneNode> LoadSceneObject(ombrel::scene::ISceneNode& parent,
                                                                            const std::string& fileName) const;
};
