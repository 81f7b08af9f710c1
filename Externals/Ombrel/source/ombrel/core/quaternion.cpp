/*
 * Converts rotations between quaternions, Euler angles, axis and angle, direction pairs and
 * matrices, and blends two of them. The builders work with half angles, because a quaternion
 * stores the sine and cosine of half the turn. A quaternion and its negation describe the same
 * rotation, which the matrix conversion and the blend both rely on. getMatrix expects unit length,
 * so the builders and setFromMatrix normalise their results, while toEuler copes with other
 * lengths itself.
 */
#include "ombrel/core/quaternion.h"

#include <algorithm>
#include <cmath>

namespace ombrel::core
{
namespace
{

/// Below this value of 1 - cos(angle) the arc is so short that a normalised straight line serves.
constexpr float kSlerpThreshold = 0.05f;

/// Beyond this sine of the Y angle, the X and Z axes coincide.
constexpr double kGimbalLockSine = 0.9999999;

}  // namespace

quaternion quaternion::fromEuler(const vector3df& angles)
{
    const vector3df half = angles * 0.5f;
    const vector3df s(std::sin(half.X), std::sin(half.Y), std::sin(half.Z));
    const vector3df c(std::cos(half.X), std::cos(half.Y), std::cos(half.Z));
    // This is the product qZ * qY * qX written out, so the X turn acts first.
    return quaternion(s.X * c.Y * c.Z - c.X * s.Y * s.Z, c.X * s.Y * c.Z + s.X * c.Y * s.Z,
                      c.X * c.Y * s.Z - s.X * s.Y * c.Z, c.X * c.Y * c.Z + s.X * s.Y * s.Z)
        .normalize();
}

quaternion quaternion::fromAxisAngle(const vector3df& unitAxis, float angle)
{
    const vector3df axis = unitAxis * std::sin(angle * 0.5f);
    return {axis.X, axis.Y, axis.Z, std::cos(angle * 0.5f)};
}

quaternion quaternion::fromTo(const vector3df& from, const vector3df& to)
{
    const vector3df a = from.getNormalized();
    const vector3df b = to.getNormalized();
    // A zero vector stays zero when normalised, so the cosine is 0 and the result below is the
    // identity.
    const float cosine = a.dot(b);
    if (nearlyEqual(cosine, -1.0f))
    {
        // Opposite directions: half a turn about any perpendicular axis.
        const vector3df helper = std::abs(a.X) < 0.5f ? vector3df(1, 0, 0) : vector3df(0, 1, 0);
        // The helper is never parallel to a, so the cross product has a length to normalise.
        return fromAxisAngle(helper.cross(a).normalize(), kPi);
    }
    const vector3df axis = a.cross(b);
    // This sum points along the half-angle quaternion, so no trigonometry is needed: X to Y gives
    // (0, 0, 1, 1), normalised to a quarter turn about Z.
    return quaternion(axis.X, axis.Y, axis.Z, 1.0f + cosine).normalize();
}

quaternion& quaternion::setFromMatrix(const matrix4f& m)
{
    // Each branch derives the other components from the largest one, and yields the conjugate.
    quaternion conjugate;
    const float trace = m[0] + m[5] + m[10];
    // For a rotation the trace is 4W² - 1, so this branch has |W| above one half and k stays
    // small. The identity gives s = 2 and W = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f);
        const float k = 0.5f / s;
        conjugate = {(m[9] - m[6]) * k, (m[2] - m[8]) * k, (m[4] - m[1]) * k, s * 0.5f};
    }
    else if (m[0] > m[5] && m[0] > m[10])
    {
        const float s = std::sqrt(1.0f + m[0] - m[5] - m[10]);
        const float k = 0.5f / s;
        conjugate = {s * 0.5f, (m[1] + m[4]) * k, (m[2] + m[8]) * k, (m[9] - m[6]) * k};
    }
    else if (m[5] > m[10])
    {
        const float s = std::sqrt(1.0f + m[5] - m[0] - m[10]);
        const float k = 0.5f / s;
        conjugate = {(m[1] + m[4]) * k, s * 0.5f, (m[6] + m[9]) * k, (m[2] - m[8]) * k};
    }
    else
    {
        const float s = std::sqrt(1.0f + m[10] - m[0] - m[5]);
        const float k = 0.5f / s;
        conjugate = {(m[2] + m[8]) * k, (m[6] + m[9]) * k, s * 0.5f, (m[4] - m[1]) * k};
    }
    return *this = conjugate.getConjugate().normalize();
}

quaternion& quaternion::slerp(quaternion from, quaternion to, float t)
{
    float cosine = from.dot(to);
    if (cosine < 0.0f)
    {
        // Negating one end keeps its rotation but puts both on the same half of the sphere, which
        // makes the arc the shorter one.
        from = -from;
        cosine = -cosine;
    }
    if (1.0f - cosine < kSlerpThreshold)
        return *this = lerp(from, to, t).normalize();

    // The branch above also catches a cosine rounded past 1, so acos gets a valid argument and the
    // sine is not near zero.
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return *this = from * (std::sin((1.0f - t) * angle) / sine) + to * (std::sin(t * angle) / sine);
}

matrix4f quaternion::getMatrix() const
{
    return matrix4f::fromAxes({1.0f - 2.0f * (Y * Y + Z * Z), 2.0f * (X * Y + Z * W), 2.0f * (X * Z - Y * W)},
                              {2.0f * (X * Y - Z * W), 1.0f - 2.0f * (X * X + Z * Z), 2.0f * (Y * Z + X * W)},
                              {2.0f * (X * Z + Y * W), 2.0f * (Y * Z - X * W), 1.0f - 2.0f * (X * X + Y * Y)});
}

matrix4f quaternion::getTransform(const vector3df& translation, const vector3df& scale) const
{
    const matrix4f rotation = getMatrix();
    return matrix4f::fromAxes(rotation.getAxis(0) * scale.X, rotation.getAxis(1) * scale.Y,
                              rotation.getAxis(2) * scale.Z, translation);
}

vector3df quaternion::toEuler() const
{
    const double x = X, y = Y, z = Z, w = W;
    const double lengthSquared = x * x + y * y + z * z + w * w;
    if (lengthSquared == 0.0)
        return {};

    // Dividing by the squared length makes other lengths work; the atan2 calls need no division,
    // since both arguments carry the same factor.
    const double sineY = 2.0 * (w * y - x * z) / lengthSquared;
    if (std::abs(sineY) > kGimbalLockSine)
    {
        // X and Z now turn about one axis, so X is fixed at 0 and Z takes the whole turn.
        const double angleZ = std::atan2(2.0 * (z * w - x * y), w * w - x * x + y * y - z * z);
        return {0.0f, sineY > 0.0 ? kHalfPi : -kHalfPi, static_cast<float>(angleZ)};
    }
    return vector3df(vector3d<double>(std::atan2(2.0 * (y * z + x * w), w * w - x * x - y * y + z * z),
                                      std::asin(sineY),
                                      std::atan2(2.0 * (x * y + z * w), w * w + x * x - y * y - z * z)));
}

quaternion& quaternion::normalize()
{
    // Components near 1e-25 have squares too small for a float, so such a quaternion counts as
    // zero too.
    const float lengthSquared = dot(*this);
    return lengthSquared == 0.0f ? *this : *this = *this * (1.0f / std::sqrt(lengthSquared));
}

}  // namespace ombrel::core
