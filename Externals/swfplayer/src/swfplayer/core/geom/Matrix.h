#pragma once

#include "swfplayer/core/geom/Point.h"
#include "swfplayer/core/geom/Rect.h"

namespace swfplayer
{

class Stream;

/// A 2x3 affine matrix, translation in pixels. Its operations store 0 for an element that is not finite.
struct Matrix
{
    float m00 = 1.0f;
    float m01 = 0.0f;
    float m02 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;
    float m12 = 0.0f;

    static const Matrix identity;

    /// Reads a MATRIX record.
    void read(Stream& in);

    /// A singular source gives the identity with the translation negated.
    void setInverse(const Matrix& source);

    /// Keeps the translation. The angle is in radians.
    void setScaleRotation(float xScale, float yScale, float angle);

    /// In radians. Mirroring does not count as rotation.
    float getRotation() const;
    float getDeterminant() const { return m00 * m11 - m01 * m10; }

    void setLerp(const Matrix& a, const Matrix& b, float t);

    /// this = this x other: `other` applies first.
    void concatenate(const Matrix& other);

    Point transform(Point p) const { return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12}; }

    /// Replaces the rectangle by the bound of its transformed corners.
    void transformRect(Rect& rect) const;

    bool operator==(const Matrix&) const = default;
};

inline constexpr Matrix Matrix::identity{};

}  // namespace swfplayer
