#pragma once

#include "ombrel/core/vector3d.h"
#include "ombrel/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class Camera;
class GameObject;
class GameObjectLayer;
class GameSceneManager;
class RaceCar;
class TrackCollision;

namespace ombrel::io
{
class IFileSystem;
}
namespace ombrel::scene
{
class ISceneNodeAnimator;
}
namespace ombrel::video
{
class IVideoDriver;
}

/// What the game's current scene is; `BaseScene::s_currentKind` holds it.
enum class SceneKind : int
{
    None = 0,
    Track = 1,
    Menu = 2,
};

/// The common base of the game's 3D scenes: the model's root node and its animator, the camera, the scene's game
/// objects, and the interface through which the game states reach racers and per-frame updates. The `Game` owns the
/// current scene; the menu scene also keeps plain base scenes as its sub-scenes.
class BaseScene
{
public:
    /// The kind given to the newest scene; 0 once it is destroyed. The states treat non-zero as "a scene exists".
    static int s_currentKind;

    explicit BaseScene(int kind);
    BaseScene(const BaseScene&) = delete;
    BaseScene& operator=(const BaseScene&) = delete;
    virtual ~BaseScene();

    /// Called once, right after construction.
    virtual void Load() {}
    /// One bounded piece of loading; the scene advances the caller's counter. True once the scene is complete.
    virtual bool Setup(int* step);
    virtual void UpdateScene(int /*dtMs*/) {}
    /// Applies a pending camera preset, unless paused.
    virtual void UpdateCamera(int dtMs);
    /// Camera, transforms, game objects, triggers and effect components; nothing while paused.
    virtual void Update(int dtMs);
    /// At every state enter while the scene exists.
    virtual void OnStateChanged();
    /// Builds the camera over the scene animator, replacing any previous one.
    virtual void CreateCamera();
    /// Applies the current state's camera preset when the camera shows another.
    virtual void ReapplyCameraPreset();
    virtual void OnTouch(int /*type*/, int /*x*/, int /*y*/, int /*pointer*/) {}
    virtual void SetVisible(bool visible);
    /// Null when there is no such racer; -1 is resolved to the local player by `Game`.
    virtual RaceCar* GetRacer(int /*index*/) { return nullptr; }
    /// Race places count from 1.
    virtual RaceCar* GetRacerByRank(int /*place*/) { return nullptr; }
    /// -1 for a scene without racers, so that counting loops run zero times.
    virtual int GetRacerCount() { return -1; }
    virtual int ReservedQuery() { return 0; }
    /// Keeps the local player's car out of a mirror or specular texture.
    virtual void SetPlayerCarHidden(bool /*hide*/) {}
    /// Before the camera sets up a view of type -2.
    virtual void OnSceneCameraMode() {}
    /// The next `UpdateCamera` applies the state's preset again.
    virtual void ResetCamera();
    virtual void OnMouseWheel(float /*delta*/) {}
    /// The racer the camera follows during a local multiplayer session.
    virtual int GetLocalRacerIndex() { return 0; }

    /// Builds the model once; a later call keeps the first. The root is not attached to the scene graph here.
    void LoadSceneModel(const std::string& fileName);
    /// Binds the file's animations to the root once, routing their events to the game. Needs the root.
    void LoadSceneAnimations(const std::string& fileName);
    /// Creates the next ten objects of the scene's object file, opening it on the first call. True while objects
    /// remain; the call that creates the last ones finishes the loading and returns false.
    bool LoadGameObjects(const std::string& fileName);
    /// Null without objects or for an unknown id.
    GameObject* FindGameObject(int id) const;
    void UpdateGameObjects(int dtMs);
    void LoadSpeedZones();
    void LoadSoundTriggers();
    void CountAchievementTargets();
    /// Takes ownership, releasing the previous camera.
    void SetCamera(Camera* camera);

    const boost::shared_ptr<Camera>& GetCamera() const { return m_camera; }
    ombrel::scene::ISceneNode* GetSceneRoot() const { return m_sceneRoot.get(); }
    ombrel::scene::ISceneNodeAnimator* GetSceneAnimator() const { return m_sceneAnimator.get(); }
    GameObjectLayer* GetGameObjects() const { return m_gameObjects.get(); }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    const ombrel::core::vector3df& GetSunPosition() const { return m_sunPosition; }
    const ombrel::core::vector3df& GetLensFlarePosition() const { return m_lensFlarePosition; }
    void SetSunPosition(const ombrel::core::vector3df& position) { m_sunPosition = position; }
    void SetLensFlarePosition(const ombrel::core::vector3df& position) { m_lensFlarePosition = position; }
    /// Null unless the scene built one.
    ombrel::scene::ISceneNode* GetLensEffectsNode() const { return m_lensEffectsNode.get(); }
    /// A failed loading step stops the loading; the first failure names its file and the reason.
    bool HasLoadFailed() const { return !m_loadError.empty(); }
    const std::string& GetLoadError() const { return m_loadError; }

protected:
    /// Null before the game's scene manager exists.
    static GameSceneManager* Scenes();
    static ombrel::video::IVideoDriver* Driver();
    static ombrel::io::IFileSystem* Files();

    /// Keeps the first failure of the loading, and logs it.
    void FailLoading(const std::string& fileName, const char* reason);
    /// Reads "<key>Nav.NVL" into the navigation lines; false, with the failure kept, when it is missing or damaged.
    bool LoadNavigationLines(const std::string& key, bool reversed);
    /// Reads "<key>.cln" into a collision that this scene owns and that becomes `g_trackCollision`; false, with the
    /// failure kept, when it is missing or damaged.
    bool LoadCollision(const std::string& key);
    /// Replaces the lens effects with new ones at `position`, drawn unculled. Needs the scene manager and its driver.
    void CreateLensEffectsNode(const ombrel::core::vector3df& position, bool visible);

    ombrel::scene::SceneNodePtr m_sceneRoot;            ///< root of the scene model
    ombrel::scene::SceneNodePtr m_reflectionBatchNode;  ///< the track's "_reflection" parts; none in menus
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> m_sceneAnimator;
    boost::shared_ptr<Camera> m_camera;
    bool m_paused = false;                        ///< Frozen: no camera or scene update.
    bool m_animationsBound = false;               ///< `m_sceneAnimator` was added to `m_sceneRoot` by this class.
    ombrel::core::vector3df m_lensFlarePosition;  ///< world units
    ombrel::core::vector3df m_sunPosition;        ///< world units
    ombrel::scene::SceneNodePtr m_lensEffectsNode;
    std::unique_ptr<GameObjectLayer> m_gameObjects;
    std::unique_ptr<TrackCollision> m_collision;  ///< set when this scene made `g_trackCollision`
    std::string m_loadError;                      ///< empty while the loading goes well
};
