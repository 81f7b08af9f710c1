#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/material/CLight.h"

namespace ombrel::scene
{

/// Lends its world transformation to a light, and makes that one of the frame's dynamic lights.
class CLightSceneNode : public ISceneNode
{
public:
    CLightSceneNode();
    ~CLightSceneNode() override;

    const boost::intrusive_ptr<video::CLight>& getLight() const { return m_light; }
    /// The box and the culling type follow the light's type by themselves, but its radius only through this call.
    void updateBoundingBox() const;

    SceneNodeType getType() const override { return ESNT_LIGHT; }
    SceneNodePtr clone() const override;
    const core::aabbox3df& getBoundingBox() const override;
    void getCullingData(ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const override { return m_culling; }
    void setAutomaticCulling(E_CULLING_TYPE type) override { m_culling = type; }
    bool onRegisterSceneNodeInternal(uint32_t part) override;
    void renderInternal(int32_t data) override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

private:
    boost::intrusive_ptr<video::CLight> m_light;
    mutable video::E_LIGHT_TYPE m_boxLightType = video::ELT_POINT;
    mutable core::aabbox3df m_box;
    mutable E_CULLING_TYPE m_culling = ECT_OFF;
};

}  // namespace ombrel::scene
