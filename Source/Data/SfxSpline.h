#pragma once

#include "ombrel/core/vector3d.h"

#include <array>
#include <vector>

namespace ombrel::io
{
class IReadFile;
}

using BezierSegment = std::array<ombrel::core::vector3df, 4>;

ombrel::core::vector3df EvaluateCubicBezier(const BezierSegment& controlPoints, float t);

/// A line along which an ambient sound lies, kept as four sample points for each of its segments.
class SfxSpline
{
public:
    /// False at the end of the file's splines. Of a spline that is cut short, the whole segments
    /// are kept.
    bool Load(ombrel::io::IReadFile& file);

    const std::vector<ombrel::core::vector3df>& GetPoints() const { return m_points; }

private:
    std::vector<ombrel::core::vector3df> m_points;
};
