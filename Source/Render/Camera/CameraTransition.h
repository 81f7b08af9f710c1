#pragma once

#include "ombrel/core/vector3d.h"

namespace ombrel::scene
{
class CCameraSceneNode;
}

/// Carries a camera node to a wanted placement over several frames: it first swings the node round a centre point and
/// pulls it to the wanted distance, then eases it in. There is no time input; each step covers a fraction of the way.
struct CameraTransition
{
    /// The wanted placement; `position` is kept relative to `centre`. The active flag stays as it is.
    void Set(const ombrel::core::vector3df& position, const ombrel::core::vector3df& target,
             const ombrel::core::vector3df& centre, float fov, float minHeight, float minDistance);
    void Start();
    void Stop() { active = false; }
    bool IsActive() const { return active; }

    /// One step on the node; nothing without one. Settles, and clears the active flag, once position, target and
    /// field of view have all come to rest.
    void Step(ombrel::scene::CCameraSceneNode* node);
    /// Puts the node in the wanted placement at once, when the transition runs.
    void Finish(ombrel::scene::CCameraSceneNode* node);

    bool active = false;
    float fov = 0.0f;                ///< Radians.
    float minHeight = -100000.0f;    ///< Lowest world y while it swings round the centre.
    float minDistance = 0.0f;        ///< Shortest distance from the centre while it swings.
    float blend = 0.1f;              ///< Share of the remaining way covered per step.
    ombrel::core::vector3df offset;  ///< Wanted position, relative to `centre`.
    ombrel::core::vector3df target;  ///< Wanted look-at point.
    ombrel::core::vector3df centre;
};
