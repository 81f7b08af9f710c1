#pragma once

#include "ombrel/core/triangle3d.h"

#include <span>

namespace ombrel::scene
{

/// Moves a sphere of radius 1 along `velocity`, sliding over the front sides of the triangles at `clearance` from
/// them (K. Fauerby, "Improved Collision Detection and Response", 2003). Returns the last triangle touched, or null.
const core::triangle3df* slideUnitSphere(core::vector3df& position, core::vector3df velocity,
                                         std::span<const core::triangle3df> triangles, float clearance);

}  // namespace ombrel::scene
