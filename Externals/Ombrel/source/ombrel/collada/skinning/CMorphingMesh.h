#pragma once

#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/collada/records/MorphRecords.h"

#include <vector>

namespace ombrel::collada
{

/// The loaded data of a morph controller, which all its meshes share.
struct SMorphBlock
{
    const SMorphData& getData() const { return block.as<SMorphData>(); }

    SBlockData block;
};

/// A base mesh whose positions and normals are blended with those of target meshes, on the CPU and only when they are
/// about to be drawn. All else is the base's, the bounding box too. Without a base it has no buffers.
class CMorphingMesh final : public IMesh
{
public:
    struct STarget
    {
        boost::intrusive_ptr<IMesh> mesh;  ///< null for one that the file lacks
        float weight = 0.0f;
    };

    CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver& driver, const SController& controller,
                  CRootSceneNode& root);
    ~CMorphingMesh() override;

    /// An index beyond the targets is ignored.
    void setWeight(uint32_t index, float weight);

    E_MESH_TYPE getMeshType() const override { return E_MESH_TYPE::Morphing; }
    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    const SGeometryData* getGeometryData() const override;
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_buffers.size()); }
    /// Null before `initProcessing`.
    scene::MeshBufferPtr getMeshBuffer(uint32_t index) const override;
    scene::MaterialPtr getMaterial(uint32_t index) const override;
    scene::AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& map) override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}

    void initProcessing(video::IVideoDriver& driver, bool sharing, const SBufferSettings& settings) override;
    PrepareResult prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver, uint32_t index) override;
    void finishBuffer(video::IVideoDriver& driver, uint32_t index) override;
    void onRootDestroyed() override { m_root = nullptr; }

private:
    struct SBuffer
    {
        scene::MeshBufferPtr output;
        scene::MaterialPtr material;
        scene::AttributeMapPtr attributeMap;
        bool hasLastingOutput = false;
        bool isStale = true;  ///< a weight has changed since the lasting output was blended
    };

    IMesh* getBase() const { return m_targets.empty() ? nullptr : m_targets.front().mesh.get(); }
    uint32_t getOutputMask(const SBuffer& buffer) const;
    void updateBaseWeight();
    void blend(uint32_t index);

    CRootSceneNode* m_root = nullptr;
    std::shared_ptr<SMorphBlock> m_morph;
    std::vector<STarget> m_targets;
    std::vector<SBuffer> m_buffers;
};

}  // namespace ombrel::collada
