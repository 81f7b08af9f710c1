/*
 * Grows 3D boxes point by point and finds where a line of sight crosses an object's plane.
 */
#include "swfplayer/display/Geometry3D.h"

#include <algorithm>

namespace swfplayer
{

void Box3::expandTo(Point3 point)
{
    min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

Point PickRay::intersectPlane(const Matrix4& matrix) const
{
    Matrix4 toLocal = matrix;
    toLocal.invert();
    const Point3 start = toLocal.transform(from);
    const Point3 end = toLocal.transform(to);
    // From z = 4 to z = -1 this gives 4 / 5 = 0.8. Equal depths divide by zero.
    const float t = start.z / (start.z - end.z);
    return {finiteOrZero(interpolate(start.x, end.x, t)), finiteOrZero(interpolate(start.y, end.y, t))};
}

}  // namespace swfplayer
