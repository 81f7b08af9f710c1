#pragma once

#include "ombrel/scene/ISceneNode.h"

/// Groups nodes without being culled or drawn itself: a culler that reaches it always goes on into its children.
class RenderGroupNode : public ombrel::scene::ISceneNode
{
public:
    RenderGroupNode();

    ombrel::scene::SceneNodeType getType() const override { return ombrel::scene::ESNT_ANY; }
    const ombrel::core::aabbox3df& getBoundingBox() const override { return m_box; }
    void getCullingData(ombrel::scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    /// Registers nothing.
    bool onRegisterSceneNodeInternal(uint32_t /*part*/) override { return true; }

private:
    const ombrel::core::aabbox3df m_box;  ///< empty, and never changed
};
