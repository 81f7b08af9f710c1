/*
 * Keeps the scene tree: it links and unlinks children, passes visibility and the scene manager
 * down, searches subtrees and runs animators. A node stores whether its ancestors are visible, so
 * a change has to be passed down; outside a scene, setVisible leaves that to setSceneManager. The
 * manager's cullers are told of changes once links and flags are settled. The async calls run at
 * once on the main thread and are queued as tasks from other threads.
 */
#include "ombrel/scene/ISceneNode.h"

#include "dravo/task/TaskManager.h"
#include "dravo/thread/Thread.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/core/Text.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/video/material/CMaterial.h"

#include <algorithm>

namespace ombrel::scene
{
namespace
{

// Tests start itself first, so the findChildBy methods can return the node they are called on.
// Null when nothing matches.
template <class Predicate>
SceneNodePtr findFirst(ISceneNode& start, Predicate matches)
{
    SceneNodePtr found;
    start.walk([&](ISceneNode& node) {
        if (!matches(node))
            return E_WALK::Enter;
        found = &node;
        return E_WALK::Stop;
    });
    return found;
}

bool isOfType(const ISceneNode& node, SceneNodeType type)
{
    return type == ESNT_ANY || node.getType() == type;
}

}  // namespace

ISceneNode::ISceneNode(int32_t id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : m_id(id)
{
    onObjectConstructed(this);
    storeLocalParts(position, rotation, scale);
    ISceneNode::recomputeWorldTransform();
}

ISceneNode::~ISceneNode()
{
    // Children that are held elsewhere live on, so they must not keep a parent pointer to this
    // node.
    ISceneNode::removeAllSync();
    onObjectDestroyed(this);
}

void ISceneNode::copyFrom(const ISceneNode& other)
{
    m_name = other.m_name;
    m_id = other.m_id;
    m_worldTransform = other.m_worldTransform;
    m_localTransform = other.m_localTransform;
    m_position = other.m_position;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    m_flags = other.m_flags | ESNF_WORLD_BOX_DIRTY;
    setAttachedObject(other.m_attachedObject);
    m_sharedData = other.m_sharedData;
    // Cleared before the children are added, so the copy is built outside a scene and no culler is
    // told. Children and animators are cloned and appended to those already here, while the
    // attached object is shared.
    m_sceneManager = nullptr;

    for (const ISceneNode* child : other.getChildren())
        addChild(child->clone());
    for (const auto& animator : other.m_animators)
        addAnimator(animator->createClone());
}

void ISceneNode::setAttachedObject(boost::intrusive_ptr<IReferenceCounted> object)
{
    m_attachedObject = std::move(object);
}

boost::intrusive_ptr<video::CMaterial> ISceneNode::getMaterial(uint32_t) const
{
    return nullptr;
}

void ISceneNode::setSubtreeCulling(E_CULLING_TYPE type)
{
    // Nothing is shifted, so the mask has to cover the enum's values as they are.
    m_flags = (m_flags & ~ESNF_CULLING_MASK) | (static_cast<uint32_t>(type) & ESNF_CULLING_MASK);
}

void ISceneNode::addChildImpl(SceneNodePtr child, bool sync)
{
    // Refuses null, and also a child that is this node or one of its ancestors, which would close
    // the tree into a ring.
    if (!child || isWithin(*child))
        return;
    if (sync)
        child->removeSync();
    else
        child->remove();

    child->m_parent = this;
    // Appends at the end: after A and B, C gets B as previous, B gets C as next and m_lastChild
    // becomes C. m_firstChild and the next links hold references, which keep the children alive.
    child->m_previousSibling = m_lastChild;
    (m_lastChild ? m_lastChild->m_nextSibling : m_firstChild) = child;
    m_lastChild = child.get();
    child->setFlags(ESNF_WORLD_DIRTY);

    // When this runs, it also brings the visibility of the child's descendants up to date.
    // passVisibilityDown counts on that, as it stops at nodes that do not change.
    if (child->getSceneManager() != getSceneManager())
        child->setSceneManager(getSceneManager());
    const bool visibilityChanged = child->inheritVisibility();
    if (visibilityChanged)
        child->passVisibilityDown();

    notifyTreeChanged(this, *child);
    if (visibilityChanged)
        notifyVisibilityChanged();
}

bool ISceneNode::removeChildImpl(ISceneNode& child, bool)
{
    if (child.m_parent != this)
        return false;

    // The link about to be cut may hold the last reference, and child is still used below.
    const SceneNodePtr held(&child);
    (child.m_nextSibling ? child.m_nextSibling->m_previousSibling : m_lastChild) = child.m_previousSibling;
    (child.m_previousSibling ? child.m_previousSibling->m_nextSibling : m_firstChild) =
        std::exchange(child.m_nextSibling, nullptr);
    child.m_previousSibling = nullptr;
    // The scene manager and the inherited visibility are left as they were, so adding the node to
    // the same scene again needs no walk to set the manager.
    child.m_parent = nullptr;
    notifyTreeChanged(this, child);
    return true;
}

void ISceneNode::removeAll()
{
    // Unlinking clears the child's m_nextSibling, so the range must have the next child in hand
    // before the body runs.
    for (ISceneNode* child : getChildren())
        removeChildImpl(*child, false);
}

void ISceneNode::removeAllSync()
{
    for (ISceneNode* child : getChildren())
        removeChildImpl(*child, true);
}

void ISceneNode::remove()
{
    if (m_parent)
        m_parent->removeChild(this);
}

void ISceneNode::removeSync()
{
    if (m_parent)
        m_parent->removeChildImpl(*this, true);
}

void ISceneNode::addChildAsync(const SceneNodePtr& child)
{
    // From another thread the child is not yet attached on return. The task holds references to
    // both nodes, so they last until it runs.
    if (dravo::Thread::IsMainThread())
        addChildSync(child);
    else
        dravo::PushTask<SCENE_NODE_TASK>([parent = SceneNodePtr(this), child] { parent->addChildSync(child); });
}

void ISceneNode::removeAsync()
{
    if (dravo::Thread::IsMainThread())
        removeSync();
    else
        dravo::PushTask<SCENE_NODE_TASK>([node = SceneNodePtr(this)] { node->removeSync(); });
}

void ISceneNode::removeAllAsync()
{
    // The list itself is the main thread's, which may start on the first removal at once.
    if (dravo::Thread::IsMainThread())
        removeAllSync();
    else
        dravo::PushTask<SCENE_NODE_TASK>([node = SceneNodePtr(this)] { node->removeAllSync(); });
}

bool ISceneNode::isWithin(const ISceneNode& ancestor) const
{
    // An ancestor without children can contain nothing but itself, which saves the climb. A node
    // counts as within itself, and addChildImpl relies on that.
    if (!ancestor.m_firstChild)
        return this == &ancestor;
    for (const ISceneNode* node = this; node; node = node->m_parent)
        if (node == &ancestor)
            return true;
    return false;
}

void ISceneNode::setSceneManager(CSceneManager* manager)
{
    walk([&](ISceneNode& node) {
        node.m_sceneManager = manager ? manager->m_cell : nullptr;
        node.onSceneManagerChanged();
        if (&node != this)
            node.inheritVisibility();  // outside a scene, setVisible has told no descendant
        return E_WALK::Enter;
    });
    if (manager)
        for (const auto& culler : manager->getCullers())
            culler->onSceneManagerSet(*manager, *this);
}

video::IVideoDriver* ISceneNode::getVideoDriver() const
{
    const CSceneManager* manager = getSceneManager();
    return manager ? manager->getVideoDriver() : nullptr;
}

void ISceneNode::notifyTreeChanged(ISceneNode* parent, ISceneNode& node) const
{
    if (const CSceneManager* manager = getSceneManager())
        for (const auto& culler : manager->getCullers())
            culler->onTreeChanged(parent, node);
}

void ISceneNode::notifyVisibilityChanged()
{
    if (const CSceneManager* manager = getSceneManager())
        for (const auto& culler : manager->getCullers())
            culler->onVisibilityChanged(*this);
}

void ISceneNode::setVisible(bool visible)
{
    // Under a hidden ancestor the flag changes but the effect does not, so neither the subtree nor
    // the cullers need to hear of it.
    const bool wasVisible = isEffectivelyVisible();
    setFlags(ESNF_VISIBLE, visible);
    if (isEffectivelyVisible() == wasVisible || !getSceneManager())
        return;
    passVisibilityDown();
    notifyVisibilityChanged();
}

/// Answers whether the effective visibility changed.
bool ISceneNode::inheritVisibility()
{
    // Needs a parent, so passVisibilityDown and setSceneManager leave out the node they start
    // from.
    const bool wasVisible = isEffectivelyVisible();
    setFlags(ESNF_ANCESTORS_VISIBLE, m_parent->isEffectivelyVisible());
    if (isEffectivelyVisible() == wasVisible)
        return false;
    onVisibilityChanged(!wasVisible);
    return true;
}

void ISceneNode::passVisibilityDown()
{
    // Stops below a node whose effective visibility stays the same: if B under A is hidden by its
    // own flag, hiding A changes nothing for B's children.
    walk([this](ISceneNode& node) { return &node == this || node.inheritVisibility() ? E_WALK::Enter : E_WALK::Skip; });
}

SceneNodePtr ISceneNode::findChildByName(std::string_view name)
{
    return findFirst(*this, [name](const ISceneNode& node) { return core::equalsNoCase(node.getName(), name); });
}

SceneNodePtr ISceneNode::findChildByUID(std::string_view uid)
{
    return findFirst(*this, [uid](const ISceneNode& node) { return core::equalsNoCase(node.getUID(), uid); });
}

SceneNodePtr ISceneNode::findChildByScopeID(std::string_view scopeId)
{
    return findFirst(*this,
                     [scopeId](const ISceneNode& node) { return core::equalsNoCase(node.getScopeID(), scopeId); });
}

SceneNodePtr ISceneNode::findChildByID(int32_t id)
{
    return findFirst(*this, [id](const ISceneNode& node) { return node.getID() == id; });
}

SceneNodePtr ISceneNode::findChildByType(SceneNodeType type)
{
    return findFirst(*this, [type](const ISceneNode& node) { return isOfType(node, type); });
}

void ISceneNode::collectChildrenByType(SceneNodeType type, std::vector<SceneNodePtr>& out)
{
    // Appends to what out already holds, and the node itself is tested too.
    walk([&](ISceneNode& node) {
        if (isOfType(node, type))
            out.emplace_back(&node);
        return E_WALK::Enter;
    });
}

void ISceneNode::addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator)
{
    if (!animator)
        return;
    animator->onAttach(*this);
    m_animators.push_back(animator);
    notifyTreeChanged(nullptr, *this);
}

void ISceneNode::removeAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator)
{
    const auto found = std::find(m_animators.begin(), m_animators.end(), animator);
    if (found == m_animators.end())
        return;
    // Held because erase may drop the last reference, and because animator may refer to the very
    // slot being erased.
    const boost::intrusive_ptr<ISceneNodeAnimator> removed = *found;
    m_animators.erase(found);
    removed->onDetach(*this);
    notifyTreeChanged(nullptr, *this);
}

void ISceneNode::removeAnimators()
{
    // Empties the list first, so an onDetach that changes m_animators does not disturb this loop.
    for (const auto& animator : std::exchange(m_animators, {}))
        animator->onDetach(*this);
    notifyTreeChanged(nullptr, *this);
}

void ISceneNode::animate(float timeMs)
{
    if (!hasFlags(ESNF_UPDATES_ENABLED))
        return;
    // An animator's end callback may remove it.
    for (size_t i = 0; i < m_animators.size();)
    {
        const boost::intrusive_ptr<ISceneNodeAnimator> animator = m_animators[i];
        animator->animateNode(*this, timeMs);
        // Steps on only if the slot still holds the same animator. When A in [A, B] removes
        // itself, B moves to slot 0 and i stays 0, so B still gets its turn.
        if (i < m_animators.size() && m_animators[i] == animator)
            ++i;
    }
}

void ISceneNode::animateAtTime(float timeMs)
{
    // Loops over a copy, so an animator removed on the way still runs in this pass.
    if (hasFlags(ESNF_UPDATES_ENABLED))
        for (const auto& animator : Animators(m_animators))
            animator->animateAtTime(timeMs);
}

}  // namespace ombrel::scene
