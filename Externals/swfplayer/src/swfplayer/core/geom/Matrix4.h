#pragma once

#include "swfplayer/core/geom/Matrix.h"
#include "swfplayer/core/geom/Point.h"

#include <array>

namespace swfplayer
{

struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// An axis without length gives no rotation.
    void setAxisAngle(float angleDegrees, float axisX, float axisY, float axisZ);
};

/// Row-major, for column vectors: the translation is the fourth column.
struct Matrix4
{
    std::array<float, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[row * 4 + column]; }
    float at(int row, int column) const { return m[row * 4 + column]; }

    static Matrix4 fromMatrix(const Matrix& matrix);

    /// this = this x other.
    void multiply(const Matrix4& other);

    /// this = this x translation.
    void translate(float x, float y, float z);

    /// this = this x the rotation of a quaternion, which need not be normalised.
    void rotate(float x, float y, float z, float w);

    /// A singular matrix gives elements that are not finite.
    void invert();

    /// Applies the first three rows.
    Point3 transform(Point3 point) const;

    bool operator==(const Matrix4&) const = default;
};

}  // namespace swfplayer
