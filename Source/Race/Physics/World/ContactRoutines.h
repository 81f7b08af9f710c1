#pragma once

#include "Race/Physics/World/PhysicsShape.h"

class ContactManifold;

/// Adds the points at which the shapes of the manifold's two bodies touch; false when there are none.
///
/// Compounds and meshes are taken apart into spheres, boxes and triangles, and of those only pairs with a sphere in
/// them collide.
using PairRoutine = bool (*)(ContactManifold& manifold);

/// The routine for a body 0 and a body 1 of these shapes; null for shapes that never collide.
PairRoutine FindPairRoutine(ShapeType shape0, ShapeType shape1);
