#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/line3d.h"
#include "ombrel/core/triangle3d.h"

#include <optional>

namespace ombrel::core
{

/// True when they meet; the segment then enters and leaves the box at the two parameters, 0 being its start.
bool ClipSegmentToBox(const aabbox3df& box, const line3df& segment, float& enter, float& exit);

/// Where the endless line meets the triangle, its edges included.
std::optional<vector3df> intersectLineWithTriangle(const triangle3df& triangle, const vector3df& point,
                                                   const vector3df& direction);

/// Where the segment's line meets a triangle that touches `box`, if that is within reach of both the segment's ends.
std::optional<vector3df> intersectsTriangle(const triangle3df& triangle, const line3df& segment,
                                            float maxDistanceSquared, const aabbox3df& box);

/// The box between the images of the minimum and the maximum corner: exact only for a matrix without rotation.
aabbox3df transformBoxCorners(const matrix4f& matrix, const aabbox3df& box);

}  // namespace ombrel::core
