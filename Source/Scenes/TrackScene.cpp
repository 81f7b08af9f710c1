#include "Scenes/TrackScene.h"

#include "Race/Collision/TrackCollision.h"
#include "Race/RaceSimulation.h"
#include "Scenes/SceneGlobals.h"
#include "ombrel/video/texture/ITexture.h"

#include <stdexcept>

TrackScene::TrackScene(int trackIndex, bool isReversed)
    : BaseScene(static_cast<int>(SceneKind::Track)), reversed(isReversed),
      m_simulation(std::make_unique<RaceSimulation>())
{
    g_sceneTemplateIndex = trackIndex;
}

TrackScene::~TrackScene() = default;

void TrackScene::Load() {}

bool TrackScene::Setup(int* /*step*/)
{
    return false;
}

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

void TrackScene::SetPlayerCarHidden(bool /*hide*/) {}

void TrackScene::OnMouseWheel(float /*delta*/) {}

RaceCar* TrackScene::GetRacerAtRankIndex(unsigned index) const
{
    return index < ranking.size() ? ranking[index] : nullptr;
}

ombrel::scene::ISceneNode* TrackScene::GetGridDummy(unsigned slot) const
{
    return gridDummies.at(slot);
}

float TrackScene::GetGridSlotValue(int slot) const
{
    const int index = static_cast<int>(gridSlotValues.size()) - 1 - slot;
    if (index < 0 || index >= static_cast<int>(gridSlotValues.size()))
        return 0.0f;
    return gridSlotValues[index];
}
