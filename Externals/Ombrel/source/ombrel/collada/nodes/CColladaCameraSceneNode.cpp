/*
 * Sets up a camera from its record once, in the constructor; the oriented variant also aims it
 * anew from its world matrix at each registration, before the base class registers it.
 */
#include "ombrel/collada/nodes/CColladaCameraSceneNode.h"

namespace ombrel::collada
{

CColladaCameraSceneNode::CColladaCameraSceneNode(const CColladaDatabase& database, const SCamera& record)
    : CTrackingCameraSceneNode(0), m_database(database), m_record(record)
{
    // The axis value doubles as a row of the identity matrix; a value past Z keeps the base
    // class's up vector.
    if (const E_UP_AXIS axis = database.getRoot().upAxis; axis <= E_UP_AXIS::Z)
        setUpVector(core::kIdentityMatrix4.getAxis(static_cast<size_t>(axis)));

    if (record.isOrthographic)
    {
        setOrthogonal(true);
        setMagY(record.fovyOrMagy);
    }
    else
        setFOV(record.fovyOrMagy);
    setAspectRatio(record.aspectRatio);
    setNearValue(record.zNear);
    setFarValue(record.zFar);
}

bool CColladaOrientedCameraSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    // Far from the origin a near target would lose its direction to rounding.
    const core::vector3df position = getWorldPosition();
    // At (0, 200, -5000) the target lies 5000 direction lengths away.
    const float distance = std::max({1.0f, std::abs(position.X), std::abs(position.Y), std::abs(position.Z)});

    setUpVector(getWorldTransform().transformDirection(getRecord().up));
    CCameraSceneNode::setTarget(getWorldTransform().transformPoint(getRecord().direction * distance));
    return CCameraSceneNode::onRegisterSceneNodeInternal(part);
}

}  // namespace ombrel::collada
