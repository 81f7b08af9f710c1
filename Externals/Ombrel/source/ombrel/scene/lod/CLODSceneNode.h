#pragma once

#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/lod/ILODSelector.h"

namespace ombrel::scene
{

/// One region of a level-of-detail tree. The root stands for the coarsest level, its children for the next.
struct SLodNode
{
    SceneNodePtr representative;      ///< shown at this record's own level; may be null
    std::vector<SceneNodePtr> nodes;  ///< shown at all finer levels
    std::vector<std::unique_ptr<SLodNode>> children;
};

/// Shows the nodes of one level of its tree, which it selects once a tick, in `animate`.
class CLODSceneNode : public ISceneNode
{
public:
    explicit CLODSceneNode(boost::intrusive_ptr<ILODSelector> selector, int32_t id = -1);

    /// Fill the tree, then call `build`, which makes its nodes this node's only children.
    SLodNode& getRoot() { return m_root; }
    void build();
    const boost::intrusive_ptr<ILODSelector>& getSelector() const { return m_selector; }

    SceneNodeType getType() const override { return ESNT_LOD; }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    void animate(float timeMs) override;
    /// A walk that does not cull gets every level, until the next selection.
    bool onRegisterSceneNode(uint32_t part) override;

private:
    void adopt(const SLodNode& record);
    int selectLevel();
    void switchTo(int level);
    void show(const SLodNode& record, int recordLevel);
    void show(const SceneNodePtr& node);

    boost::intrusive_ptr<ILODSelector> m_selector;
    SLodNode m_root;
    core::aabbox3df m_box;
    int m_level = -1;
    int32_t m_selectionTick = -1;
    bool m_showsAllLevels = false;
};

}  // namespace ombrel::scene
