#include "States/Race/SubStateRacing.h"

#include "App/GameApp.h"
#include "Data/DataBase.h"
#include "Menus/MenuManager.h"
#include "Menus/Race/MenuHUD.h"
#include "Render/Camera/Camera.h"
#include "States/Race/RaceFlowCars.h"
#include "States/Race/RaceOverlay.h"

namespace
{

constexpr int kPauseKey = 81;
constexpr int kCameraKey = 10;
constexpr int kLookBackKey = 11;
constexpr int kWheelMethod = 2;
constexpr int kLastCameraMode = 22;
constexpr uint64_t kCameraChangeIntervalMs = 1000;

}  // namespace

void SubStateRacing::Enter()
{
    g_game->m_raceRunning = true;
    m_cameraChangeRequested = 0;
    m_lookBack = 0;
    m_rivalCar = nullptr;
    raceflow::ForEachCar([](RaceCarBase& car, int) { car.EnableSpeedCap(); });
}

void SubStateRacing::Update(int /*dtMs*/)
{
    DataBase& settings = DataBase::GetInstance();
    if (settings.ReadInt(eDBLabel::ControlMethod) == kWheelMethod)
        settings.WriteToDB<double>(eDBLabel::SteeringPercent, static_cast<double>(MenuHUD::GetWheelValue()) * 100.0);
    UpdateCamera();
}

void SubStateRacing::UpdateRivalNameplate()
{
}

RaceCar* SubStateRacing::FindNearestOpponent(float* /*distance*/)
{
    return nullptr;
}

void SubStateRacing::UpdateCamera()
{
    Camera* camera = g_game->GetCurrentCamera();
    if (!camera)
    {
        m_cameraChangeRequested = 0;
        return;
    }
    camera->SetLookBack(m_lookBack != 0 || g_game->IsKeyDown(kLookBackKey));

    // A request within a second of the last change is dropped, not deferred.
    const int64_t now = GameApp::GetElapsedTime();
    if (static_cast<uint64_t>(now - s_lastCameraChangeMs) < kCameraChangeIntervalMs)
    {
        m_cameraChangeRequested = 0;
        return;
    }
    if (!m_cameraChangeRequested)
        return;
    s_lastCameraChangeMs = static_cast<int32_t>(now);
    camera->SetMode(camera->GetNextSelectableMode(), true);
    m_cameraChangeRequested = 0;
}

void SubStateRacing::OnKey(int /*eventType*/, int /*keyCode*/)
{
    if (g_game->WasKeyReleased(kCameraKey))
        if (Camera* camera = g_game->GetCurrentCamera())
            camera->SetMode(camera->GetMode() + 1 > kLastCameraMode ? 0 : camera->GetMode() + 1, true);
    if (g_game->WasKeyReleased(kPauseKey))
    {
        g_game->ChangeState(eMenus::Pause401, 1);
        MenuHUD::HideHUD();
        if (MenuManager* menus = MenuManager::Instance(); menus && menus->IsMovieLoaded(kMovieHUD))
            menus->CallMovie(kMovieHUD, "MenuHUD", "hideAndDisableAllControlSchemes");
    }
}

void SubStateRacing::Exit()
{
    g_game->m_raceRunning = false;
    g_game->GetRaceOverlay().SetMode(0);
    DataBase::GetInstance().WriteToDB<double>(eDBLabel::SteeringPercent, 0.0);
    m_rivalCar = nullptr;
}

void SubStateRacing::Suspend()
{
    DataBase::GetInstance().WriteToDB<double>(eDBLabel::SteeringPercent, 0.0);
    m_cameraChangeRequested = 0;
    m_lookBack = 0;
}

void SubStateMenuScene::OnKey(int /*eventType*/, int /*keyCode*/)
{
}
