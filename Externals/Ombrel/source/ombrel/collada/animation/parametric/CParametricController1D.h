#pragma once

#include "ombrel/collada/animation/parametric/CParametricControllerBase.h"

namespace ombrel::collada
{

/// Clips along an axis. Beyond the outermost ones the nearest plays alone.
class CLinearParametricController1D final : public CParametricControllerBase
{
public:
    explicit CLinearParametricController1D(const SSource& source);

    int getInputCount() const override { return 2; }
    SParametricResult computeWeights(const core::vector3df& parameter) const override;

    float toBlendSpace(const core::vector3df& parameter) const { return parameter.dot(*m_space.axis); }
    core::vector3df fromBlendSpace(float position) const { return *m_space.axis * position; }

private:
    const SLinearBlendSpace& m_space;
};

/// Clips around a circle, joined by arcs. Off the arcs the nearest plays alone.
class CAngularParametricController1D final : public CParametricControllerBase
{
public:
    explicit CAngularParametricController1D(const SSource& source);

    int getInputCount() const override { return 2; }
    SParametricResult computeWeights(const core::vector3df& parameter) const override;

    /// The phase: the fraction of a full turn, from 0 to 1.
    float toBlendSpace(const core::vector3df& parameter) const;
    core::vector3df fromBlendSpace(float phase) const { return m_frame.getDirection(core::kTwoPi * phase); }

private:
    SParametricResult chooseNearestKey(float phase) const;

    const SAngularBlendSpace& m_space;
    SAxisFrame m_frame;
};

}  // namespace ombrel::collada
