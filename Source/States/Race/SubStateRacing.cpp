#include "States/Race/SubStateRacing.h"

#include "Data/DataBase.h"
#include "States/Race/RaceFlowCars.h"
#include "States/Race/RaceOverlay.h"

namespace
{

constexpr int kPauseKey = 81;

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
    m_cameraChangeRequested = 0;
}

void SubStateRacing::OnKey(int /*eventType*/, int /*keyCode*/)
{
    if (g_game->WasKeyReleased(kPauseKey))
        g_game->ChangeState(eMenus::Pause401, 1);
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
