/*
 * Keeps each scene node's position, rotation and scale, its local matrix and its world matrix in
 * step, doing the work late and only where something moved. Setters store a part and raise flags;
 * the local matrix is rebuilt when it is next asked for. The world matrix follows when an update
 * reaches the node, so parents have to be updated before their children. During a walk a node's
 * dirty flag doubles as the message to its children and is cleared by the second function given to
 * walk(). World boxes wait until they are read.
 */
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::scene
{
namespace
{

constexpr core::vector3df kUnitScale(1.0f);

/// `local` first, then `parent`; both are affine.
core::matrix4f combine(const core::matrix4f& parent, const core::matrix4f& local)
{
    // Axes are directions and ignore the parent's translation, while the origin is a point and
    // takes it. With a parent that scales by 2 and sits at x = 10, a local origin at x = 3 lands
    // at 2 * 3 + 10 = 16.
    return core::matrix4f::fromAxes(
        parent.transformDirection(local.getAxis(0)), parent.transformDirection(local.getAxis(1)),
        parent.transformDirection(local.getAxis(2)), parent.transformPoint(local.getTranslation()));
}

// Dividing each axis by its scale leaves a pure rotation for the quaternion. An axis of scale 0
// would divide by zero, so it keeps what the fresh matrix holds there.
core::quaternion getRotationOf(const core::matrix4f& matrix, const core::vector3df& scale)
{
    core::matrix4f unscaled;
    for (size_t axis = 0; axis < 3; ++axis)
        if (scale[axis] != 0.0f)
            unscaled.setAxis(axis, matrix.getAxis(axis) / scale[axis]);
    return core::quaternion().setFromMatrix(unscaled);
}

void clearWorldDirty(ISceneNode& node)
{
    node.setFlags(ESNF_WORLD_DIRTY, false);
}

}  // namespace

// Raises no changed flag, because its caller already has the matrix that these parts were taken
// from.
void ISceneNode::storeLocalParts(const core::vector3df& position, const core::quaternion& rotation,
                                 const core::vector3df& scale)
{
    m_position = position;
    m_rotation = rotation;
    m_scale = scale;
    setFlags(ESNF_POSITION_IS_ZERO, position == core::vector3df());
    setFlags(ESNF_ROTATION_IS_IDENTITY, rotation == core::quaternion());
    setFlags(ESNF_SCALE_IS_ONE, scale == kUnitScale);
    // Reads the flags set just above, so it has to come last.
    setFlags(ESNF_LOCAL_IS_IDENTITY, hasFlags(ESNF_PARTS_ARE_IDENTITY));
}

// One part off its identity proves that the local matrix is not the identity, so that flag falls
// at once. The reverse needs all the parts and is left to getLocalTransform().
void ISceneNode::notePartChanged(uint32_t changedFlag, uint32_t identityFlag, bool isIdentity)
{
    setFlags(changedFlag | ESNF_WORLD_DIRTY);
    if (isIdentity)
        setFlags(identityFlag);
    else
        setFlags(identityFlag | ESNF_LOCAL_IS_IDENTITY, false);
}

void ISceneNode::setPosition(const core::vector3df& position)
{
    m_position = position;
    notePartChanged(ESNF_POSITION_CHANGED, ESNF_POSITION_IS_ZERO, position == core::vector3df());
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
    m_rotation = rotation;
    notePartChanged(ESNF_ROTATION_CHANGED, ESNF_ROTATION_IS_IDENTITY, rotation == core::quaternion());
}

void ISceneNode::setScale(const core::vector3df& scale)
{
    m_scale = scale;
    notePartChanged(ESNF_SCALE_CHANGED, ESNF_SCALE_IS_ONE, scale == kUnitScale);
}

const core::matrix4f& ISceneNode::getLocalTransform() const
{
    if (!(m_flags & ESNF_LOCAL_CHANGED))
        return m_localTransform;

    if (hasFlags(ESNF_PARTS_ARE_IDENTITY))
    {
        m_localTransform = core::kIdentityMatrix4;
        m_flags |= ESNF_LOCAL_IS_IDENTITY;
    }
    else if (m_flags & (ESNF_ROTATION_CHANGED | ESNF_SCALE_CHANGED))
    {
        // The part setters leave the matrix alone, so a new rotation or scale means building it
        // anew from all three parts.
        m_localTransform = m_rotation.getTransform(m_position, m_scale);
    }
    else
    {
        // Only the position moved, so the axes already in the matrix still hold, including any
        // shear that setTransformFromMatrix() put there and the parts cannot express.
        m_localTransform.setTranslation(m_position);
    }
    m_flags &= ~ESNF_LOCAL_CHANGED;
    return m_localTransform;
}

// The setters run first for their parts and for the world dirty flag. They also mark the local
// matrix as outdated, which is undone afterwards so that the exact matrix given here is not
// replaced by one rebuilt from the parts.
void ISceneNode::setTransformFromMatrix(const core::matrix4f& matrix)
{
    const core::vector3df scale = matrix.getScale();
    setPosition(matrix.getTranslation());
    setScale(scale);
    setRotation(getRotationOf(matrix, scale));
    m_localTransform = matrix;
    setFlags(ESNF_LOCAL_CHANGED, false);
    setFlags(ESNF_LOCAL_IS_IDENTITY, matrix.isIdentity());
}

void ISceneNode::setWorldTransform(const core::matrix4f& matrix)
{
    m_worldTransform = matrix;
    core::matrix4f toParent;
    // The world matrix is fixed and the local one is derived: under a parent at x = 10, a world x
    // of 12 becomes a local x of 2. If the parent's matrix has no inverse, the world matrix serves
    // as the local one.
    const bool isRelative = !hasIdentityParent() && m_parent->m_worldTransform.getInverse(toParent);
    m_localTransform = isRelative ? toParent * m_worldTransform : m_worldTransform;

    const core::vector3df scale = m_localTransform.getScale();
    storeLocalParts(m_localTransform.getTranslation(), getRotationOf(m_localTransform, scale), scale);
    setFlags(ESNF_LOCAL_CHANGED, false);
    setFlags(ESNF_WORLD_IS_IDENTITY, hasFlags(ESNF_LOCAL_IS_IDENTITY) && hasIdentityParent());
    setFlags(ESNF_WORLD_BOX_DIRTY);
    markChildrenDirty();
}

// Answers whether the world matrix was rebuilt. It leaves the dirty flags alone, since the callers
// decide how the children learn of the change.
bool ISceneNode::recomputeWorldTransform()
{
    if (!hasFlags(ESNF_WORLD_DIRTY) && !(m_parent && m_parent->hasFlags(ESNF_WORLD_DIRTY)))
        return false;

    const core::matrix4f& local = getLocalTransform();
    // Read only after getLocalTransform(), which may have just raised this flag.
    const bool localIsIdentity = hasFlags(ESNF_LOCAL_IS_IDENTITY);
    if (hasIdentityParent())
        m_worldTransform = local;
    else
        m_worldTransform = localIsIdentity ? m_parent->m_worldTransform : combine(m_parent->m_worldTransform, local);
    setFlags(ESNF_WORLD_IS_IDENTITY, localIsIdentity && hasIdentityParent());
    setFlags(ESNF_WORLD_BOX_DIRTY);
    return true;
}

core::vector3df ISceneNode::getWorldPosition() const
{
    return hasFlags(ESNF_POSITION_FROM_BOX) ? getTransformedBoundingBox().getCenter()
                                            : getWorldTransform().getTranslation();
}

// Uses the world matrix as it stands and does not bring it up to date, so a node that moved has to
// be updated first.
const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const
{
    if (hasFlags(ESNF_WORLD_BOX_DIRTY))
    {
        m_worldBox = getBoundingBox();
        m_worldTransform.transformBox(m_worldBox);
        m_flags &= ~ESNF_WORLD_BOX_DIRTY;
    }
    return m_worldBox;
}

void ISceneNode::getTransformedBoundingBox(uint32_t, core::aabbox3df& out) const
{
    out = getTransformedBoundingBox();
}

// Reaches direct children only; deeper nodes learn of the move when these are updated in turn.
void ISceneNode::markChildrenDirty()
{
    for (ISceneNode* child : getChildren())
        child->setFlags(ESNF_WORLD_DIRTY);
}

void ISceneNode::updateWorldTransform(bool recursive)
{
    if (recursive)
        updateWorldTransformSubtree();
    else if (recomputeWorldTransform())
        markChildrenDirty();
}

/// The dirty flag stays on while the walk is below the node, which tells the children to follow.
E_WALK ISceneNode::updateInWalk()
{
    // The rebuild may have been due to the parent's flag alone, so the node raises its own for its
    // children to see.
    if (recomputeWorldTransform())
        setFlags(ESNF_WORLD_DIRTY);
    return E_WALK::Enter;
}

/// A node that a walk passes by catches up, with its own moves and its parent's, when it is next updated.
E_WALK ISceneNode::postponeUpdate()
{
    // The parent's flag is gone once the walk has left it, so the pending move is kept in the
    // node's own flag. Its descendants need no mark: they see this one when a later walk enters.
    if (m_parent && m_parent->hasFlags(ESNF_WORLD_DIRTY))
        setFlags(ESNF_WORLD_DIRTY);
    return E_WALK::Skip;
}

int ISceneNode::updateWorldTransformSubtree()
{
    const auto update = [](ISceneNode& node) {
        const bool skipped = node.isSkippedAsHidden() || !node.hasFlags(ESNF_UPDATES_ENABLED);
        return skipped ? node.postponeUpdate() : node.updateInWalk();
    };
    return walk(update, clearWorldDirty);
}

// Animates each node before updating it, so that its movement reaches the world matrix in the same
// walk. Unlike updateWorldTransformSubtree(), it does not test ESNF_UPDATES_ENABLED.
int ISceneNode::animateSubtree(float timeMs)
{
    const auto animateAndUpdate = [timeMs](ISceneNode& node) {
        if (node.isSkippedAsHidden())
            return node.postponeUpdate();
        // A node may take itself out of the tree when its animation ends.
        const ISceneNode* parent = node.m_parent;
        // If the parent lets go of the node during animate(), this reference keeps it alive for
        // the comparison of parents below.
        const SceneNodePtr held(parent ? &node : nullptr);
        node.animate(timeMs);
        return node.m_parent == parent ? node.updateInWalk() : E_WALK::Removed;
    };
    return walk(animateAndUpdate, clearWorldDirty);
}

// Hidden branches are passed by whole, and no world matrix is updated here.
int ISceneNode::visitVisibleSubtree(float timeMs)
{
    return walk([timeMs](ISceneNode& node) {
        if (!node.isEffectivelyVisible())
            return E_WALK::Skip;
        node.animateAtTime(timeMs);
        return E_WALK::Enter;
    });
}

// Enters every node whatever its flags are, so branches switched off earlier can be switched on
// again.
void ISceneNode::setSubtreeUpdateEnabled(bool enabled)
{
    walk([enabled](ISceneNode& node) {
        node.setFlags(ESNF_UPDATES_ENABLED, enabled);
        node.setFlags(ESNF_SKIP_WHEN_HIDDEN, !enabled);
        return E_WALK::Enter;
    });
}

}  // namespace ombrel::scene
