#pragma once

#include "ombrel/core/vector3d.h"

#include <cstdint>

namespace ombrel::scene
{
class ISceneNode;
}

/// The camera placement that a preview-camera zone hands to the race camera.
struct PreviewCameraData
{
    int32_t type = 0;                  ///< 0: a fixed camera at `position`; any other: a television view.
    ombrel::core::vector3df position;  ///< (0, 0, 0) asks for a point beside the road.
    bool keepTarget = false;           ///< A fixed camera keeps looking at the car instead of along `rotation`.
    ombrel::core::vector3df rotation;  ///< Euler angles in degrees.
    bool randomView = false;
    int32_t viewIndex = 0;                      ///< 0 to 4, into the television views.
    float zoneValue = 0.0f;                     ///< Field of view in degrees while the zone holds.
    ombrel::scene::ISceneNode* node = nullptr;  ///< The camera object's node; not owned.
};
