#pragma once

#include "Render/Batch/DiffuseMaterialOverrideBatchNodeTraits.h"
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"

/// A batch node that registers its merged batches in one render list and its lone segments in another, both chosen by
/// its creator, and that collects its visible segments anew for every view of the game's scene manager, because one
/// frame draws the scenery in several views.
template <class Traits>
class CustomBatchSceneNode : public ombrel::scene::CSegmentedMeshSceneNode<Traits>
{
public:
    using Base = ombrel::scene::CSegmentedMeshSceneNode<Traits>;

    static constexpr int32_t kNoPass = -1;

    /// `singlePass` kNoPass: the mesh has no lone segments to draw.
    CustomBatchSceneNode(int32_t id, ombrel::video::IVideoDriver& driver,
                         boost::intrusive_ptr<ombrel::scene::CBatchMesh> mesh, ombrel::video::E_BUFFER_USAGE indexUsage,
                         uint32_t indexBytes, bool registersWhole, bool noCombinedDraw, int32_t solidPass,
                         int32_t singlePass);

    /// Sizes the per-batch records to the mesh; once, after construction (and after the override renderer is set).
    void prepareBatchRecords();
    void initBatches() override { prepareBatchRecords(); }

    /// Called once for each visible segment in each view.
    bool onRegisterSceneNodeInternal(uint32_t segmentId) override;

protected:
    bool isSingleSegmentPass() const override;

private:
    const int32_t m_solidPass;
    const int32_t m_singlePass;
    int32_t m_lastTick = -1;
    int32_t m_lastGamePass = -1;
    /// For each segment, the tick and view in which it was last registered alone.
    std::vector<std::pair<int32_t, int32_t>> m_singleStamps;
};

/// Whether the game's batch nodes keep their gathered indices in client memory; the menu scene sets it on drivers that
/// draw faster so.
extern bool g_maliVertexBufferMode;
/// Sets `g_maliVertexBufferMode`, for the rest of the run, when the driver's renderer is a Mali GPU.
void CheckMaliVertexBufferMode(const ombrel::video::IVideoDriver* driver);

/// The index usage and size with which the scenes build batch nodes.
ombrel::video::E_BUFFER_USAGE GetBatchIndexUsage();
inline constexpr uint32_t kBatchIndexBytes = 0x8000;

extern template class CustomBatchSceneNode<ombrel::scene::SBatchSceneNodeTraits>;
extern template class CustomBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>;
