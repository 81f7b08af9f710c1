/*
 * Keeps a glow model under one lamp of a car and shows it by camera distance. The lamp index picks
 * the front or back model when the node is built, and the same index finds the lamp's node at each
 * Update, which moves the glow after it. If the model did not load, the node reports its own box
 * as its bounds.
 */
#include "Render/Effects/HeadlightReflection.h"

#include "Render/Car/RaceCar.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"

using namespace ombrel;

HeadlightReflection::HeadlightReflection(RaceCar& car, int lampIndex)
    : ISceneNode(-1), m_lampIndex(lampIndex), m_car(car)
{
    setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
    const bool back = IsBackLamp(lampIndex);
    m_model = RenderServices::Get().LoadSceneObject(*this, back ? kBackModel : kFrontModel);
    if (m_model)
        if (auto* mesh = dynamic_cast<scene::IMeshSceneNode*>(FindFirstMeshNode(m_model.get()));
            mesh && mesh->getMesh())
            m_material = mesh->getMesh()->getMaterial(0);
    if (back)
        setRotation(core::quaternion(0.0f, 1.0f, 0.0f, -4.371139e-8f));  // half a turn about the vertical
    if (GameSceneManager* scenes = GameSceneManager::GetInstance())
        scenes->SetHeadlightReflections(true);
}

HeadlightReflection::~HeadlightReflection()
{
    setVisible(false);
}

const core::aabbox3df& HeadlightReflection::getBoundingBox() const
{
    return m_model ? m_model->getBoundingBox() : m_box;
}

void HeadlightReflection::Update()
{
    const scene::ISceneNode* root = m_car.GetRootNode();
    const scene::CCameraSceneNode* camera = RenderServices::Get().GetCameraNode();
    // When the car has no node for this part, the glow stays where it was last put.
    if (const scene::SceneNodePtr lamp = m_car.GetPartNode(m_lampIndex))
    {
        core::vector3df position = lamp->getPosition();
        position.Y -= kDropBelowLamp;
        setPosition(position);
    }
    // Without both nodes there is no distance to measure, so the glow hides, though it has already
    // moved.
    if (!root || !camera)
    {
        setVisible(false);
        return;
    }
    setVisible(root->getWorldPosition().getDistance(camera->getWorldPosition()) < kVisibleDistance);
}
