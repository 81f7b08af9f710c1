/*
 * Gives the particle code its turns, random draws and segment test as free functions that keep no
 * state, though each draw advances the engine's shared generator.
 */
#include "Render/Particles/ParticleMath.h"

#include "ombrel/core/Math.h"
#include "ombrel/core/Random.h"

#include <cmath>
#include <numbers>

using namespace ombrel::core;

quaternion RotationBetweenVectors(const vector3df& from, const vector3df& to)
{
    constexpr float kParallelCosine = 0.999999f;
    constexpr float kHalfTurnW = -4.371139e-8f;  // cos(pi / 2) in single precision

    const vector3df a = from.getNormalized();
    const vector3df b = to.getNormalized();
    const float cosine = a.dot(b);
    if (cosine >= kParallelCosine)
        return {};
    // For opposite directions the cross product vanishes and the division below would blow up, so
    // any axis square to `from` will do; Y replaces X when `from` lies along X.
    if (cosine <= -kParallelCosine)
    {
        vector3df axis = vector3df(1, 0, 0).cross(from);
        if (axis.getLengthSquared() <= kEpsilon)
            axis = vector3df(0, 1, 0).cross(from);
        axis.normalize();
        return {axis.X, axis.Y, axis.Z, kHalfTurnW};
    }

    // This is 2 cos(t / 2), which turns the cross product's sin t into sin(t / 2); at 90 degrees
    // it is 1.414 and w is 0.707.
    const float length = std::sqrt((1.0f + cosine) * 2.0f);
    const vector3df axis = a.cross(b) / length;
    return {axis.X, axis.Y, axis.Z, length * 0.5f};
}

namespace spark
{

int32_t DrawInRange(int32_t low, int32_t high)
{
    // The span is taken in 64 bits because it can exceed int32_t, as from -2000000000 to
    // 2000000000.
    return low == high ? low : static_cast<int32_t>(low + ombrel::core::random() % (int64_t{high} - low));
}

uint32_t DrawInRange(uint32_t low, uint32_t high)
{
    return low == high ? low : low + static_cast<uint32_t>(ombrel::core::random()) % (high - low);
}

float DrawAroundZero(int32_t reach)
{
    return reach == 0 ? 0.0f : static_cast<float>(ombrel::core::random() % (2 * int64_t{reach}) - reach);
}

void RotatePair(float& a, float& b, double degrees)
{
    const double radians = degrees * (std::numbers::pi / 180.0);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Held back because the next line still needs the old a.
    const double turnedA = a * cosine - b * sine;
    b = static_cast<float>(a * sine + b * cosine);
    a = static_cast<float>(turnedA);
}

std::optional<vector3df> SegmentPlane(const plane3df& plane, const vector3df& start, const vector3df& end)
{
    const std::optional<vector3df> point = plane.intersectLine(start, end - start);
    const float lengthSquared = start.getDistanceSquared(end);
    // The plane is met by the endless line, so a hit must be no farther from either end than the
    // ends are apart.
    if (point && point->getDistanceSquared(start) <= lengthSquared && point->getDistanceSquared(end) <= lengthSquared)
        return point;
    return std::nullopt;
}

}  // namespace spark
