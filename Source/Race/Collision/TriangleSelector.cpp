/*
 * Turns mesh triangles into stored sections and tells subclasses which boxes to stop splitting.
 */
#include "Race/Collision/TriangleSelector.h"

TriangleSelector::TriangleSelector(std::span<const MeshTriangle> triangles)
{
    m_sections.reserve(triangles.size());
    for (const MeshTriangle& triangle : triangles)
    {
        // Divided by 256, not 255, so 255 becomes 0.996 and never 1.
        const auto channel = [&triangle](size_t index) { return static_cast<float>(triangle.colour[index]) / 256.0f; };
        m_sections.push_back({triangle.vertices, triangle.surface, {channel(0), channel(1), channel(2)}});
    }
}

bool TriangleSelector::IsDegenerate(const aabbox3df& box)
{
    return nearlyEqual(box.Min, box.Max);
}
