/*
 * Answers the camera code's questions and carries out its requests by passing them to the game,
 * the current scene, the HUD and the replay, rewind and race services. The methods look up
 * `g_game` and the scene afresh on each call, so a change of scene needs no notice here. Where the
 * game or the scene is absent, the calls that need it give a neutral answer or do nothing.
 */
#include "States/Race/GameCameraServices.h"

#include "App/Game.h"
#include "Data/DataBase.h"
#include "Menus/Pause/PauseSettings.h"
#include "Menus/Race/MenuHUD.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/ControlSettings.h"
#include "Race/Physics/CollisionBox.h"
#include "Race/RaceServices.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/TrackScene.h"
#include "States/BaseState.h"
#include "States/StateTables.h"
#include "States/eMenus.h"

#include <cmath>
#include <numbers>

namespace
{

/// What the state's camera-animation event carries: 1 when the prepared scene's camera ended.
constexpr int kSceneCameraEnded = 0;
constexpr int kPreparedSceneCameraEnded = 1;

/// The heading that a rotation gives, as the cars keep theirs: radians about the vertical, from 0 to 2 pi.
float HeadingOfRotation(const matrix4f& rotation)
{
    const vector3df nose = rotation.getAxis(2);
    const float heading = std::atan2(nose.X, nose.Z);
    // `atan2` answers from -pi to pi, so negative headings gain a full turn. A nose along +X gives
    // pi / 2; one along -X gives -pi / 2, which becomes 3 pi / 2.
    return heading < 0.0f ? heading + 2.0f * std::numbers::pi_v<float> : heading;
}

BaseScene* CurrentScene()
{
    return g_game ? g_game->GetCurrentScene() : nullptr;
}

TrackScene* CurrentTrackScene()
{
    // Null for no game, no scene or a scene of another type, so callers need a single test.
    return dynamic_cast<TrackScene*>(CurrentScene());
}

}  // namespace

CameraServices& DefaultCameraServices()
{
    // Built on the first call and kept until the program ends, so the reference may be held.
    static GameCameraServices services;
    return services;
}

RaceCarBase* GameCameraServices::GetRacer(int index) const
{
    // The base class answers while there is no game. With one, a racer that is not a `RaceCarBase`
    // comes back as null.
    if (!g_game)
        return CameraServices::GetRacer(index);
    return dynamic_cast<RaceCarBase*>(g_game->GetRacer(index));
}

int GameCameraServices::GetLocalRacerIndex() const
{
    BaseScene* scene = CurrentScene();
    // The 0 given without a scene is also a real racer index, so it cannot tell a caller that the
    // scene is absent.
    return scene ? scene->GetLocalRacerIndex() : 0;
}

CameraCarState GameCameraServices::DescribeCar(const RaceCarBase& car) const
{
    CameraCarState state = CameraServices::DescribeCar(car);
    // A car that is not a `RaceCar` keeps the base class's description unchanged.
    if (const auto* visible = dynamic_cast<const RaceCar*>(&car))
    {
        state.nodeUpAxis = visible->GetUpAxis();
        state.hasCockpitModel = visible->HasCockpitView();
        state.cockpitCameraPosition = visible->GetHoodNodePosition();
        state.jitterFactor = visible->GetBodyMotion().cameraShake;
        // A replay or a rewind moves only the drawn car: its physics body keeps the heading of the race's last
        // frame.
        if (ReplayManager::GetInstance().IsPlaying() || RewindManager::GetInstance().IsRewinding())
        {
            // The order matters: the body rotation is built from the new heading and the node
            // rotation from the body's, so that all three agree. Only the Y angle is replaced; the
            // other two stay as the base class gave them.
            state.angles.Y = HeadingOfRotation(visible->GetNodeRotation().getMatrix());
            state.bodyRotation = RotationFromAngles(state.angles);
            state.nodeRotation.setFromMatrix(state.bodyRotation);
        }
    }
    return state;
}

void GameCameraServices::SetCockpitView(RaceCarBase& car, bool on)
{
    if (auto* visible = dynamic_cast<RaceCar*>(&car))
        visible->SetCockpitView(on);
}

void GameCameraServices::ShowCockpitHud(bool cockpit)
{
    MenuHUD::ToggleSpeedMeterVisibility(!cockpit);
    if (cockpit)
        MenuHUD::HideLookBackButton();
    else
        MenuHUD::ShowLookBackButton();
}

bool GameCameraServices::IsFreeCameraActive() const
{
    return g_game && g_game->m_freeCameraActive;
}

int GameCameraServices::GetCurrentStateId() const
{
    return g_game ? g_game->GetCurrentStateId() : -1;
}

