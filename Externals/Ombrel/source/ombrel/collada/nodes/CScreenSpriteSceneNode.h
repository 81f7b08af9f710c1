#pragma once

#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/core/dimension2d.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{
class CCameraSceneNode;
}

namespace ombrel::collada
{

/// A quad of a fixed size on the screen, drawn over everything at the node's projected position. It spins as the
/// camera's distance changes.
class CScreenSpriteSceneNode : public scene::ISceneNode
{
public:
    /// Asked every frame whether something stands between the sprite and the eye.
    using OcclusionTest = std::function<bool(const core::vector3df& sprite, const core::vector3df& eye)>;

    CScreenSpriteSceneNode(video::IVideoDriver& driver, const SScreenSprite& record);
    ~CScreenSpriteSceneNode() override;

    /// Takes the root node's material of that record, if it gives one.
    void bindMaterial(CRootSceneNode& root, const SMaterial& record, video::IVideoDriver& driver);
    void setOcclusionTest(OcclusionTest test) { m_isOccluded = std::move(test); }
    const core::dimension2d<float>& getSize() const { return m_size; }
    /// A side of 0 becomes 1.
    void setSize(const core::dimension2d<float>& size);

    scene::SceneNodeType getType() const override { return ESNT_COLLADA_SCREEN_SPRITE; }
    const core::aabbox3df& getBoundingBox() const override;
    void getCullingData(scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// Data 0 only places the vertices.
    void renderInternal(int32_t data) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

private:
    struct SVertex
    {
        core::vector2d<float> getCornerSigns() const { return {2.0f * texCoord.X - 1.0f, 2.0f * texCoord.Y - 1.0f}; }

        core::vector3df position{};
        core::vector2d<float> texCoord{};
        core::vector3df normal{};
        video::SColor color = video::kWhite;
    };

    void placeVertices(const video::IVideoDriver& driver, const scene::CCameraSceneNode& camera);

    OcclusionTest m_isOccluded;
    float m_spinRate = 0.0f;    ///< half turns for each 50 units of distance
    float m_spinOffset = 0.0f;  ///< radians
    core::dimension2d<float> m_size;
    boost::intrusive_ptr<video::CMaterial> m_material;
    std::array<SVertex, 4> m_vertices{
        {{.texCoord = {1, 1}}, {.texCoord = {1, 0}}, {.texCoord = {0, 1}}, {.texCoord = {0, 0}}}};
    boost::intrusive_ptr<video::CVertexStreams> m_streams;  ///< over `m_vertices`
};

}  // namespace ombrel::collada
