/*
 * Turns a box given by position, size and Euler angles into six world-space faces at construction,
 * and tests a point by asking whether it lies strictly on the inner side of all of them. A box
 * that moves needs a new shape.
 */
#include "Race/Triggers/TriggerBoxShape.h"

#include "ombrel/core/Math.h"
#include "ombrel/core/quaternion.h"

#include <algorithm>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

TriggerBoxShape::TriggerBoxShape(const vector3df& position, const vector3df& size, const vector3df& rotation)
{
    const quaternion turn = quaternion::fromEuler(rotation * ombrel::core::kDegreesToRadians).getNormalized();
    const vector3df half = size / 2.0f;
    const vector3df middle(0.0f, 0.0f, half.Z);

    for (size_t face = 0; face < m_faces.size(); ++face)
    {
        // The faces come in pairs per axis, positive side first. Face 4 is +z and lies at middle
        // plus half, the full height; face 5 is -z and falls on the position itself.
        const size_t axis = face / 2;
        vector3df outwards;
        outwards[axis] = face % 2 == 0 ? half[axis] : -half[axis];
        m_faces[face] = {position + turn * (middle + outwards), (turn * outwards).getNormalized()};
    }
}

std::unique_ptr<ITriggerShape> TriggerBoxShape::Create(const vector3df& position, const vector3df& size,
                                                       const vector3df& rotation)
{
    return std::make_unique<TriggerBoxShape>(position, size, rotation);
}

bool TriggerBoxShape::Contains(const vector3df& point) const
{
    return std::ranges::all_of(m_faces,
                               [&](const Face& face) { return (face.centre - point).dot(face.normal) > 0.0f; });
}
