#pragma once

#include "Race/RaceMath.h"

#include <optional>

/// The distance of a ray that has hit nothing.
inline constexpr float kNoHitDistance = 1e37f;

bool SegmentMeetsBox(const line3df& segment, const aabbox3df& box);
aabbox3df BoundsOf(const line3df& segment);

/// The distance at which the ray enters the box, in lengths of `direction`; 0 from inside.
std::optional<float> RayIntersectsBox(const vector3df& origin, const vector3df& direction, const aabbox3df& box);

/// The distance to the triangle, hit from either side, in lengths of `direction`. A determinant within `epsilon` of 0
/// counts as parallel.
std::optional<float> RayIntersectsTriangle(const vector3df& origin, const vector3df& direction,
                                           const triangle3df& triangle, float epsilon);

triangle3df Transformed(const triangle3df& triangle, const matrix4f& transform);
