#pragma once

#include "Render/Batch/BatchHierarchyNode.h"

/// Holds the "_billboard" objects, each with a small box round its position. A culler that reaches the node goes on
/// into its objects.
class SpriteBatchNode : public BatchHierarchyNode
{
public:
    static constexpr float kNearDistance = 200.0f;  ///< world units

    SpriteBatchNode();

    /// Builds the tree from the present children; once, on an empty tree.
    void UpdateChildren();
    /// Hands each visible object nearer the camera than kNearDistance to the scene's culling, as a root.
    bool drawNearChildren() override;
};
