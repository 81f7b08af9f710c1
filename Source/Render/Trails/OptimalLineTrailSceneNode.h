#pragma once

#include "Render/Trails/TrailSceneNode.h"

/// The racing line shown ahead of the player's car: its points come from the track scene, not from its movement.
class OptimalLineTrailSceneNode : public TrailSceneNode
{
public:
    void Update() override {}
    /// One colour for each vertex slot; after the node has been added to its trail.
    void AllocateColours();
    /// Appends the pair across the point along the side direction; v is `vValue` / `vDivisor`.
    void AddPoint(const ombrel::core::vector3df& position, const ombrel::core::vector3df& side, float vValue);

    std::vector<ombrel::video::SColor> colours;  ///< by vertex slot
    float vDivisor = 1.0f;

private:
    ombrel::core::vector3df m_side;
    ombrel::core::vector3df m_point;
};
