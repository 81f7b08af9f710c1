#include "Scenes/TrackScene.h"

#include "App/Game.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/NavLineManager.h"

void TrackScene::UpdateDrivingLine()
{
    const RaceCarBase* local = GetLocalRacerBase();
    NavLineManager& lines = NavLineManager::GetInstance();
    if (!local || !lines.HasLines())
        return;
    const int point = lines.FindClosestPoint(kMainNavLine, local->GetPosition());
    m_currentTargetSpeed = point >= 0 ? local->GetTargetSpeed(kMainNavLine, point) : 0.0f;
    if (optimalLineNode)
        optimalLineNode->setVisible(!(g_game && g_game->m_introRunning));
}
