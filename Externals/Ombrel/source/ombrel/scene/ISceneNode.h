#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/io/IAttributeExchangingObject.h"
#include "ombrel/scene/SceneNodeType.h"
#include "ombrel/scene/culling/ECullingType.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrel::video
{
class CMaterial;
class IVideoDriver;
}  // namespace ombrel::video

namespace ombrel::scene
{

class CSceneManager;
class ISceneNode;
class ISceneNodeAnimator;

using SceneNodePtr = boost::intrusive_ptr<ISceneNode>;

/// Receives the drawable parts of nodes; a plain node has the one part 0.
class ICullingDataConsumer
{
public:
    virtual void process(ISceneNode& node, uint32_t part) = 0;

protected:
    ~ICullingDataConsumer() = default;
};

enum E_SCENE_NODE_FLAG : uint32_t
{
    ESNF_CULLING_MASK = 0x7,  ///< the E_CULLING_TYPE of the whole subtree
    ESNF_VISIBLE = 0x8,
    ESNF_ANCESTORS_VISIBLE = 0x10,
    ESNF_SCALE_CHANGED = 0x20,
    ESNF_ROTATION_CHANGED = 0x40,
    ESNF_POSITION_CHANGED = 0x80,
    ESNF_WORLD_DIRTY = 0x100,   ///< this node and its children must recompute their world transformations
    ESNF_DEBUG_OBJECT = 0x200,  ///< never written to scene files
    ESNF_WORLD_BOX_DIRTY = 0x400,
    ESNF_POSITION_FROM_BOX = 0x800,  ///< see getWorldPosition
    ESNF_UPDATES_ENABLED = 0x1000,   ///< animators run, and the recursive transform update visits the node
    ESNF_SKIP_WHEN_HIDDEN = 0x2000,  ///< updates pass the subtree by while it is hidden
    ESNF_DRAWN_IN_VIEWS = 0x4000,    ///< a mesh node also registers for render-target views
    ESNF_LOCAL_IS_IDENTITY = 0x10000,
    ESNF_POSITION_IS_ZERO = 0x20000,
    ESNF_ROTATION_IS_IDENTITY = 0x40000,
    ESNF_SCALE_IS_ONE = 0x80000,
    ESNF_WORLD_IS_IDENTITY = 0x100000,

    ESNF_EFFECTIVELY_VISIBLE = ESNF_VISIBLE | ESNF_ANCESTORS_VISIBLE,
    ESNF_LOCAL_CHANGED = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED,
    ESNF_PARTS_ARE_IDENTITY = ESNF_POSITION_IS_ZERO | ESNF_ROTATION_IS_IDENTITY | ESNF_SCALE_IS_ONE,
};

/// Where a subtree walk goes after a node.
enum class E_WALK
{
    Enter,    ///< into its children
    Skip,     ///< past its subtree
    Removed,  ///< past its subtree, without touching the node again: the visit took it out of the tree
    Stop,
};

/// The base of everything in the scene graph: a place in the tree, a transformation, visibility and animators.
/// A parent owns its children. Nodes are not locked: but for the `Async` operations, a tree that belongs to a scene
/// manager is changed on the main thread only.
class ISceneNode : public io::IAttributeExchangingObject
{
public:
    class CChildren;
    using Animators = std::vector<boost::intrusive_ptr<ISceneNodeAnimator>>;

    explicit ISceneNode(int32_t id = -1, const core::vector3df& position = {}, const core::quaternion& rotation = {},
                        const core::vector3df& scale = core::vector3df(1.0f));
    ISceneNode(const ISceneNode&) = delete;
    ISceneNode& operator=(const ISceneNode&) = delete;
    ~ISceneNode() override;

    // Identity

    virtual SceneNodeType getType() const { return ESNT_UNKNOWN; }
    virtual const char* getName() const { return m_name.c_str(); }
    virtual void setName(std::string_view name) { m_name = name; }
    int32_t getID() const { return m_id; }
    void setID(int32_t id) { m_id = id; }
    virtual const char* getUID() const { return ""; }
    virtual const char* getScopeID() const { return ""; }

    /// A copy of the subtree, without a parent; null for the classes that cannot be copied.
    virtual SceneNodePtr clone() const { return nullptr; }
    /// Takes over the other node's state, and adds clones of its children and animators.
    void copyFrom(const ISceneNode& other);

    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    uint32_t getFlags() const { return m_flags; }
    /// True when all the given E_SCENE_NODE_FLAG bits are set.
    bool hasFlags(uint32_t flags) const { return (m_flags & flags) == flags; }
    void setFlags(uint32_t flags, bool on = true) { m_flags = on ? m_flags | flags : m_flags & ~flags; }
    bool isDebugObject() const { return hasFlags(ESNF_DEBUG_OBJECT); }
    void setDebugObject(bool debug) { setFlags(ESNF_DEBUG_OBJECT, debug); }

