#pragma once

#include "swfplayer/core/geom/Matrix4.h"
#include "swfplayer/core/geom/Rect.h"

namespace swfplayer
{

/// An axis-aligned box; empty until it is expanded.
struct Box3
{
    Point3 min = {FLT_MAX, FLT_MAX, FLT_MAX};
    Point3 max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void expandTo(Point3 point);
};

/// The line of sight through a point of the stage, in a space whose origin is the centre of the stage.
struct PickRay
{
    Point3 from;
    Point3 to;
    Matrix4 space;            ///< into the ray's space: from the stage, or from the 3D object that the search is in
    bool isInside3D = false;  ///< which of the two

    /// Where the ray meets the plane z = 0 of an object that `matrix` places in the ray's space, in that object's
    /// coordinates. The origin when it runs parallel to the plane.
    Point intersectPlane(const Matrix4& matrix) const;
};

}  // namespace swfplayer
