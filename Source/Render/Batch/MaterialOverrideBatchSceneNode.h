#pragma once

#include "Render/Batch/CustomBatchSceneNode.h"

/// Draws every batch with its override material in the paraboloid reflection view, and with its own elsewhere.
template <class Traits>
class MaterialOverrideBatchSceneNode : public CustomBatchSceneNode<Traits>
{
public:
    using CustomBatchSceneNode<Traits>::CustomBatchSceneNode;

    bool onRegisterSceneNodeInternal(uint32_t segmentId) override;
};

extern template class MaterialOverrideBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>;
