/*
 * Multiplies, moves, rotates and inverts 4x4 matrices, and applies them to 3D points. Translation
 * and rotation are joined on the right, so the step added last acts on a point first. An axis and
 * angle become a quaternion, whose four components are what the rotation takes.
 */
#include "swfplayer/core/geom/Matrix4.h"

#include <numbers>

namespace swfplayer
{
namespace
{

constexpr float kMinSquaredLength = 1e-5f;

float cofactor(const Matrix4& matrix, int row, int column)
{
    // Indices from the removed row or column onwards skip it: without row 1, the indices 0, 1 and
    // 2 read rows 0, 2 and 3.
    const auto minor = [&](int r, int c) { return matrix.at(r + (r >= row), c + (c >= column)); };
    const float determinant = minor(0, 0) * (minor(1, 1) * minor(2, 2) - minor(1, 2) * minor(2, 1)) -
                              minor(0, 1) * (minor(1, 0) * minor(2, 2) - minor(1, 2) * minor(2, 0)) +
                              minor(0, 2) * (minor(1, 0) * minor(2, 1) - minor(1, 1) * minor(2, 0));
    return (row + column) % 2 == 0 ? determinant : -determinant;
}

}  // namespace

void Quaternion::setAxisAngle(float angleDegrees, float axisX, float axisY, float axisZ)
{
    *this = {};
    const float squaredLength = axisX * axisX + axisY * axisY + axisZ * axisZ;
    // Written as a negation so that a NaN length also returns, with the identity set above.
    if (!(squaredLength > kMinSquaredLength))
        return;
    // A quaternion holds half the angle: 90 degrees about z gives z and w of about 0.707 each.
    const float half = static_cast<float>(angleDegrees * 0.5f * std::numbers::pi) / 180.0f;
    const float scale = std::sin(half) / std::sqrt(squaredLength);
    *this = {axisX * scale, axisY * scale, axisZ * scale, std::cos(half)};
}

Matrix4 Matrix4::fromMatrix(const Matrix& matrix)
{
    // The 2D translation moves from the third column to the fourth, and z passes through
    // unchanged.
    return {{matrix.m00, matrix.m01, 0, matrix.m02, matrix.m10, matrix.m11, 0, matrix.m12, 0, 0, 1, 0, 0, 0, 0, 1}};
}

void Matrix4::multiply(const Matrix4& other)
{
    // Each element needs old values from a whole row and column, so writing in place would spoil
    // later ones.
    Matrix4 product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.at(r, c) = at(r, 0) * other.at(0, c) + at(r, 1) * other.at(1, c) + at(r, 2) * other.at(2, c) +
                               at(r, 3) * other.at(3, c);
    *this = product;
}

void Matrix4::translate(float x, float y, float z)
{
    // A full product with a translation matrix would change only this column.
    for (int r = 0; r < 4; ++r)
        at(r, 3) += x * at(r, 0) + y * at(r, 1) + z * at(r, 2);
}

void Matrix4::rotate(float x, float y, float z, float w)
{
    const float squaredLength = x * x + y * y + z * z + w * w;
    if (!(squaredLength > kMinSquaredLength))
        return;
    const float length = std::sqrt(squaredLength);
    for (float* component : {&x, &y, &z, &w})
        *component /= length;
    multiply({{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0,  //
               2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0,  //
               2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0,  //
               0, 0, 0, 1}});
}

void Matrix4::invert()
{
    Matrix4 adjugate;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            adjugate.at(c, r) = cofactor(*this, r, c);
    float determinant = 0.0f;
    // Expands along the first column, reusing the cofactors found above.
    for (int r = 0; r < 4; ++r)
        determinant += at(r, 0) * adjugate.at(0, r);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = adjugate.m[i] / determinant;
}

Point3 Matrix4::transform(Point3 point) const
{
    const auto row = [&](int r) { return at(r, 0) * point.x + at(r, 1) * point.y + at(r, 2) * point.z + at(r, 3); };
    return {row(0), row(1), row(2)};
}

}  // namespace swfplayer
