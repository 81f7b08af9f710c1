/*
 * Answers the car code's questions from the running game through one lasting object, which
 * DefaultRaceCarGame hands out as its base class. The calls that depend on g_game look at it anew
 * each time, so the same object serves with and without a game: with none they give a neutral
 * value such as null, false or -1, or the base class's answer. Weather, reflection and paint
 * answers come from singletons instead. The object stores nothing itself, so an answer holds for
 * the moment of the call.
 */
#include "App/Game.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RacerBase.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "ombrel/CDravoDevice.h"

namespace
{

/// The cars' questions, answered from the running game; outside it, as RaceCarGame answers them.
class GameCarServices final : public RaceCarGame
{
public:
    ombrel::IDevice* GetDevice() const override { return g_game ? g_game->GetDevice() : nullptr; }
    ombrel::scene::CSceneManager* GetSceneManager() const override
    {
        return g_game ? g_game->GetSceneManager() : nullptr;
    }
    uint64_t GetMilliseconds() const override
    {
        return g_game ? static_cast<uint64_t>(g_gameClock) : RaceCarGame::GetMilliseconds();
    }
    CarEnvironment GetEnvironment() const override
    {
        // The factors and colours are copied into a plain struct, so a caller keeps one consistent
        // set even if the scene's values change afterwards.
        const SceneEnvironment& scene = SceneEnvironment::GetInstance();
        CarEnvironment environment;
        environment.weatherReflection = scene.GetWeatherReflectionFactor();
        environment.weatherDiffuse = scene.GetWeatherDiffuseFactor();
        environment.weatherSpecular = scene.GetWeatherSpecularFactor();
        environment.shadowColour = scene.GetShadowColour();
        environment.skyReflection = scene.GetSkyReflectionColour();
        return environment;
    }

    /// Cars are also built on a loading thread, so they read the name that the state machine publishes.
    std::string_view GetCurrentStateName() const override
    {
        return g_game ? g_game->GetStateMachine().GetPublishedTopName() : std::string_view();
    }
    int GetCurrentStateId() const override { return g_game ? g_game->GetCurrentStateId() : -1; }
    bool IsPreRaceFlag() const override { return g_game && g_game->m_countdownActive; }
    bool IsPostRaceFlag() const override { return g_game && g_game->m_raceEnded; }
    bool IsIntroFlag() const override { return g_game && g_game->m_introRunning; }
    int GetSelectedTrackIndex() const override { return g_game ? g_game->m_trackIndex : -1; }
    bool IsCockpitViewOn() const override
    {
        // The scene manager is checked apart from the game, because a game can exist while it has
        // none; the view then counts as off.
        return g_game && g_game->GetSceneManager() && g_game->GetSceneManager()->IsCockpitViewOn();
    }
    void SetCockpitView(bool on) override
    {
        if (g_game && g_game->GetSceneManager())
            g_game->GetSceneManager()->SetCockpitView(on);
    }
    const ombrel::scene::ISceneNode* GetCurrentCameraNode() const override
    {
        const Camera* camera = g_game ? g_game->GetCurrentCamera() : nullptr;
        return camera ? camera->GetCameraSceneNode().get() : nullptr;
    }
    int GetCurrentCameraMode() const override
    {
        const Camera* camera = g_game ? g_game->GetCurrentCamera() : nullptr;
        // No game and no camera both give mode 0, so a caller cannot tell them from a camera whose
        // mode is 0.
        return camera ? camera->GetMode() : 0;
    }
    ombrel::video::TexturePtr GetReflectionTexture() const override
    {
        ombrel::video::TexturePtr texture;
        // GetTexture fills the reference passed to it; the local starts out null.
        RenderTargetSet::GetInstance().GetReflectionTarget().GetTexture(texture);
        return texture;
    }
    ombrel::video::TexturePtr GetMirrorTexture() const override
    {
        ombrel::video::TexturePtr texture;
        RenderTargetSet::GetInstance().GetMirrorReflectionTarget().GetTexture(texture);
        return texture;
    }
    bool AreReflectionsEnabled() const override { return RenderTargetSet::IsReflectionEnabled(); }
    bool IsWeatherActive() const override { return WeatherEffects::GetInstance().IsActive(); }
    /// The scene manager's gate node draws the cars in their own passes, the player's among them.
    ombrel::scene::ISceneNode* GetCarParentNode(bool /*player*/) const override
    {
        return g_game && g_game->GetSceneManager() ? &g_game->GetSceneManager()->GetCarGateNode() : nullptr;
    }

    int GetStoredPaint(int carId, int fallback) const override
    {
        // Checked first so that asking for a paint does not need a save manager: without one, or
        // when the current profile has no data for the car, the caller's fallback is returned.
        if (!ProfileSaveManager::HasInstance())
            return fallback;
        ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
        const PlayerProfile::CarsData* car = saves.GetProfile(saves.GetCurrentSlot()).GetCarData(carId);
        return car ? car->Clr : fallback;
    }
    void StorePaint(int carId, int paint) override
    {
        ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
        // A car without data in the current profile is skipped. The paint is cut to eight bits, so
        // a value outside 0 to 255 does not come back unchanged from GetStoredPaint: 300 would
        // become 44.
        if (PlayerProfile::CarsData* car = saves.GetProfile(saves.GetCurrentSlot()).GetCarData(carId))
            car->Clr = static_cast<uint8_t>(paint);
    }
    bool UsesSimpleMenuView() const override { return g_game ? g_game->UseHighCarLod(true, false) : true; }

    void AddTargetTime(int ms) override
    {
        // Moves the first target alone, which the overtake rule uses as its time limit: 5000 added
        // to a limit of 60000 gives 65000 from the next race-end snapshot on.
        if (g_game)
            g_game->m_targetTimes[0] += ms;
    }
    int GetActiveRacerCount() const override { return g_game ? g_game->GetActiveRacerCount() : 0; }
    int GetRacerIdByRank(int rank) const override
    {
        const RacerBase* racer = g_game ? g_game->GetRacerByRank(rank) : nullptr;
        // A rank that no racer holds gives -1, the same answer as having no game.
        return racer ? racer->GetRacerId() : -1;
    }
};

}  // namespace

RaceCarGame& DefaultRaceCarGame()
{
    // Built on the first call and kept until the program ends, so the returned reference may be
    // stored.
    static GameCarServices services;
    return services;
}
