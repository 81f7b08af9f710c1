/*
 * Builds rectangles from points, streams or two other rectangles, and unites them.
 */
#include "swfplayer/core/geom/Rect.h"

#include "swfplayer/core/io/Stream.h"

#include <algorithm>

namespace swfplayer
{

Rect Rect::around(std::span<const Point> points)
{
    // The inverted starting edges let the first point set all four; without points the result
    // stays empty.
    Rect bound = empty();
    for (const Point point : points)
        bound.expandTo(point);
    return bound;
}

void Rect::unite(const Rect& other)
{
    *this = {std::min(xMin, other.xMin), std::max(xMax, other.xMax), std::min(yMin, other.yMin),
             std::max(yMax, other.yMax)};
}

void Rect::read(Stream& in)
{
    in.align();
    const int bits = static_cast<int>(in.readUInt(5));
    // The stream's order is xMin, xMax, yMin, yMax, in twips: 200 becomes 10 pixels.
    for (float* edge : {&xMin, &xMax, &yMin, &yMax})
        *edge = static_cast<float>(in.readSInt(bits)) / kTwipsPerPixel;
}

void Rect::setLerp(const Rect& a, const Rect& b, float t)
{
    for (float Rect::*edge : {&Rect::xMin, &Rect::xMax, &Rect::yMin, &Rect::yMax})
        this->*edge = interpolate(a.*edge, b.*edge, t);
}

}  // namespace swfplayer