    /// Two references that the node only keeps alive, and passes on to its copies.
    const boost::intrusive_ptr<IReferenceCounted>& getAttachedObject() const { return m_attachedObject; }
    virtual void setAttachedObject(boost::intrusive_ptr<IReferenceCounted> object);

    // The tree

    ISceneNode* getParent() const { return m_parent; }
    /// A range of `ISceneNode*` in the order of adding. The loop may remove or move the child that it stands on.
    CChildren getChildren() const;
    ISceneNode* getFirstChild() const { return m_firstChild.get(); }
    ISceneNode* getNextSibling() const { return m_nextSibling.get(); }

    /// Makes it the last child, taking it from its present parent. Null, this node and its ancestors are ignored.
    virtual void addChild(const SceneNodePtr& child) { addChildImpl(child, false); }
    virtual void addChildSync(const SceneNodePtr& child) { addChildImpl(child, true); }
    /// False when it is not a child of this node.
    virtual bool removeChild(const SceneNodePtr& child) { return child && removeChildImpl(*child, false); }
    virtual void removeAll();
    virtual void removeAllSync();
    /// Both leave the parent, which may be the end of this node.
    virtual void remove();
    virtual void removeSync();

    /// Any thread may call these three. Off the main thread the change waits for the device's next frame step.
    void addChildAsync(const SceneNodePtr& child);
    void removeAsync();
    void removeAllAsync();

    /// A removed node keeps its scene manager. Null before the node has had one, and once that is gone.
    CSceneManager* getSceneManager() const { return m_sceneManager ? *m_sceneManager : nullptr; }
    /// For the whole subtree.
    virtual void setSceneManager(CSceneManager* manager);
    /// The driver that the scene manager draws with at present; null without a scene manager.
    video::IVideoDriver* getVideoDriver() const;

    /// Visits this node and its descendants in pre-order, without recursion, and returns the number visited.
    /// `enter(ISceneNode&)` answers an E_WALK; `leave(ISceneNode&)` follows the subtree of a node that was entered.
    template <class Enter, class Leave>
    int walk(Enter&& enter, Leave&& leave);
    template <class Enter>
    int walk(Enter&& enter)
    {
        return walk(enter, [](ISceneNode&) {});
    }

    /// The first match in pre-order, this node included, or null. Texts compare without regard to case.
    SceneNodePtr findChildByName(std::string_view name);
    SceneNodePtr findChildByUID(std::string_view uid);
    SceneNodePtr findChildByScopeID(std::string_view scopeId);
    SceneNodePtr findChildByID(int32_t id);
    SceneNodePtr findChildByType(SceneNodeType type);
    void collectChildrenByType(SceneNodeType type, std::vector<SceneNodePtr>& out);

    // Transformation, relative to the parent

    virtual const core::vector3df& getPosition() const { return m_position; }
    virtual void setPosition(const core::vector3df& position);
    void setPosition(float x, float y, float z) { setPosition(core::vector3df(x, y, z)); }
    virtual const core::quaternion& getRotation() const { return m_rotation; }
    virtual void setRotation(const core::quaternion& rotation);
    virtual const core::vector3df& getScale() const { return m_scale; }
    virtual void setScale(const core::vector3df& scale);

    /// The matrix of position, rotation and scale, always up to date.
    const core::matrix4f& getLocalTransform() const;
    /// Makes this the local matrix exactly, and derives position, rotation and scale from it.
    void setTransformFromMatrix(const core::matrix4f& matrix);
    /// Goes back to the transformation that the node was loaded with, if it has one.
    virtual void resetTransform() {}

    // Transformation in the world

    /// As of the last update. The reference lasts as long as the node.
    virtual const core::matrix4f& getWorldTransform() const { return m_worldTransform; }
    /// Takes effect at once, and changes the local transformation to match.
    void setWorldTransform(const core::matrix4f& matrix);
    /// The world translation or, with ESNF_POSITION_FROM_BOX, the centre of the world box.
    core::vector3df getWorldPosition() const;

