#pragma once

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{

// An entry holds no references: nodes and materials must outlive the frame's lists. `operator<` is the drawing order.

struct SUnsortedNodeEntry
{
    ISceneNode* node = nullptr;
    int32_t data = 0;
};

/// By data, taken as unsigned.
struct SRenderDataSortNodeEntry : SUnsortedNodeEntry
{
    bool operator<(const SRenderDataSortNodeEntry& other) const;
};

/// Lights: the lower layer first, then the nearer and larger one.
struct SDrawLayerDistanceNodeEntry : SUnsortedNodeEntry
{
    SDrawLayerDistanceNodeEntry(ISceneNode& light, int32_t entryData, const core::vector3df& cameraPosition);
    bool operator<(const SDrawLayerDistanceNodeEntry& other) const;

    double distance = 0.0;  ///< squared, less half the squared diagonal of the node's box
};

/// The higher layer first, then by material.
struct SDefaultNodeEntry : SUnsortedNodeEntry
{
    bool operator<(const SDefaultNodeEntry& other) const;

    const video::CMaterial* material = nullptr;
    int32_t layer = 0;
};

/// The higher layer first, then from back to front, then by material.
struct STransparentNodeEntry : SDefaultNodeEntry
{
    /// Measures to `point` or, without one, to the node's world position.
    STransparentNodeEntry(const SDefaultNodeEntry& entry, const core::vector3df& cameraPosition,
                          const core::vector3df* point);
    bool operator<(const STransparentNodeEntry& other) const;

    float distance = 0.0f;  ///< squared, plus the node's camera offset
};

// Materials are compared with the techniques that they draw.

/// By shader, textures, render state and other values: the order in which changes cost least.
bool MaterialLess(const video::CMaterial& a, const video::CMaterial& b);

}  // namespace ombrel::scene
