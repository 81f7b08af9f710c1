/*
 * Keeps the nodes of all levels as children and switches their visibility so that one level shows.
 * Once a tick, animate lets the selector choose from the box of the visible children, and switchTo
 * applies a changed level by walking the record tree. m_showsAllLevels marks that every level is
 * visible, after build or an uncculled registration, and forces the next switch.
 */
#include "ombrel/scene/lod/CLODSceneNode.h"

#include "ombrel/Timer.h"
#include "ombrel/scene/CSceneManager.h"

namespace ombrel::scene
{

CLODSceneNode::CLODSceneNode(boost::intrusive_ptr<ILODSelector> selector, int32_t id)
    : ISceneNode(id), m_selector(std::move(selector))
{
}

void CLODSceneNode::build()
{
    removeAll();
    adopt(m_root);
    m_box = m_root.representative ? m_root.representative->getTransformedBoundingBox() : core::aabbox3df();
    m_showsAllLevels = true;
}

void CLODSceneNode::adopt(const SLodNode& record)
{
    addChild(record.representative);
    for (const SceneNodePtr& node : record.nodes)
        addChild(node);
    for (const auto& child : record.children)
        adopt(*child);
}

void CLODSceneNode::animate(float timeMs)
{
    // The exchange stores the new tick at once, so further calls within the same tick only
    // animate.
    if (const int32_t tick = timer::getTickCount(); std::exchange(m_selectionTick, tick) != tick)
        if (const int level = selectLevel(); level != m_level || m_showsAllLevels)
            switchTo(level);
    ISceneNode::animate(timeMs);
}

int CLODSceneNode::selectLevel()
{
    m_box = {};
    for (const ISceneNode* child : getChildren())
        if (child->isEffectivelyVisible())
            m_box.addInternalBox(child->getTransformedBoundingBox());

    // Without a scene manager or camera the finest level, 0, is chosen.
    const CCameraSceneNode* camera = getSceneManager() ? getSceneManager()->getActiveCamera().get() : nullptr;
    return camera ? m_selector->select(camera, m_box, m_level) : 0;
}

void CLODSceneNode::switchTo(int level)
{
    m_level = level;
    m_showsAllLevels = false;
    m_box = {};
    // Everything is hidden first, since the walk below only ever turns nodes on.
    for (ISceneNode* child : getChildren())
        child->setVisible(false);
    show(m_root, m_selector->getLevelCount() - 1);
}

// Record levels count down from the root. With three levels and m_level 1, the root is 2 and shows
// its nodes, its children are 1 and show their representatives, and nothing deeper is reached.
void CLODSceneNode::show(const SLodNode& record, int recordLevel)
{
    if (recordLevel == m_level)
    {
        show(record.representative);
        return;
    }
    for (const SceneNodePtr& node : record.nodes)
        show(node);
    for (const auto& child : record.children)
        show(*child, recordLevel - 1);
}

void CLODSceneNode::show(const SceneNodePtr& node)
{
    if (!node)
        return;
    node->setVisible(true);
    m_box.addInternalBox(node->getTransformedBoundingBox());
}

bool CLODSceneNode::onRegisterSceneNode(uint32_t)
{
    for (ISceneNode* child : getChildren())
        child->setVisible(true);
    // Without this flag, an unchanged level would skip switchTo and leave all levels visible
    // together.
    m_showsAllLevels = true;
    return true;
}

}  // namespace ombrel::scene
