#pragma once

#include "VSBlock.h"

#include <vector>

namespace tny::vs
{
struct VSEnvelopePoint
{
    bool cosine = false;  ///< eases towards the next point instead of running straight
    float x = 0.0f;
    float y = 0.0f;
};

/// A curve from the rpm or the load to a factor of a layer's gain or pitch.
struct VSEnvelope
{
    enum class Input : uint32_t
    {
        Rpm,
        Load,
    };
    enum class Target : uint32_t
    {
        Gain,
        Pitch,
    };

    /// Level beyond both ends.
    float Evaluate(const VSEngineState& engine) const;

    /// The lowest value on the way between two states: the points passed count, as well as the value at `to`.
    float Dip(const VSEngineState& from, const VSEngineState& to) const;

    float Peak() const;

    Input input = Input::Rpm;
    Target target = Target::Gain;
    std::vector<VSEnvelopePoint> points;  ///< by rising x; at least one
};
}  // namespace tny::vs
