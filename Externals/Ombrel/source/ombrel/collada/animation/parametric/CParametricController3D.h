#pragma once

#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

#include <optional>

namespace ombrel::collada
{

/// Clips at the corners of tetrahedra. A parameter outside them all gives no weights.
class CParametricController3D : public CParametricControllerBase
{
public:
    explicit CParametricController3D(const SSource& source);

    int getInputCount() const override { return 4; }
    SParametricResult computeWeights(const core::vector3df& parameter) const override;

protected:
    std::optional<SParametricResult> mixAt(const core::vector3df& point, const core::vector3df& parameter) const;

    const SVolumeBlendSpace& m_space;
};

/// The same in the coordinates radius, angle in radians and height.
class CCylindricalParametricController3D final : public CParametricController3D
{
public:
    explicit CCylindricalParametricController3D(const SSource& source);

    SParametricResult computeWeights(const core::vector3df& parameter) const override;

    core::vector3df toBlendSpace(const core::vector3df& parameter) const;
    core::vector3df fromBlendSpace(const core::vector3df& point) const;

private:
    SAxisFrame m_frame;
};

}  // namespace ombrel::collada
