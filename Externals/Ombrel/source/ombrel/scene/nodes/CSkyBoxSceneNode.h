#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/IMesh.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::scene
{

/// Six textured squares that move with the active camera and lie behind everything else.
class CSkyBoxSceneNode final : public ISceneNode
{
public:
    /// A face without a texture is not drawn.
    struct STextures
    {
        video::TexturePtr top{};
        video::TexturePtr bottom{};
        video::TexturePtr positiveX{};
        video::TexturePtr negativeX{};
        video::TexturePtr negativeZ{};
        video::TexturePtr positiveZ{};
    };

    CSkyBoxSceneNode(video::IVideoDriver& driver, const STextures& textures, int32_t id = 0);

    SceneNodeType getType() const override { return ESNT_SKY_BOX; }
    /// Shares the materials.
    SceneNodePtr clone() const override;
    const core::aabbox3df& getBoundingBox() const override { return kOrigin; }
    /// The faces are -Z, +X, +Z, -X, top and bottom.
    MaterialPtr getMaterial(uint32_t face) const override { return face < kFaceCount ? m_materials[face] : nullptr; }
    uint32_t getMaterialCount() const override { return kFaceCount; }
    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;

private:
    static constexpr uint32_t kFaceCount = 6;
    static constexpr core::aabbox3df kOrigin{core::vector3df()};

    void drawBox(video::IVideoDriver& driver, const core::vector3df& eye) const;
    void drawFacingSide(video::IVideoDriver& driver, const core::vector3df& direction) const;

    boost::intrusive_ptr<video::CVertexStreams> m_streams;
    std::array<MaterialPtr, kFaceCount> m_materials;
    AttributeMapPtr m_attributeMap;
};

}  // namespace ombrel::scene
