/*
 * Lays a ribbon as pairs of vertices, each joined to the pair before it by two triangles. Update
 * takes the node's world position, skips moves that are too short and gives the rest to AddPair;
 * when the slice is full, Wrap first carries the last pair to the front, so the strip goes on over
 * its oldest vertices. Until a trail has handed out a slice, Update does nothing.
 */
#include "Render/Trails/TrailSceneNode.h"

#include "Render/Trails/Trail.h"

using namespace ombrel;

namespace
{

constexpr float kRestartLift = 0.01f;
constexpr int kQuadIndices = 6;

}  // namespace

TrailSceneNode::TrailSceneNode() : ISceneNode(-1) {}

TrailSceneNode::~TrailSceneNode()
{
    // Its trail must not keep drawing from a node that is gone.
    if (m_trail)
        m_trail->RemoveNode(*this);
}

void TrailSceneNode::Reset()
{
    m_vertexCount = 0;
    m_indexWrite = 0;
    m_indexCount = 0;
    m_restart = true;
}

void TrailSceneNode::Wrap(bool fadeOld)
{
    m_vertices[0] = m_vertices[m_vertexCapacity - 2];
    m_vertices[1] = m_vertices[m_vertexCapacity - 1];
    m_vertexCount = 2;
    m_indexWrite = 0;
    m_indexCount = static_cast<uint16_t>(m_indexCapacity - kQuadIndices);
    // Dropping the first quad makes each new quad replace the old one whose vertices are being
    // overwritten. With 4 segments the list holds quads that start at n = 2, 4 and 6; after the
    // shift the one of n = 4 is first. It uses vertices 2 to 5, and the next pair overwrites 2 and
    // 3 and takes its place in the list.
    std::copy(m_indices.begin() + kQuadIndices, m_indices.begin() + m_indexCapacity, m_indices.begin());
    if (fadeOld && m_vertexCapacity > 4)
    {
        m_vertices[3].colour.A = 0;
        m_vertices[4].colour.A = 0;
    }
}

void TrailSceneNode::AddPair(const core::vector3df& point, const core::vector3df& side, float v, float lift,
                             bool fadeOld, const video::SColor* colours)
{
    const core::vector3df left = point + side;
    const core::vector3df right = point - side;
    const float uLeft = swapU ? m_uSecond : m_uFirst;
    const float uRight = swapU ? m_uFirst : m_uSecond;
    const core::vector3df above = point + core::vector3df(0.0f, 1.0f, 0.0f);
    const auto write = [&](uint16_t slot, const core::vector3df& position, float u, float height) {
        m_vertices[slot] = {position + core::vector3df(0.0f, height, 0.0f), u, v, above,
                            colours ? colours[slot] : colour};
    };

    if (m_restart)
    {
        // The first pair has nothing to join, so it writes no indices.
        m_currentV = v;
        write(m_vertexCount, left, uLeft, kRestartLift);
        write(static_cast<uint16_t>(m_vertexCount + 1), right, uRight, kRestartLift);
        m_vertexCount = static_cast<uint16_t>(m_vertexCount + 2);
        m_restart = false;
        return;
    }

    const uint16_t n = m_vertexCount;
    const uint16_t f = m_firstVertex;
    // With n = 2 in a slice that starts at 400, the triangles are 402, 401, 400 and 402, 403, 401.
    const uint16_t quad[kQuadIndices] = {static_cast<uint16_t>(n + f),     static_cast<uint16_t>(n + f - 1),
                                         static_cast<uint16_t>(n + f - 2), static_cast<uint16_t>(n + f),
                                         static_cast<uint16_t>(n + f + 1), static_cast<uint16_t>(n + f - 1)};
    std::copy(std::begin(quad), std::end(quad), m_indices.begin() + m_indexWrite);
    m_indexWrite = static_cast<uint16_t>(m_indexWrite + kQuadIndices);
    write(n, left, uRight, lift);
    write(static_cast<uint16_t>(n + 1), right, uLeft, lift);
    m_vertexCount = static_cast<uint16_t>(m_vertexCount + 2);
    if (m_indexCount < m_indexCapacity)
        m_indexCount = static_cast<uint16_t>(m_indexCount + kQuadIndices);
    else if (fadeOld)
    {
        m_vertices[(m_vertexCount + 1) % m_vertexCapacity].colour.A = 0;
        m_vertices[(m_vertexCount + 2) % m_vertexCapacity].colour.A = 0;
    }
}

void TrailSceneNode::Update()
{
    const core::vector3df point = getWorldPosition();
    if (m_vertexCapacity == 0 || !m_vertices)
        return;
    if (m_vertexCount >= m_vertexCapacity)
        Wrap(true);
    if (!m_restart)
    {
        // A skipped move leaves m_lastPoint alone, so slow movement adds up until it is far enough
        // for a pair.
        if (m_lastPoint.getDistanceSquared(point) < m_minimumDistance * m_minimumDistance)
            return;
        m_currentV += vIncrement;
    }
    const core::vector3df side = getWorldTransform().getAxis(0) * -(m_width / 2.0f);
    AddPair(point, side, m_restart ? 0.0f : m_currentV, 0.0f, true, nullptr);
    m_lastPoint = point;
}
