/*
 * Turns a parameter into clip weights along a line or around a circle. Both controllers map the
 * parameter to one number, find the two keys around it and weight their clips by linear
 * interpolation. Where no pair encloses it, the nearest key plays alone and the returned parameter
 * is moved to that key; without keys the result is empty.
 */
#include "ombrel/collada/animation/parametric/CParametricController1D.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

// One divided by two pi, so an angle of pi becomes a phase of 0.5.
constexpr float kTurnsPerRadian = 0.15915494f;

}  // namespace

CLinearParametricController1D::CLinearParametricController1D(const SSource& source)
    : CParametricControllerBase(source), m_space(*source.record.space.as<SLinearBlendSpace>())
{
}

SParametricResult CLinearParametricController1D::computeWeights(const core::vector3df& parameter) const
{
    const std::span<const SBlendKey> keys = m_space.keys.span();
    if (keys.empty())
        return {};
    const float position = toBlendSpace(parameter);
    // Finds the first key at or after the position, which needs keys sorted by ascending position.
    // A position exactly on the first key also takes the single-clip branch.
    const auto after = std::ranges::lower_bound(keys, position, {}, &SBlendKey::position);
    if (after == keys.begin() || after == keys.end())
    {
        const SBlendKey& nearest = after == keys.begin() ? keys.front() : keys.back();
        return {{{nearest.entry, 1.0f}}, fromBlendSpace(nearest.position)};
    }

    const SBlendKey& before = after[-1];
    // The search leaves before strictly below the position, so the divisor is above zero even when
    // keys share a position. Between keys at 2 and 4, position 3 gives t = 0.5.
    const float t = (position - before.position) / (after->position - before.position);
    SParametricResult result{{}, parameter};
    if (1.0f - t > kWeightEpsilon)
        result.clips.push_back({before.entry, 1.0f - t});
    if (t > kWeightEpsilon)
        result.clips.push_back({after->entry, t});
    return result;
}

CAngularParametricController1D::CAngularParametricController1D(const SSource& source)
    : CParametricControllerBase(source), m_space(*source.record.space.as<SAngularBlendSpace>()), m_frame(*m_space.axes)
{
}

float CAngularParametricController1D::toBlendSpace(const core::vector3df& parameter) const
{
    const float angle = m_frame.getAngle(parameter);
    // Negative angles gain a full turn: minus a quarter turn becomes phase 0.75.
    return (angle < 0.0f ? angle + core::kTwoPi : angle) * kTurnsPerRadian;
}

SParametricResult CAngularParametricController1D::computeWeights(const core::vector3df& parameter) const
{
    const float phase = toBlendSpace(parameter);
    // Each cell lists the arcs to test for its stretch of the circle. With 5 cells, phase 0.6
    // gives 2.4 and so cell 2; the last cell is reached at phase 1.
    const auto* cell = m_space.cells.at(core::truncateToInt(phase * (static_cast<float>(m_space.cells.size()) - 1.0f)));
    for (int i = 0; cell && i < cell->count; ++i)
    {
        const SAngularBlendSpace::SSegment& arc = m_space.segments[m_space.segmentIndices[cell->first + i]];
        const SBlendKey& from = m_space.keys[arc.keys[0]];
        const SBlendKey& to = m_space.keys[arc.keys[1]];
        // An arc from 0.9 to 0.1 crosses phase 0, so a phase lies on it if it is past the start or
        // before the end, not both.
        const bool wraps = from.position > to.position;
        const bool afterStart = phase >= from.position;
        const bool beforeEnd = phase <= to.position;
        if (wraps ? !afterStart && !beforeEnd : !afterStart || !beforeEnd)
            continue;
        // Past the start, t is measured from there; otherwise the phase lies beyond the wrap and t
        // is measured back from the end. For 0.9 to 0.1 with inverseLength 5, phase 0.95 gives
        // 0.25 and phase 0.05 gives 0.75.
        const float t =
            afterStart ? (phase - from.position) * arc.inverseLength : 1.0f - (to.position - phase) * arc.inverseLength;
        return {{{from.entry, 1.0f - t}, {to.entry, t}}, parameter};
    }
    return chooseNearestKey(phase);
}

SParametricResult CAngularParametricController1D::chooseNearestKey(float phase) const
{
    if (m_space.keys.empty())
        return {};
    // Distance is taken the short way round: phases 0.95 and 0.05 differ by 0.9, which counts as
    // 0.1.
    const SBlendKey& nearest = *std::ranges::min_element(m_space.keys, {}, [phase](const SBlendKey& key) {
        const float distance = std::abs(phase - key.position);
        return distance > 0.5f ? 1.0f - distance : distance;
    });
    return {{{nearest.entry, 1.0f}}, fromBlendSpace(nearest.position)};
}

}  // namespace ombrel::collada
