#pragma once

#include "Race/Collision/MeshTriangle.h"

#include <array>
#include <span>
#include <vector>

/// A triangle as the selectors keep and return it.
struct TriangleSection
{
    triangle3df vertices;
    SurfaceType surface = SurfaceType::Asphalt;
    std::array<float, 3> colour{};  ///< Each from 0 to just under 1.
};

/// One triangle list of the collision file; subclasses add a tree to search it.
///
/// Their queries fill `out` as far as it reaches and return how many entries they wrote. A transform applies to the
/// triangles returned, not to the search.
class TriangleSelector
{
public:
    int GetTriangleCount() const { return static_cast<int>(m_sections.size()); }

protected:
    explicit TriangleSelector(std::span<const MeshTriangle> triangles);
    ~TriangleSelector() = default;

    /// A box that is no more than a point is not worth splitting.
    static bool IsDegenerate(const aabbox3df& box);

    std::vector<TriangleSection> m_sections;  ///< In file order.
};
