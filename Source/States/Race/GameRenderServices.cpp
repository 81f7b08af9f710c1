/*
 * Gives the rendering layer its device, camera, scene facts and overlay control from the running
 * game, through the single object returned by DefaultRenderServices. The scene and camera are
 * looked up on each call through two private helpers, so nothing is held across a scene change.
 * Where the game has no camera to offer, the camera node and the visibility test both fall back to
 * the base class, which keeps the two answers on the same camera.
 */
#include "App/Game.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/RenderServices.h"
#include "Scenes/BaseScene.h"
#include "Scenes/TrackScene.h"
#include "States/Race/RaceOverlay.h"
#include "ombrel/CDravoDevice.h"

namespace
{

/// The rendering layer's questions, answered from the running game's device, scene and camera. A device given to
/// SetDevice still comes first, and with it the active camera of its scene manager.
class GameRenderServices final : public RenderServices
{
public:
    ombrel::IDevice* GetDevice() const override
    {
        if (ombrel::IDevice* device = RenderServices::GetDevice())
            return device;
        return g_game ? g_game->GetDevice() : nullptr;
    }

    ombrel::scene::CCameraSceneNode* GetCameraNode() const override
    {
        if (const Camera* camera = GameCamera())
            return camera->GetCameraSceneNode().get();
        return RenderServices::GetCameraNode();
    }

    bool IsBoxVisible(const ombrel::core::aabbox3df& box) const override
    {
        if (const Camera* camera = GameCamera())
            return camera->IsBoxVisible(box);
        return RenderServices::IsBoxVisible(box);
    }

    bool HasScene() const override { return Scene() != nullptr; }
    bool IsScenePaused() const override { return HasScene() && Scene()->IsPaused(); }
    ombrel::core::vector3df GetSunPosition() const override
    {
        return HasScene() ? Scene()->GetSunPosition() : ombrel::core::vector3df();
    }
    int GetScreenOrientation() const override
    {
        return g_game ? g_game->GetOrientation() : RenderServices::GetScreenOrientation();
    }
    PostEffects* GetPostEffects() const override { return g_game ? g_game->GetPostEffects() : nullptr; }

    RaceCar* GetSceneRacer(int index) const override { return Scene() ? Scene()->GetRacer(index) : nullptr; }
    // The cast gives null both when there is no scene and when the current scene is not a car
    // scene.
    RaceCarScene* GetCarScene() const override { return dynamic_cast<RaceCarScene*>(Scene()); }
    std::optional<int> GetFrameTimeMs() const override
    {
        return g_game ? std::optional<int>(g_game->GetFrameTime()) : std::nullopt;
    }
    bool HasRaceEnded() const override { return g_game && g_game->m_raceEnded; }
    bool UsesDefaultUnits() const override { return !g_game || g_game->UsesDefaultUnits(); }

    // Returns the old mode for RestoreRaceOverlay to put back. A second call before the restore
    // would return 0, so the caller has to keep the first result.
    int HideRaceOverlay() override
    {
        if (!g_game)
            return 0;
        const int mode = g_game->GetRaceOverlay().GetMode();
        g_game->GetRaceOverlay().SetMode(0);
        return mode;
    }
    void RestoreRaceOverlay(int mode) override
    {
        if (g_game)
            g_game->GetRaceOverlay().SetMode(mode);
    }
    void SetRacersCaptureMode() override
    {
        // Both the scene kind and the cast must agree before the racers are touched; in any other
        // scene the call does nothing.
        if (g_game && BaseScene::s_currentKind == static_cast<int>(SceneKind::Track))
            if (auto* track = dynamic_cast<TrackScene*>(g_game->GetCurrentScene()))
                track->SetRacersCaptureMode();
    }

private:
    static BaseScene* Scene() { return g_game ? g_game->GetCurrentScene() : nullptr; }
    /// The game's camera, unless a device of its own was given to SetDevice.
    const Camera* GameCamera() const
    {
        // The base class is named on purpose: the override above falls back to the game's own
        // device, so an unqualified call would hide the camera whenever the game has a device.
        return g_game && !RenderServices::GetDevice() ? g_game->GetCurrentCamera() : nullptr;
    }
};

}  // namespace

RenderServices& DefaultRenderServices()
{
    static GameRenderServices services;
    return services;
}
