#pragma once

#include "ombrel/scene/batch/SBatchSceneNodeTraits.h"
#include "ombrel/video/material/CMaterialRenderer.h"

/// Batch traits that can draw every batch with a material of one shared renderer carrying the batch's own
/// "DiffuseMapSampler" texture, for the views that need only the colours of the scenery.
struct DiffuseMaterialOverrideBatchNodeTraits : ombrel::scene::SBatchSceneNodeTraits
{
    static constexpr const char* kDiffuseParameter = "DiffuseMapSampler";

    /// The records, then the override materials.
    void initBatches() override;
    /// With `useOverride`, the batch's override material; the attribute map is always the batch's own.
    SBatchMaterial getBatchMaterial(uint32_t batch) const override;
    /// One new material of the override renderer for each batch, in batch order.
    void rebuildOverrideMaterials();

    std::vector<ombrel::scene::MaterialPtr> overrideMaterials;                ///< by batch
    boost::intrusive_ptr<ombrel::video::CMaterialRenderer> overrideRenderer;  ///< null until the scene sets it
    bool useOverride = false;
};
