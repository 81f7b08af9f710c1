#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/IMesh.h"

#include <span>

namespace ombrel::core
{
struct SQuantizeInfo;
}

namespace ombrel::scene
{

/// Runs right before its segment is drawn, unless that is drawn as part of a whole batch.
class ISegmentRenderCallback
{
public:
    virtual void operator()(uint32_t argument) = 0;

protected:
    ~ISegmentRenderCallback() = default;
};

enum E_SEGMENT_FLAG : uint16_t
{
    ESF_VISIBLE = 1,
};

/// What a segment is, apart from its place in a batch.
struct SSegmentProperties
{
    bool isDynamic() const { return dynamicSource != nullptr; }
    bool isVisible() const { return flags & ESF_VISIBLE; }

    MeshBufferPtr dynamicSource;  ///< the buffer whose content the segment mirrors; null when static
    SceneNodePtr dynamicNode;     ///< the node that draws that buffer, and whose world box the segment has
    core::aabbox3df staticBox;    ///< when empty, the mesh computes it from the vertices
    ISegmentRenderCallback* renderCallback = nullptr;
    uint32_t callbackArgument = 0;
    uint16_t flags = ESF_VISIBLE;
    int16_t renderingLayer = 0;
};

/// Vertices or indices from `start` to `end`, with room up to `storageEnd`.
struct SSegmentRange
{
    uint32_t getCount() const { return end - start; }
    uint32_t getCapacity() const { return storageEnd - start; }

    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t storageEnd = 0;
};

/// The smallest piece of a batch that is culled on its own.
struct SBatchMeshSegmentInternal : SSegmentProperties
{
    const core::aabbox3df& getBox() const { return dynamicNode ? dynamicNode->getTransformedBoundingBox() : staticBox; }

    SSegmentRange vertices;
    SSegmentRange indices;
    int32_t registrationTick = -1;
};

struct SSegmentConstructInfo : SSegmentProperties
{
    uint32_t id = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

/// One batch as the compiler delivers it. The segments lie in the buffer one after another, in this order.
struct SBatchMetaInfo
{
    MaterialPtr material;
    AttributeMapPtr attributeMap{};  ///< null: each stream feeds its own attribute
    MeshBufferPtr meshBuffer{};      ///< a triangle list with 16-bit indices
    std::vector<SSegmentConstructInfo> segments{};
};

/// What becomes of each batch's vertex buffers.
struct SBatchUploadConfig
{
    uint32_t vertexBufferLimit = 1;  ///< so many are uploaded at once
    uint32_t keepClientData = 0;     ///< one bit for each of them
    const core::SQuantizeInfo* quantization = nullptr;
};

/// Static scenery in world space, merged into one mesh buffer for each material and cut into segments. The solid
/// batches come first. Segment ids run from 0 in the order of compilation; batch indices are not checked.
class CBatchMesh final : public IMesh, public video::IBindingSource
{
public:
    struct SBatch
    {
        MeshBufferPtr meshBuffer;
        MaterialPtr material;
        AttributeMapPtr attributeMap;
        std::vector<SBatchMeshSegmentInternal> segments;  ///< the static ones first
        uint32_t staticSegmentCount = 0;
        uint8_t segmentsPerDrawLimit = 0;  ///< not 0 when the shader has instanced parameters
        uint32_t indexRevision = 0;        ///< counts the rewrites of a segment's indices
    };

    ~CBatchMesh() override;

    void construct(std::span<SBatchMetaInfo> metaInfos, uint32_t segmentCount, video::IVideoDriver& driver,
                   const SBatchUploadConfig& config = {});
    /// Of the batches that have only static segments.
    void quantizeComponents(const core::SQuantizeInfo& info, video::IVideoDriver& driver);
    /// Copies new content over a segment, through the driver's world transformation. False when it does not fit.
    bool updateSegmentContent(uint32_t id, const CMeshBuffer& source, bool withIndices,
                              const video::CMaterial& material, const video::CVertexAttributeMap* attributeMap,
                              video::IVideoDriver& driver);

    uint32_t getSolidBatchCount() const { return m_solidBatchCount; }
    const SBatch& getBatch(uint32_t batch) const { return m_batches[batch]; }
    uint32_t getSegmentCount() const { return static_cast<uint32_t>(m_handles.size()); }
    uint32_t getSegmentBatchIndex(uint32_t id) const { return m_handles[id].batch; }
    /// Null for an id that the mesh does not have.
    SBatchMeshSegmentInternal* getSegment(uint32_t id);
    const SBatchMeshSegmentInternal* getSegment(uint32_t id) const;
    void setSegmentVisible(uint32_t id, bool visible);

    void updateBoundingBox() const;

    boost::intrusive_ptr<IMesh> clone() const override { return nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_batches.size()); }
    MeshBufferPtr getMeshBuffer(uint32_t batch) const override { return m_batches[batch].meshBuffer; }
    MaterialPtr getMaterial(uint32_t batch) const override { return m_batches[batch].material; }
    AttributeMapPtr getMaterialVertexAttributeMap(uint32_t batch) const override
    {
        return m_batches[batch].attributeMap;
    }
    void setMaterial(uint32_t batch, const MaterialPtr& material, const AttributeMapPtr& attributeMap) override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;

private:
    struct SBatchHandleInfo
    {
        uint32_t batch = UINT32_MAX;
        uint32_t segment = 0;
    };

    void addBatch(const SBatchMetaInfo& info, video::IVideoDriver& driver);
    void initStaticSegmentBoundingBoxes();
    void unlinkDynamicSources();
    SLocation locateSegment(uint32_t id) override;

    std::vector<SBatchHandleInfo> m_handles;  ///< by segment id
    std::vector<SBatch> m_batches;
    uint32_t m_solidBatchCount = 0;
    core::aabbox3df m_staticBox;
    mutable core::aabbox3df m_box;
    mutable int32_t m_boxTick = -1;
    bool m_refreshesPerFrame = false;
};

}  // namespace ombrel::scene
