/*
 * Keeps nested masks as triangle lists, one level for each mask in force, and cuts an inner mask
 * to the one around it as its triangles arrive. `push` must open a level before `capture` may fill
 * it; `pop` closes the level but leaves z alone, so a later mask of the frame gets a new value.
 */
#include "swfplayer/render/MaskStack.h"

namespace swfplayer
{
namespace
{

constexpr float kZStep = 0.001f;

}

void MaskStack::reset()
{
    m_depth = 0;
    m_z = 0.0f;
}

void MaskStack::push()
{
    if (m_depth == static_cast<int>(m_levels.size()))
        m_levels.emplace_back();
    m_levels[m_depth++].clear();
    m_z += kZStep;
}

void MaskStack::pop()
{
    if (m_depth > 0)
        --m_depth;
}

void MaskStack::capture(std::span<const MeshVertex> vertices, std::span<const uint16_t> indices, bool isStrip)
{
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    const auto corner = [&](size_t i) { return vertices[indices.empty() ? i : indices[i]].position; };
    // Not written as `count - 2`, which would wrap around for an empty mesh; one or two leftover
    // corners are ignored.
    for (size_t i = 0; i + 2 < count; i += isStrip ? 1 : 3)
        addTriangle({corner(i), corner(i + 1), corner(i + 2)});
}

void MaskStack::addTriangle(const Tessellator::Triangle& triangle)
{
    std::vector<Point>& points = m_levels[m_depth - 1];
    if (m_depth == 1)
    {
        points.insert(points.end(), triangle.begin(), triangle.end());
        return;
    }

    if (!m_clipper)
        m_clipper = std::make_unique<Tessellator>(Tessellator::Winding::AtLeastTwo);
    const std::vector<Point>& outer = m_levels[m_depth - 2];
    for (size_t i = 0; i < outer.size(); i += 3)
        m_clipper->intersectTriangles(triangle, {outer[i], outer[i + 1], outer[i + 2]}, points);
}

}  // namespace swfplayer
