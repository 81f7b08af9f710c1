#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/plane3d.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/core/vector3d.h"

#include <cstdint>
#include <optional>

/// The shortest turn from one direction to another; neither need be of unit length.
ombrel::core::quaternion RotationBetweenVectors(const ombrel::core::vector3df& from, const ombrel::core::vector3df& to);

namespace spark
{

using ombrel::core::matrix4f;
using ombrel::core::plane3df;
using ombrel::core::quaternion;
using ombrel::core::vector2df;
using ombrel::core::vector3df;

constexpr float kMsPerSecond = 1000.0f;
constexpr float kSecondsPerMs = 0.001f;
constexpr float kPercent = 100.0f;

/// The step in which a particle's whole flight is worked out ahead, so that it can be flown backwards.
constexpr float kForecastStepSeconds = 0.03f;
constexpr float kForecastStepMs = 30.0f;

// Draws from the engine's generator. An empty range takes no draw, and so does not shift the sequence.

/// From `low` up to, but without, `high`.
int32_t DrawInRange(int32_t low, int32_t high);
uint32_t DrawInRange(uint32_t low, uint32_t high);
/// From `-reach` up to, but without, `reach`.
float DrawAroundZero(int32_t reach);

/// Turns the point (a, b) about the origin, from the a axis towards the b axis.
void RotatePair(float& a, float& b, double degrees);

/// Where the segment meets the plane, if it does.
std::optional<vector3df> SegmentPlane(const plane3df& plane, const vector3df& start, const vector3df& end);

}  // namespace spark
