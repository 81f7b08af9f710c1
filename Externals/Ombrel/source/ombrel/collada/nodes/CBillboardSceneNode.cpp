/*
 * Turns a node to the active camera about its parent's position. recomputeWorldTransform gets a
 * rotation from computeOrientation, joins it with the parent's world matrix and the local
 * transformation, and marks the world box dirty. getTransformedBoundingBox later renews that box
 * on demand, using the widened local box from updateBoundingBox and the parent's matrix, so the
 * turn itself never enters the box.
 */
#include "ombrel/collada/nodes/CBillboardSceneNode.h"

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

namespace ombrel::collada
{
namespace
{

using core::matrix4f;
using core::vector3df;

vector3df unitCross(const vector3df& a, const vector3df& b)
{
    return a.cross(b).getNormalized();
}

/// The rotation about `up` that brings `front` nearest to `direction`.
matrix4f swingAbout(const vector3df& up, const vector3df& front, const vector3df& direction)
{
    // Crossing with `up` twice leaves the part of a vector that is perpendicular to `up`. With up
    // (0, 1, 0) and direction (3, 4, 0) the first product is (0, 0, -3) and the second (3, 0, 0),
    // so `to` is (1, 0, 0).
    const vector3df to = unitCross(up.cross(direction), up);
    const vector3df from = unitCross(unitCross(up, front), up);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN. The
    // angle from acos has no sign, so the next line takes it from the side of `up` on which from x
    // to lies.
    const float angle = std::acos(std::clamp(to.dot(from), -1.0f, 1.0f));
    return core::quaternion::fromAxisAngle(up, up.dot(from.cross(to)) < 0.0f ? -angle : angle).getMatrix();
}

/// The rotation that carries the frame of `front` and `up` onto `target`; all zeros when they make no frame.
matrix4f turnOnto(const matrix4f& target, const vector3df& front, const vector3df& up)
{
    const vector3df right = unitCross(up, front);
    matrix4f inverse;
    if (!matrix4f::fromAxes(right, unitCross(front, right), front).getInverse(inverse))
        return matrix4f::fromScale({});
    return target * inverse;
}

}  // namespace

CBillboardSceneNode::CBillboardSceneNode(const CColladaDatabase& database, const SNode& record)
    : CSceneNode(database, &record), m_billboard(*record.billboard)
{
}

bool CBillboardSceneNode::recomputeWorldTransform()
{
    const auto camera = getSceneManager() ? getSceneManager()->getActiveCamera() : nullptr;
    if (!camera || !getParent())
        return CSceneNode::recomputeWorldTransform();

    const vector3df pivot = getParent()->getWorldPosition();
    const core::aabbox3df pivotBox(pivot - vector3df(1.0f), pivot + vector3df(1.0f));
    if (camera->getViewFrustum().testBox(scene::ECT_FRUSTUM_BOX, pivotBox) == scene::E_BOX_RELATION::Outside)
        return false;

    matrix4f frame = computeOrientation(*camera, pivot) * getParent()->getWorldTransform();
    // The orientation has also swung the parent's translation: a half turn about Y would take a
    // parent at (5, 0, 0) to (-5, 0, 0). Putting the pivot back keeps the turn in place.
    frame.setTranslation(pivot);
    m_worldTransform = frame * getLocalTransform();
    setFlags(scene::ESNF_WORLD_IS_IDENTITY, false);
    setFlags(scene::ESNF_WORLD_BOX_DIRTY);
    return true;
}

matrix4f CBillboardSceneNode::computeOrientation(const scene::CCameraSceneNode& camera, const vector3df& pivot) const
{
    const matrix4f& parent = getParent()->getWorldTransform();
    const vector3df front = parent.transformDirection(m_billboard.front).getNormalized();
    const vector3df up = parent.transformDirection(m_billboard.up).getNormalized();

    // For a pure rotation the transpose is the inverse, so these axes are the camera's right, up
    // and back in world space.
    const matrix4f view = camera.getViewMatrix().getTransposed();
    vector3df right = view.getAxis(0);
    vector3df cameraUp = view.getAxis(1);
    vector3df back = view.getAxis(2);
    if (!m_billboard.isParallelToScreen())
    {
        back = (camera.getWorldPosition() - pivot).getNormalized();
        right = unitCross(cameraUp, back);
        cameraUp = back.cross(right);
    }
    return m_billboard.turnsAboutUpOnly() ? swingAbout(up, front, back)
                                          : turnOnto(matrix4f::fromAxes(right, cameraUp, back), front, up);
}

void CBillboardSceneNode::updateBoundingBox()
{
    CSceneNode::updateBoundingBox();
    const float radius = std::max(m_box.Min.getLength(), m_box.Max.getLength());
    for (size_t axis = 0; axis < 3; ++axis)
    {
        // A turn about a coordinate axis keeps the extent along it, so with up (0, 1, 0) the Y
        // range stays. A slanted up vector equals none of the axes, and all three ranges are
        // replaced.
        if (m_billboard.turnsAboutUpOnly() && m_billboard.up == core::kIdentityMatrix4.getAxis(axis))
            continue;
        m_box.Min[axis] = -radius;
        m_box.Max[axis] = radius;
    }
}

const core::aabbox3df& CBillboardSceneNode::getTransformedBoundingBox() const
{
    if (!getParent())
        return CSceneNode::getTransformedBoundingBox();
    if (hasFlags(scene::ESNF_WORLD_BOX_DIRTY))
    {
        m_worldBox = m_box;
        getParent()->getWorldTransform().transformBox(m_worldBox);
        m_flags &= ~scene::ESNF_WORLD_BOX_DIRTY;
    }
    return m_worldBox;
}

}  // namespace ombrel::collada
