#pragma once

#include "ombrel/scene/batch/CBatchMesh.h"

namespace ombrel::scene
{

/// The segments of one solid batch that are to be drawn.
struct SSegmentedBatchSceneNodeVisibilityInfo
{
    std::vector<uint32_t> segments;          ///< ids, in the order of registration
    std::vector<uint32_t> gatheredSegments;  ///< those whose indices the node's index buffer holds
    uint32_t gatheredIndexOffset = 0;        ///< bytes
    uint32_t gatheredIndexCount = 0;
    uint32_t gatheredRevision = 0;  ///< the batch's `indexRevision` at that time
};

/// A batch node's state for each batch, and its choice of materials, which a game changes by deriving from this.
struct SBatchSceneNodeTraits
{
    struct SBatchMaterial
    {
        MaterialPtr material;
        AttributeMapPtr attributeMap;
    };

    virtual ~SBatchSceneNodeTraits() = default;

    virtual void initBatches() { visibility.assign(mesh->getMeshBufferCount(), {}); }
    virtual SBatchMaterial getBatchMaterial(uint32_t batch) const
    {
        return {mesh->getMaterial(batch), mesh->getMaterialVertexAttributeMap(batch)};
    }

    /// Copies the 16-bit indices of segments of one batch, and returns the end of what it wrote.
    std::byte* appendSegmentIndices(std::byte* destination, std::span<const uint32_t> segments, uint32_t batch) const;
    uint32_t countIndices(std::span<const uint32_t> segments) const;

    boost::intrusive_ptr<CBatchMesh> mesh;
    std::vector<SSegmentedBatchSceneNodeVisibilityInfo> visibility;  ///< by batch
};

}  // namespace ombrel::scene