    /// Brings this node up to date and marks its children, or with `recursive` runs `updateWorldTransformSubtree`.
    void updateWorldTransform(bool recursive = false);
    /// Leaves out the subtrees without ESNF_UPDATES_ENABLED, and hidden ones. Returns the nodes examined.
    int updateWorldTransformSubtree();
    /// Rebuilds the world matrix if this node or its parent is dirty, and says whether it did.
    virtual bool recomputeWorldTransform();

    /// In the node's own space.
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    /// In world space.
    virtual const core::aabbox3df& getTransformedBoundingBox() const;
    virtual void getTransformedBoundingBox(uint32_t part, core::aabbox3df& out) const;

    // Animation; times are milliseconds

    /// Runs the animators with the frame's time step.
    virtual void animate(float timeMs);
    /// Hands the animators the scene time.
    virtual void animateAtTime(float timeMs);
    /// `animate` and a transform update for every node. Returns the nodes examined, as the next one does.
    int animateSubtree(float timeMs);
    /// `animateAtTime` for every visible node.
    int visitVisibleSubtree(float timeMs);
    void setSubtreeUpdateEnabled(bool enabled);

    const Animators& getAnimators() const { return m_animators; }
    virtual void addAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    virtual void removeAnimator(const boost::intrusive_ptr<ISceneNodeAnimator>& animator);
    virtual void removeAnimators();

    // Visibility and culling

    /// The node's own setting, whatever its ancestors say.
    bool isVisible() const { return hasFlags(ESNF_VISIBLE); }
    virtual void setVisible(bool visible);
    bool isEffectivelyVisible() const { return hasFlags(ESNF_EFFECTIVELY_VISIBLE); }
    virtual bool isEffectivelyVisible(uint32_t /*part*/) const { return isEffectivelyVisible(); }

    /// The test that decides on the whole subtree by this node's world box.
    E_CULLING_TYPE getSubtreeCulling() const { return static_cast<E_CULLING_TYPE>(m_flags & ESNF_CULLING_MASK); }
    void setSubtreeCulling(E_CULLING_TYPE type);
    /// The test of the node's own parts. Unless a class keeps it apart, it is that of the subtree.
    virtual E_CULLING_TYPE getAutomaticCulling(uint32_t /*part*/ = 0) const { return getSubtreeCulling(); }
    virtual void setAutomaticCulling(E_CULLING_TYPE type) { setSubtreeCulling(type); }
    /// Names the node's drawable parts; those that pass come back as `onRegisterSceneNodeInternal`.
    virtual void getCullingData(ICullingDataConsumer& /*consumer*/) {}

    // Drawing

    /// Enters a part into the render lists. False asks a walk to leave the children out.
    virtual bool onRegisterSceneNodeInternal(uint32_t /*part*/) { return true; }
    /// Draws the render-list entry that was registered with `data`.
    virtual void renderInternal(int32_t /*data*/) {}
    /// The same two for the walks that do not cull; they go through the render delegate.
    virtual bool onRegisterSceneNode(uint32_t part) { return m_renderDelegate->onRegisterSceneNodeInternal(part); }
    virtual void render(int32_t data) { m_renderDelegate->renderInternal(data); }
    /// The node that registers and draws for this one: itself, unless its class chose another.
    ISceneNode& getRenderDelegate() const { return *m_renderDelegate; }

    virtual boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) const;
    virtual uint32_t getMaterialCount() const { return 0; }

    /// Orders entries of equal materials. Mesh nodes answer the entry's vertex count.
    virtual uint32_t getRenderDataSortKey(int32_t /*data*/) const { return UINT32_MAX; }
    /// Higher layers are drawn first.
    virtual int32_t getRenderingLayer() const { return m_renderingLayer; }
    virtual void setRenderingLayer(int32_t layer) { m_renderingLayer = layer; }
    /// Added to the squared camera distance by which transparent entries are sorted.
    virtual float getCameraOffset() const { return m_cameraOffset; }
    virtual void setCameraOffset(float offset) { m_cameraOffset = offset; }
    /// Only mesh nodes can be drawn in render-target views.
    virtual bool isDrawnInViews() const { return false; }
    virtual void setDrawnInViews(bool /*drawn*/) {}

    /// For ESNT_PARTICLE_SYSTEM nodes: whether the node may add to the batch of the entry before it, and the news
    /// that an entry of the sorted transparent list is, or is not, the last of such a batch.
    virtual bool joinsParticleBatch() const { return false; }
    virtual void setEndsParticleBatch(int32_t /*data*/, bool /*ends*/) {}

protected:
    /// With `sync` the child leaves its old parent by `removeSync`, otherwise by `remove`.
    virtual void addChildImpl(SceneNodePtr child, bool sync);
    virtual bool removeChildImpl(ISceneNode& child, bool sync);
    /// The node was shown or hidden by an ancestor.
    virtual void onVisibilityChanged(bool /*visible*/) {}
    virtual void onSceneManagerChanged() {}

