/*
 * Registers one render-list entry and, when that is rendered, hands the light to the driver as a
 * dynamic light. The light is bound to the node's world transformation, so it needs no position
 * update here. The box and the culling type are derived from the light, and are made anew when its
 * type differs from the one they were made for.
 */
#include "ombrel/scene/nodes/CLightSceneNode.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::scene
{

CLightSceneNode::CLightSceneNode() : m_light(video::CLight::create(&m_worldTransform))
{
    updateBoundingBox();
}

CLightSceneNode::~CLightSceneNode()
{
    // Others may hold the light for longer than the node lives, so a binding to this node's
    // transformation must end here. A binding to another transformation stays.
    if (&m_light->getTransform() == &m_worldTransform)
        m_light->bindTransform(nullptr);
}

SceneNodePtr CLightSceneNode::clone() const
{
    const auto copy = makeCounted<CLightSceneNode>();
    // The cloned light is bound to the copy's transformation, not to this node's.
    copy->m_light = m_light->clone(&copy->m_worldTransform);
    copy->m_boxLightType = m_boxLightType;
    copy->m_box = m_box;
    copy->m_culling = m_culling;
    copy->copyFrom(*this);
    return copy;
}

void CLightSceneNode::updateBoundingBox() const
{
    m_boxLightType = m_light->type;
    m_flags |= ESNF_WORLD_BOX_DIRTY;
    if (m_boxLightType == video::ELT_DIRECTIONAL)
    {
        m_box = core::aabbox3df(core::vector3df());
        m_culling = ECT_OFF;
    }
    else if (m_boxLightType == video::ELT_POINT || m_boxLightType == video::ELT_SPOT)
    {
        const bool endless = m_light->radius == core::kFloatMax;
        const core::vector3df reach(core::square(m_light->radius) * 0.5f);
        if (!endless)
            m_box = {-reach, reach};
        // An endless light has no box to test, so its old box stays and culling is off.
        m_culling = endless ? ECT_OFF : ECT_BOX;
    }
}

const core::aabbox3df& CLightSceneNode::getBoundingBox() const
{
    if (m_light->type != m_boxLightType)
        updateBoundingBox();
    return m_box;
}

bool CLightSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    if (CSceneManager* manager = getSceneManager())
        manager->addToRenderList(*this, part, nullptr, 0, ERL_LIGHT);
    return true;
}

void CLightSceneNode::renderInternal(int32_t)
{
    if (video::IVideoDriver* driver = getVideoDriver())
        driver->addDynamicLight(m_light);
}

void CLightSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    if (!out)
        return;
    ISceneNode::writeAttributes(out, options);
    out->pushContext("Light");
    m_light->writeAttributes(*out);
    out->popContext();
}

void CLightSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    ISceneNode::readAttributes(in, options);
    in->pushContext("Light");
    m_light->readAttributes(*in);
    in->popContext();
}

}  // namespace ombrel::scene
