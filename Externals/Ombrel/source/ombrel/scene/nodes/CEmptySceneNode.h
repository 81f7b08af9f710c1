#pragma once

#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{

/// Groups its children under one transformation, and draws nothing.
class CEmptySceneNode : public ISceneNode
{
public:
    explicit CEmptySceneNode(int32_t id = 0) : ISceneNode(id) {}

    SceneNodeType getType() const override { return ESNT_EMPTY; }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    SceneNodePtr clone() const override;

protected:
    core::aabbox3df m_box{core::vector3df(-0.5f), core::vector3df(0.5f)};
};

}  // namespace ombrel::scene
