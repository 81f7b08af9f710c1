#pragma once

#include "ombrel/collada/skinning/ISkinTechnique.h"
#include "ombrel/collada/skinning/ISkinnedMesh.h"

#include <array>

namespace ombrel::collada
{

/// Deforms a source mesh by the joints of a skin controller. Each buffer is skinned by its material's shader if that
/// has room for the joints, and otherwise on the CPU. A damaged skin, or one without a source, has no buffers.
class CSkinnedMesh final : public ISkinnedMesh
{
public:
    /// With `reusesOutput`, a lasting output is skinned once a frame however often it is drawn.
    CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver& driver, const SController& controller,
                 CRootSceneNode& root, bool reusesOutput);

    /// The joints are the nodes below `root` with their scope ids; they must live as long as the mesh is used.
    void setSkeletonRoot(scene::ISceneNode& root);
    uint32_t getJointCount() const { return m_skeleton ? m_skeleton->getSkin().getJointCount() : 0; }
    const SSkinBuffer& getSkinBuffer(uint32_t index) const { return m_buffers[index]; }

    // For a mesh that merges this one's buffers with others

    void setPaletteLayout(uint32_t index, uint8_t paletteOffset, uint8_t influenceCount);
    /// Lets the buffer's technique bring the pose to that material.
    void applyTechnique(uint32_t index, video::CMaterial* material);
    /// Skins the buffer on the CPU, whatever its technique, into a part of other streams.
    void skinInto(uint32_t index, const video::CVertexStreams& output, uint32_t mask, uint32_t firstVertex);

    E_MESH_TYPE getMeshType() const override { return E_MESH_TYPE::Skinned; }
    const SGeometryData* getGeometryData() const override { return m_source ? m_source->getGeometryData() : nullptr; }
    uint32_t getMeshBufferCount() const override { return static_cast<uint32_t>(m_buffers.size()); }
    /// Before `initSkinProcessing`, the source's.
    scene::MeshBufferPtr getMeshBuffer(uint32_t index) const override;
    scene::MaterialPtr getMaterial(uint32_t index) const override;
    scene::AttributeMapPtr getMaterialVertexAttributeMap(uint32_t index) const override;
    void setMaterial(uint32_t index, const scene::MaterialPtr& material, const scene::AttributeMapPtr& map) override;

    void initSkinProcessing(video::IVideoDriver& driver, bool sharing, const SBufferSettings& vertexSettings,
                            const SBufferSettings& sourceSettings) override;
    void bindToRoot(CRootSceneNode& root) override;
    void setProcessing(bool on) override;
    bool updateBuffer(uint32_t index) override;
    bool isBufferProcessedOnCPU(uint32_t index) const override;
    void onAnimate(float timeMs) override;
    void preRegister() override;
    PrepareResult prepareBuffer(E_PREPARE_STAGE stage, video::IVideoDriver& driver, uint32_t index) override;
    void finishBuffer(video::IVideoDriver& driver, uint32_t index) override;

private:
    core::aabbox3df computeBoundingBox() const override;
    bool hasLastingOutput() const override { return !m_buffers.empty() && m_buffers.front().hasLastingOutput; }
    const core::matrix4f& getBindShapeMatrix() const override;

    bool attachToSource(SSkinBuffer& buffer);
    detail::ISkinTechnique& chooseTechnique(const video::CMaterial& material) const;
    /// A buffer without a lasting output shows the source's vertices while processing is off.
    void followProcessing(SSkinBuffer& buffer) const;
    void prepareSource(uint32_t index);

    video::IVideoDriver& m_driver;
    boost::intrusive_ptr<IMesh> m_source;
    std::optional<CSkeleton> m_skeleton;
    std::array<std::unique_ptr<detail::ISkinTechnique>, 2> m_techniques;  ///< in order of preference
    std::vector<SSkinBuffer> m_buffers;
    SBufferSettings m_vertexSettings;
    bool m_isSharing = false;
};

}  // namespace ombrel::collada
