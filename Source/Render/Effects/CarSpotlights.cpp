/*
 * Tilts a car's beam model with the car's lean and puts its meshes on a render list. The
 * constructor loads the model under this node once; Update then sets the turn and the visibility,
 * and the registering step reads that visibility when the beams are to be listed. If the model did
 * not load, Update still runs but nothing is listed.
 */
#include "Render/Effects/CarSpotlights.h"

#include "App/Core/Log.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"

#include <cmath>

using namespace ombrel;

namespace
{

/// Where the beams sit, relative to the car's node. m
constexpr float kLift = 0.05f;

}  // namespace

CarSpotlights::CarSpotlights(RaceCar& car) : ISceneNode(-1), m_car(car)
{
    setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
    m_model = RenderServices::Get().LoadSceneObject(*this, kModel);
    if (!m_model)
    {
        if (RenderServices::Get().GetVideoDriver())
            LogError("%s: the cars' beams are missing or damaged", kModel);
        return;
    }
    if (auto* mesh = dynamic_cast<scene::IMeshSceneNode*>(FindFirstMeshNode(m_model.get())); mesh && mesh->getMesh())
        m_spotMaterial = mesh->getMesh()->getMaterial(0);
}

CarSpotlights::~CarSpotlights() = default;

const core::aabbox3df& CarSpotlights::getBoundingBox() const
{
    return m_model ? m_model->getBoundingBox() : m_box;
}

void CarSpotlights::Update()
{
    // The up axis of an upright car of unit scale is (0, 1, 0): the tilt settles at 0.
    const core::vector3df up = m_car.GetUpAxis();
    // Moves a twentieth of the remaining way on each call, so the speed follows the call rate. For
    // a car lying on its side the target is 1, and the tilt goes 0, 0.05, 0.0975.
    m_tilt += (1.0f - up.Y - m_tilt) * kTiltSmoothing;
    const float half = m_tilt * kTurnPerTilt * 0.5f;
    setPosition({0.0f, kLift, 0.0f});
    setRotation(core::quaternion(std::sin(half), 0.0f, 0.0f, std::cos(half)));

    // Hidden first, so that the return below without a camera leaves no beams showing.
    setVisible(false);
    const RaceCarScene* scene = m_car.GetScene();
    const scene::ISceneNode* camera = scene ? scene->GetCameraNode() : nullptr;
    if (!camera)
        return;
    const float distance = GetCameraNodePosition(*camera).getDistance(m_car.GetBodyPosition());
    // After the finish only the player's own car keeps its lights.
    setVisible(distance < kVisibleDistance && (!m_car.HasFinished() || m_car.IsPlayer()));
}

bool CarSpotlights::onRegisterSceneNodeInternal(uint32_t part)
{
    if (!isVisible() || !isEffectivelyVisible() || !m_model)
        return false;
    if (const scene::SceneNodePtr beams = m_model->findChildByName(kBeamNode))
        AddMeshChildrenToRenderList(*beams, static_cast<int32_t>(part), kRenderList);
    return false;
}
