/*
 * Reads, builds, joins, inverts and blends 2x3 affine matrices, and maps rectangles through them.
 * Computed matrices pass through a check that zeroes elements that are not finite, so that one
 * overflow does not spread through later products.
 */
#include "swfplayer/core/geom/Matrix.h"

#include "swfplayer/core/io/Stream.h"

namespace swfplayer
{
namespace
{

constexpr float kFixedOne = 65536.0f;

Matrix guarded(const Matrix& m)
{
    return {finiteOrZero(m.m00), finiteOrZero(m.m01), finiteOrZero(m.m02),
            finiteOrZero(m.m10), finiteOrZero(m.m11), finiteOrZero(m.m12)};
}

// One 5-bit width comes first and holds for both numbers.
void readPair(Stream& in, float unit, float& first, float& second)
{
    const int bits = static_cast<int>(in.readUInt(5));
    first = static_cast<float>(in.readSInt(bits)) / unit;
    second = static_cast<float>(in.readSInt(bits)) / unit;
}

}  // namespace

void Matrix::read(Stream& in)
{
    in.align();
    *this = identity;
    if (in.readBool())
        readPair(in, kFixedOne, m00, m11);
    // The stream holds m10 before m01, the reverse of the member order.
    if (in.readBool())
        readPair(in, kFixedOne, m10, m01);
    // The translation has no presence bit, unlike the two pairs before it.
    readPair(in, kTwipsPerPixel, m02, m12);
}

void Matrix::setInverse(const Matrix& source)
{
    // Built apart from `*this`, so that `source` may be this same matrix: its translation is still
    // read further down.
    Matrix inverse;
    if (const float determinant = source.getDeterminant(); determinant != 0.0f)
    {
        const float scale = 1.0f / determinant;
        inverse =
            guarded({source.m11 * scale, -source.m01 * scale, 0.0f, -source.m10 * scale, source.m00 * scale, 0.0f});
    }
    // The translation is still zero here, so this applies only the linear part. With a scale of 2
    // and an offset of 10, the point becomes 5 and the stored offset -5.
    const Point moved = inverse.transform({source.m02, source.m12});
    inverse.m02 = -moved.x;
    inverse.m12 = -moved.y;
    *this = guarded(inverse);
}

void Matrix::setScaleRotation(float xScale, float yScale, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = guarded({xScale * c, -(yScale * s), m02, xScale * s, yScale * c, m12});
}

float Matrix::getRotation() const
{
    // A negative determinant means mirroring, which is taken to lie in the x axis. With m00 = -1
    // and m11 = 1 the angle is atan2(0, 1) = 0, not pi.
    return std::atan2(m10, getDeterminant() < 0.0f ? -m00 : m00);
}

void Matrix::setLerp(const Matrix& a, const Matrix& b, float t)
{
    for (float Matrix::*element : {&Matrix::m00, &Matrix::m01, &Matrix::m02, &Matrix::m10, &Matrix::m11, &Matrix::m12})
        this->*element = finiteOrZero(interpolate(a.*element, b.*element, t));
}

void Matrix::concatenate(const Matrix& other)
{
    const Point origin = transform({other.m02, other.m12});
    *this = guarded({m00 * other.m00 + m01 * other.m10, m00 * other.m01 + m01 * other.m11, origin.x,
                     m10 * other.m00 + m11 * other.m10, m10 * other.m01 + m11 * other.m11, origin.y});
}

void Matrix::transformRect(Rect& rect) const
{
    // Rotation or skew can make any corner the outermost, so all four are mapped.
    const Point first = transform({rect.xMin, rect.yMin});
    Rect bound{first.x, first.x, first.y, first.y};
    bound.expandTo(transform({rect.xMax, rect.yMin}));
    bound.expandTo(transform({rect.xMax, rect.yMax}));
    bound.expandTo(transform({rect.xMin, rect.yMax}));
    rect = bound;
}

}  // namespace swfplayer