    void markChildrenDirty();

    core::matrix4f m_worldTransform;
    mutable core::aabbox3df m_worldBox;  ///< valid while ESNF_WORLD_BOX_DIRTY is clear
    mutable uint32_t m_flags =
        ESNF_EFFECTIVELY_VISIBLE | ESNF_LOCAL_CHANGED | ESNF_WORLD_DIRTY | ESNF_UPDATES_ENABLED | ESNF_SKIP_WHEN_HIDDEN;

private:
    void storeLocalParts(const core::vector3df& position, const core::quaternion& rotation,
                         const core::vector3df& scale);
    void notePartChanged(uint32_t changedFlag, uint32_t identityFlag, bool isIdentity);
    bool hasIdentityParent() const { return !m_parent || m_parent->hasFlags(ESNF_WORLD_IS_IDENTITY); }
    bool isSkippedAsHidden() const { return hasFlags(ESNF_SKIP_WHEN_HIDDEN) && !isEffectivelyVisible(); }
    E_WALK updateInWalk();
    E_WALK postponeUpdate();
    bool isWithin(const ISceneNode& ancestor) const;
    bool inheritVisibility();
    void passVisibilityDown();
    void notifyTreeChanged(ISceneNode* parent, ISceneNode& node) const;
    void notifyVisibilityChanged();

    ISceneNode* m_parent = nullptr;
    SceneNodePtr m_firstChild;
    SceneNodePtr m_nextSibling;
    ISceneNode* m_lastChild = nullptr;
    ISceneNode* m_previousSibling = nullptr;
    ISceneNode* m_renderDelegate = this;
    Animators m_animators;
    std::shared_ptr<CSceneManager* const> m_sceneManager;  ///< a cell that the manager empties when it dies
    int32_t m_renderingLayer = 0;
    float m_cameraOffset = 0.0f;

    mutable core::matrix4f m_localTransform;  ///< valid while ESNF_LOCAL_CHANGED is clear
    core::vector3df m_position;
    core::quaternion m_rotation;
    core::vector3df m_scale{1.0f};

    int32_t m_id = -1;
    std::string m_name;
    boost::intrusive_ptr<IReferenceCounted> m_attachedObject;
    boost::intrusive_ptr<IReferenceCounted> m_sharedData;
};

class ISceneNode::CChildren
{
public:
    /// Looks one child ahead, so that the present one may go.
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ISceneNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ISceneNode*;

        explicit iterator(ISceneNode* node = nullptr) : m_node(node), m_next(node ? node->getNextSibling() : nullptr) {}

        ISceneNode* operator*() const { return m_node; }
        iterator& operator++() { return *this = iterator(m_next); }
        iterator operator++(int) { return std::exchange(*this, iterator(m_next)); }
        bool operator==(const iterator& other) const { return m_node == other.m_node; }

    private:
        ISceneNode* m_node;
        ISceneNode* m_next;
    };

    explicit CChildren(ISceneNode* first) : m_first(first) {}

    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(); }
    bool empty() const { return !m_first; }
    /// Counts them.
    size_t size() const { return static_cast<size_t>(std::distance(begin(), end())); }

private:
    ISceneNode* m_first;
};

inline ISceneNode::CChildren ISceneNode::getChildren() const
{
    return CChildren(getFirstChild());
}

template <class Enter, class Leave>
int ISceneNode::walk(Enter&& enter, Leave&& leave)
{
    ISceneNode* node = this;
    for (int visited = 1;; ++visited)
    {
        ISceneNode* parent = node->m_parent;
        ISceneNode* next = node->getNextSibling();
        const E_WALK step = enter(*node);
        if (step == E_WALK::Stop)
            return visited;
        if (step == E_WALK::Enter && node->m_firstChild)
        {
            node = node->getFirstChild();
            continue;
        }
        if (step == E_WALK::Enter)
            leave(*node);
        if (step != E_WALK::Removed)
            next = node->getNextSibling();
        while (node != this && !next && parent)
        {
            node = parent;
            leave(*node);
            parent = node->m_parent;
            next = node->getNextSibling();
        }
        if (node == this || !next)
            return visited;
        node = next;
    }
}

}  // namespace ombrel::scene
