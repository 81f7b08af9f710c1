/*
 * Feeds a ribbon with points handed in by the caller: AllocateColours must run once the node has
 * its slice of vertices, because AddPoint adds nothing until there is a colour for each vertex
 * slot.
 */
#include "Render/Trails/OptimalLineTrailSceneNode.h"

namespace
{

constexpr float kLift = 0.25f;

}  // namespace

void OptimalLineTrailSceneNode::AllocateColours()
{
    colours.assign(m_vertexCapacity, ombrel::video::SColor(0, 0, 0, 0));
}

void OptimalLineTrailSceneNode::AddPoint(const ombrel::core::vector3df& position, const ombrel::core::vector3df& side,
                                         float vValue)
{
    m_point = position;
    m_side = side;
    if (m_vertexCapacity == 0 || !m_vertices || colours.size() < m_vertexCapacity)
        return;
    if (m_vertexCount >= m_vertexCapacity)
        Wrap(false);
    m_currentV = vDivisor != 0.0f ? vValue / vDivisor : vValue;
    AddPair(position, side * (m_width / 2.0f), m_currentV, kLift, false, colours.data());
    m_lastPoint = position;
}
