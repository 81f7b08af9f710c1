/*
 * Reads sound splines made of cubic Bezier segments and flattens them into points. Each Load()
 * call consumes one spline, so a caller repeats it until it returns false.
 */
#include "Data/SfxSpline.h"

#include "ombrel/io/IReadFile.h"

using ombrel::core::vector3df;

namespace
{

// Samples lie at t = 0, 0.25, 0.5 and 0.75. Two segments give 8 points, and the spline's final end
// point is not among them.
constexpr int kSamplesPerSegment = 4;
static_assert(sizeof(BezierSegment) == 48, "read straight from the file");

}  // namespace

vector3df EvaluateCubicBezier(const BezierSegment& controlPoints, float t)
{
    const auto& [p0, p1, p2, p3] = controlPoints;
    const float u = 1.0f - t;
    // The Bernstein form with u factored out. At t = 0.5 the four points weigh 0.125, 0.375, 0.375
    // and 0.125.
    return ((u * p0 + 3.0f * t * p1) * u + 3.0f * t * t * p2) * u + t * t * t * p3;
}

bool SfxSpline::Load(ombrel::io::IReadFile& file)
{
    m_points.clear();
    uint16_t segmentCount = 0;
    if (!file.readExactly(&segmentCount, sizeof segmentCount))
        return false;

    BezierSegment segment;
    for (int i = 0; i < segmentCount && file.readExactly(segment.data(), sizeof segment); ++i)
    {
        // The file has z up.
        for (vector3df& point : segment)
            point = {point.X, point.Z, -point.Y};
        // The end of a segment is the start of the next.
        for (int step = 0; step < kSamplesPerSegment; ++step)
            m_points.push_back(EvaluateCubicBezier(segment, static_cast<float>(step) / kSamplesPerSegment));
    }
    return segmentCount != 0;
}
