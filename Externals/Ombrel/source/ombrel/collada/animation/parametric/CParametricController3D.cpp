/*
 * Finds the tetrahedron that holds a point and mixes the clips at its corners. The base class uses
 * the parameter itself as the point; the cylindrical one searches by radius, angle and height, and
 * tries the angle a second time one turn away. Outside all tetrahedra there is no move to a
 * nearest clip: the result has no clips and keeps the parameter.
 */
#include "ombrel/collada/animation/parametric/CParametricController3D.h"

#include "ombrel/collada/animation/parametric/SimplexSearch.h"

namespace ombrel::collada
{

CParametricController3D::CParametricController3D(const SSource& source)
    : CParametricControllerBase(source), m_space(*source.record.space.as<SVolumeBlendSpace>())
{
}

SParametricResult CParametricController3D::computeWeights(const core::vector3df& parameter) const
{
    return mixAt(parameter, parameter).value_or(SParametricResult{{}, parameter});
}

// The point is what is searched for, in blend space, while parameter is what the result reports.
// An empty optional means a miss, which lets the cylindrical controller try again.
std::optional<SParametricResult> CParametricController3D::mixAt(const core::vector3df& point,
                                                                const core::vector3df& parameter) const
{
    const auto hit = simplex::locate(m_space, m_space.tetrahedra.get(), m_space.tetrahedronIndices,
                                     std::array{point.X, point.Y, point.Z});
    if (!hit.simplex)
        return std::nullopt;
    return simplex::mix(m_space.getMixTables(), *hit.simplex, hit.coordinates, parameter);
}

CCylindricalParametricController3D::CCylindricalParametricController3D(const SSource& source)
    : CParametricController3D(source), m_frame(*m_space.axes)
{
}

SParametricResult CCylindricalParametricController3D::computeWeights(const core::vector3df& parameter) const
{
    core::vector3df point = toBlendSpace(parameter);
    if (const auto result = mixAt(point, parameter))
        return *result;
    // The tetrahedra may reach across the half turn.
    point.Y += point.Y > 0.0f ? -core::kTwoPi : core::kTwoPi;
    return mixAt(point, parameter).value_or(SParametricResult{{}, parameter});
}

// X is the distance from the up axis, Y the angle in radians and Z the height along that axis.
core::vector3df CCylindricalParametricController3D::toBlendSpace(const core::vector3df& parameter) const
{
    return {std::hypot(parameter.dot(m_frame.side), parameter.dot(m_frame.reference)), m_frame.getAngle(parameter),
            parameter.dot(m_frame.up)};
}

// The inverse of toBlendSpace; angles a full turn apart give the same vector.
core::vector3df CCylindricalParametricController3D::fromBlendSpace(const core::vector3df& point) const
{
    return m_frame.up * point.Z + m_frame.getDirection(point.Y) * point.X;
}

}  // namespace ombrel::collada
