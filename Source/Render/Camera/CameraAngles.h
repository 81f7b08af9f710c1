#pragma once

#include "ombrel/core/quaternion.h"

#include <cmath>

/// The camera's own axes of rotation.
enum class CameraAxis
{
    X,
    Y,
    Z,
};

/// The unit quaternion of a turn by `angle` radians about one axis.
inline ombrel::core::quaternion AxisRotation(CameraAxis axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    const float c = std::cos(angle * 0.5f);
    switch (axis)
    {
    case CameraAxis::X: return {s, 0.0f, 0.0f, c};
    case CameraAxis::Y: return {0.0f, s, 0.0f, c};
    case CameraAxis::Z: break;
    }
    return {0.0f, 0.0f, s, c};
}
