#pragma once

#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/scene/terrain/CTerrainPatches.h"
#include "ombrel/video/SColor.h"

#include <optional>

namespace ombrel::scene
{

class CCameraSceneNode;
class CTerrainSceneNode;

/// As a terrain's attached object: follows the triangles that are drawn.
class ITerrainSelector : public IReferenceCounted
{
public:
    static constexpr int kCurrentLevels = -1;

    virtual void update(CTerrainSceneNode& terrain, int level) = 0;
};

/// A height map, drawn with less detail in the distance. Position, rotation and scale are baked into the vertices,
/// so the parent's transformation does not apply.
class CTerrainSceneNode final : public ISceneNode
{
public:
    /// A patch has 9, 17, 33, 65 or 129 vertices along a side, which also limits the number of levels.
    CTerrainSceneNode(boost::intrusive_ptr<io::IFileSystem> fileSystem, int32_t id, uint32_t attributeMask, int maxLod,
                      int patchSize, const core::vector3df& position = {}, const core::quaternion& rotation = {},
                      const core::vector3df& scale = core::vector3df(1.0f));

    /// The brightness of a square image, from 0 to 255, becomes the height. The node needs a scene manager.
    bool loadHeightMap(const boost::intrusive_ptr<io::IReadFile>& file, video::SColor color = video::kWhite,
                       int smoothingPasses = 0);
    /// How often each texture repeats; a second scale of 0 stands for the first.
    void scaleTexture(float scale1, float scale2);
    /// Its one buffer has the untransformed vertices, and its material draws the terrain.
    const boost::intrusive_ptr<CMesh>& getMesh() const { return m_mesh; }

    const core::vector3df& getPosition() const override { return m_terrainPosition; }
    using ISceneNode::setPosition;
    void setPosition(const core::vector3df& position) override;
    const core::quaternion& getRotation() const override { return m_terrainRotation; }
    /// About the terrain's centre.
    void setRotation(const core::quaternion& rotation) override;
    const core::vector3df& getScale() const override { return m_terrainScale; }
    void setScale(const core::vector3df& scale) override;

    SceneNodeType getType() const override { return ESNT_TERRAIN; }
    SceneNodePtr clone() const override;
    const core::aabbox3df& getBoundingBox() const override { return m_patches.getBoundingBox(); }
    using ISceneNode::getTransformedBoundingBox;
    const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
    MaterialPtr getMaterial(uint32_t index) const override { return m_mesh->getMaterial(index); }
    uint32_t getMaterialCount() const override { return m_mesh->getMeshBufferCount(); }
    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

private:
    /// What the levels were selected for. Angles of direction are degrees.
    struct SViewpoint
    {
        explicit SViewpoint(const CCameraSceneNode& camera);
        bool isNear(const SViewpoint& other) const;

        core::vector3df position;
        float pitch = 0.0f;
        float yaw = 0.0f;
        float fieldOfView = 0.0f;
    };

    bool load(video::IVideoDriver& driver, const boost::intrusive_ptr<io::IReadFile>& file, video::SColor color,
              int smoothingPasses);
    void fillVertices(video::IVideoDriver& driver, CMeshBuffer& buffer, video::SColor color) const;
    void writeTexCoords(const CMeshBuffer& buffer, float scale1, float scale2) const;
    void createIndexBuffer(video::IVideoDriver& driver);
    core::vector3df getSourcePosition(int vertex) const;
    void applyTransformation();
    void updateIndices();

    boost::intrusive_ptr<io::IFileSystem> m_fileSystem;
    int m_maxLod = 0;
    int m_patchSize = 0;
    core::vector3df m_terrainPosition;
    core::quaternion m_terrainRotation;
    core::vector3df m_terrainScale;
    float m_textureScale1 = 1.0f;
    float m_textureScale2 = 1.0f;
    bool m_updatesSelector = false;

    std::string m_heightMapName;
    int m_size = 0;                ///< vertices along a side
    std::vector<float> m_heights;  ///< row-major; the row is X and the column Z
    boost::intrusive_ptr<CMesh> m_mesh = makeCounted<CMesh>();
    MeshBufferPtr m_renderBuffer;
    CTerrainPatches m_patches;
    std::optional<SViewpoint> m_viewpoint;  ///< empty when the levels must be selected anew
    std::vector<uint32_t> m_indices;
};

}  // namespace ombrel::scene
