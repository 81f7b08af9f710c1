#pragma once

#include "Data/SfxSpline.h"

/// One cubic Bezier curve of a navigation line.
struct NavSegment
{
    static constexpr int kPointCount = 20;
    static constexpr float kStraightRadius = 100000.0f;

    explicit NavSegment(const BezierSegment& points);

    ombrel::core::vector3df Evaluate(float t) const { return EvaluateCubicBezier(controlPoints, t); }

    BezierSegment controlPoints;
    float bend = 0.0f;        ///< rad; the change of heading as the file draws it, positive to the right.
    float turnRadius = 0.0f;  ///< m; a little less than that of the arc through both ends.
    float slope = 0.0f;       ///< The vertical part of the control points' normalised third difference.
    float slopeCosine = 1.0f;
};
