/*
 * Evaluates curves given as points, which must not be empty because the first and last are read
 * unchecked.
 */
#include "VSEnvelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tny::vs
{
namespace
{
float ValueOf(VSEnvelope::Input input, const VSEngineState& engine)
{
    return input == VSEnvelope::Input::Rpm ? static_cast<float>(engine.rpm) : engine.load;
}
}  // namespace

float VSEnvelope::Evaluate(const VSEngineState& engine) const
{
    const float x = ValueOf(input, engine);
    // The strict comparison puts an x that lies on a point into the stretch after it. Two points
    // with the same x thus form a step, and the division below never meets a width of zero.
    const auto next = std::find_if(points.begin(), points.end(), [x](const auto& point) { return x < point.x; });
    if (next == points.begin())
        return next->y;
    const VSEnvelopePoint& from = *std::prev(next);
    if (next == points.end())
        return from.y;

    const float t = (x - from.x) / (next->x - from.x);
    // A quarter of the way along, easing gives about 0.15 instead of 0.25.
    return from.y + (next->y - from.y) * (from.cosine ? (1.0f - std::cos(std::numbers::pi_v<float> * t)) / 2.0f : t);
}

float VSEnvelope::Dip(const VSEngineState& from, const VSEngineState& to) const
{
    const float start = ValueOf(input, from);
    const float end = ValueOf(input, to);
    float lowest = Evaluate(to);
    if (end < points.front().x || end >= points.back().x)
        return lowest;
    for (const VSEnvelopePoint& point : points)
    {
        // The starting x itself is left out, whichever way the input moves.
        if ((start < point.x && point.x <= end) || (end <= point.x && point.x < start))
            lowest = std::min(lowest, point.y);
    }
    return lowest;
}

float VSEnvelope::Peak() const
{
    return std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; })->y;
}
}  // namespace tny::vs