int32_t GameCameraServices::GetCurrentPresetIndex() const
{
    return g_game ? g_game->GetCurrentStateConfig().cameraSetup : kNoCameraPreset;
}

std::optional<int> GameCameraServices::GetGameFrameTimeMs() const
{
    // An empty result differs from a frame of 0 ms, which a plain 0 would not.
    if (!g_game)
        return std::nullopt;
    return g_game->GetFrameTime();
}

void GameCameraServices::OnCameraAnimationEnded(bool preparedScene)
{
    // The event is dropped when there is no current state to take it.
    if (BaseState* state = g_game ? g_game->GetCurrentState() : nullptr)
        state->OnEvent(preparedScene ? kPreparedSceneCameraEnded : kSceneCameraEnded);
}

ombrel::scene::CSceneManager* GameCameraServices::GetSceneManager() const
{
    return g_game ? g_game->GetSceneManager() : nullptr;
}

ombrel::scene::ISceneNodeAnimator* GameCameraServices::GetSceneAnimator() const
{
    BaseScene* scene = CurrentScene();
    return scene ? scene->GetSceneAnimator() : nullptr;
}

void GameCameraServices::PrepareSceneForCamera()
{
    if (BaseScene* scene = CurrentScene())
        scene->OnSceneCameraMode();
}

bool GameCameraServices::ClampCameraAboveGround(ombrel::core::vector3df& point)
{
    TrackScene* scene = CurrentTrackScene();
    // False without a track scene too, and the point is then left as it was.
    return scene && scene->ClampCameraAboveGround(point);
}

void GameCameraServices::PushCameraOutOfCars(ombrel::core::vector3df& point)
{
    if (TrackScene* scene = CurrentTrackScene())
        scene->PushCameraOutOfCars(point);
}

bool GameCameraServices::IsTiltSteeringOn() const
{
    // Read from the settings on each call, so a new steering method applies without the camera
    // being told.
    const auto mode = static_cast<SteeringMode>(DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod));
    return g_game && (mode == SteeringMode::Tilt || mode == SteeringMode::TiltWithPedals);
}

bool GameCameraServices::IsCameraTiltEnabled() const
{
    return igm::IsCameraTiltEnabled();
}

bool GameCameraServices::UsesControllerTilt() const
{
    return RaceServices::Get().GetMotion().hasAngle;
}

float GameCameraServices::GetControllerTilt() const
{
    // Returned without a look at `hasAngle`; `UsesControllerTilt` tells whether there is an angle
    // to use.
    return RaceServices::Get().GetMotion().angle;
}

ombrel::core::vector3df GameCameraServices::GetAccelerometer() const
{
    return RaceServices::Get().GetMotion().acceleration;
}

bool GameCameraServices::WasKeyPressed(int keyCode) const
{
    return g_game && g_game->WasKeyPressed(keyCode);
}

Camera* GameCameraServices::GetCurrentCamera() const
{
    return g_game ? g_game->GetCurrentCamera() : nullptr;
}

void GameCameraServices::StartSlowMotion(int easeInMs, int easeOutMs, int totalMs, float timeScale)
{
    // The game takes the total and the scale first and the easing times after them, so 200, 300,
    // 1500 and 0.3 are passed on as 1500, 0.3, 200 and 300.
    if (g_game)
        g_game->StartSlowMotion(static_cast<float>(totalMs), timeScale, static_cast<float>(easeInMs),
                                static_cast<float>(easeOutMs));
}

bool GameCameraServices::IsReplayActive() const
{
    return ReplayManager::GetInstance().IsPlaying();
}

void GameCameraServices::AddRewindEvent(const SRewindEvent& event)
{
    RewindManager::GetInstance().AddEvent(event, IRewindable::kEventDriven);
}

bool GameCameraServices::IsMenuOverFreeCamera() const
{
    const MenuDesc* menu = g_game ? g_game->GetCurrentMenuDesc() : nullptr;
    // False without a menu, and also on the pause menu's first screen, where `GS_IGM` lets touches
    // move the camera.
    return menu && menu->menuId != GetMenuDesc(ToInt(eMenus::Pause401)).menuId;
}

bool GameCameraServices::CanShowStillPicture() const
{
    // The same condition under which `ShowStillPicture` does anything.
    return g_game != nullptr;
}

void GameCameraServices::ShowStillPicture(int durationMs)
{
    if (!g_game)
        return;
    // Set before the fade is switched on, so that it does not begin with an earlier duration.
    g_game->SetTextureFadeDuration(durationMs);
    g_game->EnableTextureFade(true);
}

void GameCameraServices::HideStillPicture()
{
    if (g_game)
        g_game->EnableTextureFade(false);
}
