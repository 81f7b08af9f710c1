#pragma once

#include "Race/Collision/Intersections.h"

#include <vector>

class PhysicsBody;
struct MeshTriangle;

struct RayHit
{
    vector3df point;
    vector3df normal;  ///< By the triangle's winding, from whichever side it was hit.
    float distance = kNoHitDistance;
    const PhysicsBody* body = nullptr;
    const MeshTriangle* triangle = nullptr;
};

using RayHitList = std::vector<RayHit>;
