#pragma once

#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

namespace ombrel::collada
{

/// Clips at the corners of triangles. A parameter outside them all is moved to the nearest edge of the boundary.
class CParametricController2D : public CParametricControllerBase
{
public:
    using Point = std::array<float, 2>;

    int getInputCount() const override { return 3; }

protected:
    using SEdge = STriangulatedBlendSpace::SEdge;

    /// The point of an edge that is nearest to a parameter.
    struct SEdgePoint
    {
        core::vector3df point;
        float t = 0.0f;         ///< the weight of the edge's second corner
        float distance = 0.0f;  ///< in any measure that grows with it
    };

    explicit CParametricController2D(const SSource& source);

    virtual SEdgePoint findNearestOnEdge(const core::vector3df& point, const core::vector3df& from,
                                         const core::vector3df& to) const = 0;

    const core::vector3df& getCorner(int32_t triangle, uint32_t corner) const;
    SParametricResult mixTriangle(int32_t triangle, const std::array<float, 3>& coordinates,
                                  const core::vector3df& projected) const;
    SParametricResult mixNearestEdge(const core::vector3df& point) const;

    const STriangulatedBlendSpace& m_space;
};

/// The triangles lie in a plane, onto which the parameter is projected.
class CProjectedParametricController2D final : public CParametricController2D
{
public:
    explicit CProjectedParametricController2D(const SSource& source) : CParametricController2D(source) {}

    SParametricResult computeWeights(const core::vector3df& parameter) const override;

    Point toBlendSpace(const core::vector3df& parameter) const;
    core::vector3df fromBlendSpace(const Point& point) const;
    core::vector3df project(const core::vector3df& parameter) const { return fromBlendSpace(toBlendSpace(parameter)); }

private:
    SEdgePoint findNearestOnEdge(const core::vector3df& point, const core::vector3df& from,
                                 const core::vector3df& to) const override;
};

/// The corners are directions. Each of up to eight charts is the central projection onto the plane that touches the
/// unit sphere at the diagonal of one octant; bits 0, 1 and 2 of a chart's number make X, Y and Z negative.
class CDirectionalParametricController2D final : public CParametricController2D
{
public:
    explicit CDirectionalParametricController2D(const SSource& source) : CParametricController2D(source) {}

    SParametricResult computeWeights(const core::vector3df& direction) const override;

    static Point toBlendSpace(const core::vector3df& direction, uint32_t chart);
    static core::vector3df fromBlendSpace(const Point& point, uint32_t chart);
    /// The zero vector becomes the X axis.
    static core::vector3df normalizeDirection(const core::vector3df& direction);

private:
    SEdgePoint findNearestOnEdge(const core::vector3df& point, const core::vector3df& from,
                                 const core::vector3df& to) const override;
    std::array<float, 3> intersectTriangle(int32_t triangle, const core::vector3df& direction) const;
};

}  // namespace ombrel::collada
