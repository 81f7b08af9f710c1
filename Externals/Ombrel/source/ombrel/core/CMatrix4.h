#pragma once

#include "ombrel/core/CMatrix3.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/vector4d.h"

#include <array>
#include <cstddef>

namespace ombrel::core
{

/// A column-major 4x4 matrix for column vectors: elements 0 to 3 are the first column, 12 to 14 the translation,
/// and `a * b` applies b first. The default is the identity. Rotations come from `quaternion`.
template <class T>
struct CMatrix4
{
    std::array<T, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr CMatrix4 makeZero() { return {std::array<T, 16>{}}; }

    /// Maps the unit axes to x, y and z and the origin to `origin`.
    static constexpr CMatrix4 fromAxes(const vector3d<T>& x, const vector3d<T>& y, const vector3d<T>& z,
                                       const vector3d<T>& origin = {})
    {
        return {{x.X, x.Y, x.Z, 0, y.X, y.Y, y.Z, 0, z.X, z.Y, z.Z, 0, origin.X, origin.Y, origin.Z, 1}};
    }
    static constexpr CMatrix4 fromTranslation(const vector3d<T>& t)
    {
        return fromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t);
    }
    static constexpr CMatrix4 fromScale(const vector3d<T>& s)
    {
        return fromAxes({s.X, 0, 0}, {0, s.Y, 0}, {0, 0, s.Z});
    }

    constexpr T& operator[](size_t index) { return M[index]; }
    constexpr const T& operator[](size_t index) const { return M[index]; }
    constexpr T& operator()(size_t row, size_t column) { return M[column * 4 + row]; }
    constexpr const T& operator()(size_t row, size_t column) const { return M[column * 4 + row]; }
    constexpr T* data() { return M.data(); }
    constexpr const T* data() const { return M.data(); }

    constexpr bool operator==(const CMatrix4&) const = default;
    constexpr bool isIdentity() const { return *this == CMatrix4(); }

    /// The first three elements of a column: for 0 to 2, the image of that unit axis.
    constexpr vector3d<T> getAxis(size_t column) const { return {M[column * 4], M[column * 4 + 1], M[column * 4 + 2]}; }
    constexpr void setAxis(size_t column, const vector3d<T>& axis)
    {
        M[column * 4] = axis.X;
        M[column * 4 + 1] = axis.Y;
        M[column * 4 + 2] = axis.Z;
    }
    constexpr vector4d<T> getRow(size_t row) const { return {M[row], M[row + 4], M[row + 8], M[row + 12]}; }
    constexpr vector3d<T> getTranslation() const { return getAxis(3); }
    constexpr void setTranslation(const vector3d<T>& translation) { setAxis(3, translation); }
    /// The lengths of the three axes.
    vector3d<T> getScale() const { return {getAxis(0).getLength(), getAxis(1).getLength(), getAxis(2).getLength()}; }
    constexpr CMatrix3<T> getUpper3x3() const { return {{M[0], M[1], M[2], M[4], M[5], M[6], M[8], M[9], M[10]}}; }

    constexpr CMatrix4 operator*(const CMatrix4& other) const
    {
        CMatrix4 product;
        for (size_t column = 0; column < 16; column += 4)
            for (size_t row = 0; row < 4; ++row)
                product.M[column + row] = M[row] * other.M[column] + M[row + 4] * other.M[column + 1] +
                                          M[row + 8] * other.M[column + 2] + M[row + 12] * other.M[column + 3];
        return product;
    }
    constexpr CMatrix4& operator*=(const CMatrix4& other) { return *this = *this * other; }

    /// out = a * b; `out` may be either operand.
    static constexpr void multiply(CMatrix4& out, const CMatrix4& a, const CMatrix4& b) { out = a * b; }

    constexpr vector4d<T> operator*(const vector4d<T>& v) const
    {
        return {getRow(0).dot(v), getRow(1).dot(v), getRow(2).dot(v), getRow(3).dot(v)};
    }

    /// Applies rotation and scale, but no translation.
    [[nodiscard]] constexpr vector3d<T> transformDirection(const vector3d<T>& v) const
    {
        return {M[0] * v.X + M[4] * v.Y + M[8] * v.Z, M[1] * v.X + M[5] * v.Y + M[9] * v.Z,
                M[2] * v.X + M[6] * v.Y + M[10] * v.Z};
    }
    /// Ignores the bottom row: there is no perspective division.
    [[nodiscard]] constexpr vector3d<T> transformPoint(const vector3d<T>& p) const
    {
        return transformDirection(p) + getTranslation();
    }
    /// Applies the transposed 3x3 part, which undoes a pure rotation.
    [[nodiscard]] constexpr vector3d<T> inverseRotate(const vector3d<T>& v) const
    {
        return {getAxis(0).dot(v), getAxis(1).dot(v), getAxis(2).dot(v)};
    }

    /// Replaces `box` by the axis-aligned box around its transformed corners. The empty box stays empty.
    void transformBox(aabbox3d<T>& box) const;

    [[nodiscard]] CMatrix4 getTransposed() const;

    /// False, with `out` unchanged, unless the determinant's magnitude exceeds 1e-8. `out` may be this matrix.
    bool getInverse(CMatrix4& out) const;
};

extern template struct CMatrix4<float>;

using matrix4f = CMatrix4<float>;
static_assert(sizeof(matrix4f) == 64);

inline constexpr matrix4f kIdentityMatrix4;

}  // namespace ombrel::core
