#pragma once

#include "ombrel/core/vector3d.h"

namespace ombrel::collada::ps
{

/// Whether every component is exactly 0, as a parameter left at its default is.
inline bool isZero(const core::vector3df& v)
{
    return v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f;
}

/// Component by component.
inline core::vector3df scaled(const core::vector3df& a, const core::vector3df& b)
{
    return {a.X * b.X, a.Y * b.Y, a.Z * b.Z};
}

}  // namespace ombrel::collada::ps
