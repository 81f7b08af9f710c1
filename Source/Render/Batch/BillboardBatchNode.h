#pragma once

#include "Render/Batch/BatchHierarchyNode.h"

/// Holds the objects drawn into the road reflection ("_reflection") and registers the drawables of those that the
/// camera sees, itself, once a view. Billboards get boxes that hold them however they turn.
class BillboardBatchNode : public BatchHierarchyNode
{
public:
    BillboardBatchNode();

    /// Builds the tree from the present children; once, on an empty tree.
    void UpdateChildren();
    /// Registers the visible objects' drawables; false, so that no culler goes into the children.
    bool onRegisterSceneNodeInternal(uint32_t part) override;
};
