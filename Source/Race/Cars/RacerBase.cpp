/*
 * Holds what racers share without physics or race rules: the wheels' spin, and a scene node that
 * takes over a cached position and rotation. The node may be missing, so its users test for it
 * first.
 */
#include "Race/Cars/RacerBase.h"

#include "Race/RaceServices.h"
#include "ombrel/scene/ISceneNode.h"

namespace
{

float Turned(float angle, float by)
{
    // Keeps the sign and handles several turns at once: 6.0 + 0.5 = 6.5 becomes about 0.217, and
    // -6.5 about -0.217.
    angle += by;
    return std::abs(angle) > ombrel::core::kTwoPi ? std::fmod(angle, ombrel::core::kTwoPi) : angle;
}

}  // namespace

RacerBase::RacerBase(int racerId, int carIndex, int carId) : m_racerId(racerId), m_carIndex(carIndex), m_carId(carId) {}

RacerBase::~RacerBase()
{
    if (m_rootNode)
        m_rootNode->remove();
    m_rootNode.reset();
    RaceServices::Get().FlushVideoDriver();
}

void RacerBase::LoadModels(int carIndex, int carId)
{
    m_carIndex = carIndex;
    m_carId = carId;
}

void RacerBase::Update(int dtMs)
{
    // On the grid the wheels stand, unless the game is paused.
    const RaceServices& services = RaceServices::Get();
    if (services.IsCountdownRunning() && !services.IsPaused())
        return;
    const float seconds = static_cast<float>(dtMs) * 0.001f;
    m_wheelAngleA = Turned(m_wheelAngleA, m_wheelRateA * seconds);
    m_wheelAngleB = Turned(m_wheelAngleB, m_wheelRateB * seconds);
}

void RacerBase::PushNodeTransform()
{
    if (!m_rootNode)
        return;
    m_rootNode->setRotation(m_nodeRotation);
    m_rootNode->setPosition(m_nodePosition);
    // Comes last so that the world transform includes both the new rotation and the new position.
    m_rootNode->updateWorldTransform();
}

void RacerBase::SetRootNodeVisible(bool visible)
{
    if (m_rootNode)
        m_rootNode->setVisible(visible);
}
