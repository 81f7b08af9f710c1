/*
 * Moves a camera node towards a stored placement by a fraction of the remaining way per call, so
 * its speed follows the call rate and not the clock. Set stores the goal, Start raises the active
 * flag, and Step then works in two phases: far from the goal it swings the node round the centre,
 * and near it the offset is eased in with a growing blend. The same blend drives the look-at point
 * and the field of view. Finish skips what is left.
 */
#include "Render/Camera/CameraTransition.h"

#include "Render/Particles/ParticleMath.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <algorithm>
#include <cmath>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

namespace
{

constexpr float kFarthest = 1000000.0f;
constexpr float kHighest = 10000000.0f;

bool WithinOnEachAxis(const vector3df& a, const vector3df& b, float tolerance)
{
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance && std::abs(a.Z - b.Z) <= tolerance;
}

/// The rotation matrix of a quaternion that need not be of unit length, applied to v.
vector3df ApplyUnnormalised(const quaternion& q, const vector3df& v)
{
    const float x = q.X, y = q.Y, z = q.Z, w = q.W;
    return {(1 - 2 * (y * y + z * z)) * v.X + 2 * (x * y - z * w) * v.Y + 2 * (x * z + y * w) * v.Z,
            2 * (x * y + z * w) * v.X + (1 - 2 * (x * x + z * z)) * v.Y + 2 * (y * z - x * w) * v.Z,
            2 * (x * z - y * w) * v.X + 2 * (y * z + x * w) * v.Y + (1 - 2 * (x * x + y * y)) * v.Z};
}

}  // namespace

void CameraTransition::Set(const vector3df& position, const vector3df& newTarget, const vector3df& newCentre,
                           float newFov, float newMinHeight, float newMinDistance)
{
    // Kept relative to the centre, because Step turns and scales this vector about it: position
    // (10, 2, 0) with centre (4, 0, 0) is stored as (6, 2, 0).
    offset = position - newCentre;
    target = newTarget;
    centre = newCentre;
    fov = newFov;
    minHeight = newMinHeight;
    minDistance = newMinDistance;
    blend = 0.1f;
}

void CameraTransition::Start()
{
    active = true;
    blend = 0.1f;
}

// The active flag is written here but not tested, so a call after Stop still moves the node and
// may set the flag again.
void CameraTransition::Step(ombrel::scene::CCameraSceneNode* node)
{
    if (!node)
        return;
    // The centre, the wanted place and the lowest height are the world's; a scene's camera hangs under a holder.
    ombrel::core::matrix4f placement = node->getWorldTransform();
    const vector3df position = node->getWorldPosition();
    vector3df relative = position - centre;
    bool moving = true;

    if (WithinOnEachAxis(relative, offset, 0.5f))
    {
        // Grows by 0.01 a step, so about ninety steps in this phase bring it from 0.1 to 1, where
        // the whole remainder is covered at once. Without the growth the node would creep ever
        // more slowly towards the goal.
        blend = std::clamp(blend + 0.01f, 0.1f, 1.0f);
        relative += (offset - relative) * blend;
        moving = !WithinOnEachAxis(relative, offset, 0.001f);
        placement.setTranslation(centre + relative);
    }
    else
    {
        // Leaving the near range, for instance after a new Set, makes the next ease-in start
        // slowly again.
        blend = 0.1f;
        const float length = relative.getLength();
        // Closes a fifth of the gap in distance: 10 away with 5 wanted gives 9.
        float distance = length + 0.2f * (offset.getLength() - length);
        distance = distance > kFarthest ? kFarthest : std::max(distance, minDistance);
        const vector3df from = length > 0.0f ? relative / length : relative;
        const float offsetLength = offset.getLength();
        const vector3df to = offsetLength > 0.0f ? offset / offsetLength : offset;
        // Scaling a unit quaternion by 0.3 scales the turning part of its matrix by 0.09, so the
        // direction is mixed as 0.91 of the old and 0.09 of the new: (1, 0, 0) turning to (0, 1,
        // 0) gives (0.91, 0.09, 0). Normalising it would bring back the full turn in one step.
        const quaternion turn = RotationBetweenVectors(from, to) * 0.3f;
        const vector3df moved = ApplyUnnormalised(turn, from) * distance;
        vector3df next = centre + moved;
        const float height = centre.Y + moved.Y;
        next.Y = height > kHighest ? kHighest : std::max(height, minHeight);
        placement.setTranslation(next);
    }
    node->setWorldTransform(placement);

    const vector3df oldTarget = node->getTarget();
    const vector3df newTarget = oldTarget + (target - oldTarget) * blend;
    // Rest is judged by the length of this step, not by the way left: with blend 0.1, a remaining
    // 0.005 moves 0.0005 and counts as settled.
    const bool targetMoving = !WithinOnEachAxis(newTarget, oldTarget, 0.001f);
    node->setTarget(newTarget);

    const float oldFov = node->getFOV();
    const float newFov = oldFov + blend * (fov - oldFov);
    node->setFOV(newFov);
    const bool fovMoving = std::abs(oldFov - newFov) > 0.001f;

    active = moving || targetMoving || fovMoving;
}

void CameraTransition::Finish(ombrel::scene::CCameraSceneNode* node)
{
    if (!active || !node)
        return;
    active = false;
    ombrel::core::matrix4f placement = node->getWorldTransform();
    placement.setTranslation(centre + offset);
    node->setWorldTransform(placement);
    node->setTarget(target);
    node->setFOV(fov);
}
