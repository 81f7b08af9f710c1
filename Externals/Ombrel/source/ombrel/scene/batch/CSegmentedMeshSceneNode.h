#pragma once

#include "ombrel/scene/INodeRegisterer.h"
#include "ombrel/scene/batch/SBatchSceneNodeTraits.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/scene/pvs/CPVSManagedData.h"

#include <array>
#include <concepts>

namespace ombrel::scene
{

/// Shows a batch mesh, whose segments are the node's parts. The solid segments that pass culling in a tick are drawn
/// with one call for each batch. Transparent ones are sorted singly, and share a call where they follow each other.
///
/// An entry's data is a batch index or `kAllSolidBatches` or, in the transparent pass, a segment id.
class CSegmentedMeshSceneNodeBase : public IMeshSceneNode
{
public:
    static constexpr int32_t kAllSolidBatches = -1;

    ~CSegmentedMeshSceneNodeBase() override;

    /// To be called once the mesh has been constructed; until then the node draws nothing.
    virtual void initBatches() { m_traits->initBatches(); }
    /// Leaves out the segments that the given row of the set hides from the camera. Null switches that off.
    void setVisibilitySet(boost::intrusive_ptr<CPVSManagedData> set, uint32_t row);

    SceneNodeType getType() const override { return ESNT_BATCH; }
    boost::intrusive_ptr<IMesh> getMesh() const override { return m_traits->mesh; }
    /// The mesh is fixed.
    void setMesh(const boost::intrusive_ptr<IMesh>&) override {}
    MaterialPtr getMaterial(uint32_t batch) const override;
    uint32_t getMaterialCount() const override { return getBatchMesh().getMeshBufferCount(); }
    const core::aabbox3df& getBoundingBox() const override { return getBatchMesh().getBoundingBox(); }
    /// The mesh lies in world space already.
    const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
    void getTransformedBoundingBox(uint32_t segmentId, core::aabbox3df& out) const override;
    void getCullingData(ICullingDataConsumer& consumer) override;
    bool onRegisterSceneNodeInternal(uint32_t segmentId) override;
    void renderInternal(int32_t data) override;
    void writeAttributes(io::IAttributes*, const io::SAttributeExchangeOptions* = nullptr) const override {}
    void readAttributes(io::IAttributes*, const io::SAttributeExchangeOptions* = nullptr) override {}

protected:
    CSegmentedMeshSceneNodeBase(std::unique_ptr<SBatchSceneNodeTraits> traits, int32_t id, video::IVideoDriver& driver,
                                boost::intrusive_ptr<CBatchMesh> mesh, video::E_BUFFER_USAGE indexUsage,
                                uint32_t indexBytes, bool registersWhole, bool noCombinedDraw);

    SBatchSceneNodeTraits& getBaseTraits() const { return *m_traits; }
    CBatchMesh& getBatchMesh() const { return *m_traits->mesh; }

    // The steps of a registration, for a node that draws several views in one tick or has lists of its own.

    /// Forgets the solid segments collected so far.
    void restartCollection();
    /// Null for a segment that is hidden or unknown.
    SBatchMeshSegmentInternal* findVisibleSegment(uint32_t id) const;
    bool isSolid(uint32_t id) const;
    /// Adds a segment to its batch's draw. True when the batch, or with whole registration the node, now needs an
    /// entry.
    bool collectSolidSegment(uint32_t id);
    void addSolidEntry(uint32_t id, E_RENDER_LIST list);
    void addSingleEntry(uint32_t id, E_RENDER_LIST list);
    /// Whether the data of the entry being drawn is a segment id.
    virtual bool isSingleSegmentPass() const;

private:
    void beginTick();
    bool isGatherCurrent() const;
    void gatherSolidIndices();
    void flushBatch(uint32_t batch);
    void renderSingleSegment(uint32_t id);
    void flushAccumulator();
    void runRenderCallbacks(std::span<const uint32_t> segments);
    void drawIndices(uint32_t batch, const boost::intrusive_ptr<video::IBuffer>& buffer, uint32_t offset,
                     uint32_t count);

    boost::intrusive_ptr<video::IVideoDriver> m_driver;
    const std::unique_ptr<SBatchSceneNodeTraits> m_traits;
    const bool m_registersWhole;
    const bool m_noCombinedDraw;

    int32_t m_registrationTick = -1;
    bool m_hasSolidSegments = false;
    bool m_needsGather = true;
    /// Drawn from the first, while the GPU may still be reading the second.
    std::array<boost::intrusive_ptr<video::IBuffer>, 2> m_solidIndices;

    std::vector<uint32_t> m_accumulated;  ///< transparent segments of one batch
    boost::intrusive_ptr<video::IBuffer> m_accumulatorIndices;
    uint32_t m_chunkPosition = 0;

    boost::intrusive_ptr<CPVSManagedData> m_visibilitySet;
    uint32_t m_visibilityRow = 0;
    bool m_visibilitySetApplies = false;
};

template <std::derived_from<SBatchSceneNodeTraits> Traits = SBatchSceneNodeTraits>
class CSegmentedMeshSceneNode : public CSegmentedMeshSceneNodeBase
{
public:
    /// The buffers of the gathered indices start with `indexBytes`, and grow. With `registersWhole` one entry stands
    /// for all solid batches. With `noCombinedDraw` the render callbacks of solid segments always run.
    CSegmentedMeshSceneNode(int32_t id, video::IVideoDriver& driver, boost::intrusive_ptr<CBatchMesh> mesh,
                            video::E_BUFFER_USAGE indexUsage, uint32_t indexBytes, bool registersWhole,
                            bool noCombinedDraw)
        : CSegmentedMeshSceneNodeBase(std::make_unique<Traits>(), id, driver, std::move(mesh), indexUsage, indexBytes,
                                      registersWhole, noCombinedDraw)
    {
    }

    Traits& getTraits() const { return static_cast<Traits&>(getBaseTraits()); }
};

}  // namespace ombrel::scene
