#pragma once

#include "ombrel/core/dimension2d.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/mesh/IMesh.h"
#include "ombrel/video/SColor.h"

namespace ombrel::scene
{

/// A quad with a size and a shade from top to bottom.
class IBillboard
{
public:
    virtual ~IBillboard() = default;

    virtual const core::dimension2df& getSize() const = 0;
    virtual void setSize(const core::dimension2df& size) = 0;
    virtual void getColor(video::SColor& top, video::SColor& bottom) const = 0;
    virtual void setColor(video::SColor top, video::SColor bottom) = 0;
    void setColor(video::SColor color) { setColor(color, color); }
};

/// A quad around the node's position that faces the active camera, and is then turned by the node's rotation.
class CBillboardSceneNode : public IBillboard, public ISceneNode
{
public:
    CBillboardSceneNode(video::IVideoDriver& driver, int32_t id, const core::vector3df& position,
                        const core::dimension2df& size, video::SColor top = video::kWhite,
                        video::SColor bottom = video::kWhite, video::E_BUFFER_USAGE usage = video::E_BUFFER_USAGE::None,
                        uint8_t hostBufferCount = 1, bool keepClientData = false);

    const core::dimension2df& getSize() const override { return m_size; }
    /// A side of 0 becomes 1.
    void setSize(const core::dimension2df& size) override;
    void getColor(video::SColor& top, video::SColor& bottom) const override;
    using IBillboard::setColor;
    void setColor(video::SColor top, video::SColor bottom) override;
    void setMaterial(MaterialPtr material) { m_material = std::move(material); }

    SceneNodeType getType() const override { return ESNT_BILLBOARD; }
    /// The copy is white.
    SceneNodePtr clone() const override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    MaterialPtr getMaterial(uint32_t /*index*/) const override { return m_material; }
    uint32_t getMaterialCount() const override { return 1; }
    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const override { return m_culling; }
    void setAutomaticCulling(E_CULLING_TYPE type) override { m_culling = type; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    /// With data 0 it only brings the vertices up to date.
    void renderInternal(int32_t data) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    static constexpr uint32_t kCornerCount = 4;
    using Corners = std::array<core::vector3df, kCornerCount>;

    /// The corners are in world space and in strip order: bottom right, top right, bottom left, top left.
    void writeCorners(const Corners& corners, const core::vector3df& normal);
    void drawQuad(video::IVideoDriver& driver) const;
    video::CVertexStreams& getVertexStreams() const { return *m_streams; }

    core::dimension2df m_size;
    core::aabbox3df m_box;

private:
    MaterialPtr m_material;
    E_CULLING_TYPE m_culling = ECT_FRUSTUM_BOX;
    video::SColor m_topColor;
    video::SColor m_bottomColor;
    bool m_colorsDirty = false;
    boost::intrusive_ptr<video::CVertexStreams> m_streams;
};

}  // namespace ombrel::scene
