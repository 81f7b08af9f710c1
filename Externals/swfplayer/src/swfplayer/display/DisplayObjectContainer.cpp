/*
 * Passes bounds, pointer searches, hit tests and frame steps from a container down to the children
 * in its display list. A flat container turns a point into local coordinates before asking its
 * children, while a 3D one derives the point from a pick ray that gathers matrices on the way
 * down. Results come back up: the bound is cached until it is marked dirty, and the container
 * itself may claim a pointer hit. Moving a child between containers can run handlers, so whatever
 * was checked before the move has to be checked again after it.
 */
#include "swfplayer/display/DisplayObjectContainer.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

constexpr int kInlineHits = 32;

// A character without children counts as 1, so a clip that holds a clip that holds a shape gives
// 3.
int countLevels(const Character& top)
{
    int below = 0;
    for (const Ptr<Character>& child : top.getChildren())
        below = std::max(below, countLevels(*child));
    return below + 1;
}

// Climbs the parents, so a character counts as below itself, and null is below nothing.
bool isAtOrBelow(const Character* character, const Character& ancestor)
{
    while (character && character != &ancestor)
        character = character->getParent();
    return character != nullptr;
}

// Gives a pointer to the member, so that reading and writing share one table. Null sends the
// caller on to the other members.
float TransformBlock::*find3DField(StandardMember id)
{
    switch (id)
    {
    case StandardMember::Z: return &TransformBlock::z;
    case StandardMember::ScaleZ: return &TransformBlock::scaleZ;
    case StandardMember::RotationX: return &TransformBlock::rotationX;
    case StandardMember::RotationY: return &TransformBlock::rotationY;
    default: return nullptr;
    }
}

using Hits = Array<Character*, kInlineHits>;

/// What each visible child finds at the point, from the bottom up, unless a mask layer hides it there.
Hits collectHits(const Character& container, Point point, const PickRay& ray)
{
    Hits hits;
    int hiddenUpToDepth = INT_MIN;
    for (const Ptr<Character>& child : container.getChildren())
    {
        if (!child->isVisible())
            continue;
        if (child->getDepth() > hiddenUpToDepth)
            hiddenUpToDepth = INT_MIN;
        Character* hit = child->findMouseEntity(point, ray);
        // A mask never becomes a hit itself. One at depth 2 with clip depth 5 that misses the
        // point hides the children at depths 3 to 5, and a child at depth 6 ends that.
        if (child->getClipDepth() != 0)
            hiddenUpToDepth = hit ? INT_MIN : child->getClipDepth();
        else if (hit && hiddenUpToDepth == INT_MIN)
            hits.push_back(hit);
    }
    return hits;
}

}  // namespace

DisplayObjectContainer::DisplayObjectContainer(Player* player, Character* parent, int id)
    : Character(player, parent, id), m_displayList(*this)
{
}

void DisplayObjectContainer::addChild(Character& child)
{
    // Asked before the removal, so that a refused child stays with its old parent, and again after
    // it.
    const auto fits = [&] { return !isAtOrBelow(this, child) && countAncestors() + countLevels(child) <= kMaxNesting; };
    if (child.getParent() == this && m_displayList.indexOf(&child) >= 0)
        return;

    // The old parent's list may hold the last reference.
    const Ptr<Character> held = &child;
    if (DisplayObjectContainer* previous = toContainer(child.getParent()); previous && fits())
        previous->removeChild(&child);
    // The handlers of the removal may have rearranged anything.
    if (!fits() || child.getDepth() != 0)
        return logError("error: addChild: '%s' cannot go into '%s'\n", child.getName().c_str(), getName().c_str());

    // The transforms and the effect come along, but a child that was a mask stops being one. The
    // depth is a new one, so nothing has to be replaced.
    Placement placement = child.getPlacement();
    placement.depth = m_displayList.getNextHighestDepth();
    placement.ratio = 1.0f;
    placement.clipDepth = 0;
    m_displayList.addDisplayObject(child, placement, false);
    child.requestFrameStep();
}

void DisplayObjectContainer::attachDisplayObject(Character& character, const String& name, const Placement& placement)
{
    if (!name.empty())
        character.setName(name);
    m_displayList.replaceDisplayObject(character, placement);
}

Rect DisplayObjectContainer::getBound()
{
    if (!takeBoundDirty())
        return m_cachedBound;
    m_cachedBound = Rect::empty();
    for (const Ptr<Character>& child : getChildren())
    {
        Rect bound = child->getBoundInParent();
        // Negated so that a NaN size is skipped too.
        if (!(bound.width() > 0.0f && bound.height() > 0.0f))
            continue;
        // The child's bound is in this container's space, and the result is in the parent's.
        getMatrix().transformRect(bound);
        m_cachedBound.expandTo({bound.xMin, bound.yMin});
        m_cachedBound.expandTo({bound.xMax, bound.yMax});
    }
    return m_cachedBound;
}

void DisplayObjectContainer::accumulateBound3D(const Matrix4& matrix, Box3& box)
{
    Matrix4 own = matrix;
    own.multiply(getLocalMatrix3D());
    for (const Ptr<Character>& child : getChildren())
        if (child->isVisible())
            child->accumulateBound3D(own, box);
}

Character* DisplayObjectContainer::findMouseEntity(Point point, const PickRay& ray)
{
    if (!isVisible())
        return nullptr;
    if (const TransformBlock* block = findTransformBlock(); block && block->surface && getRoot())
        point = block->surface->projectMouse(*getRoot());
    if (!is3D())
        return findAmongChildren(parentToLocal(point), ray);

    PickRay inside = ray;
    // Until the first 3D object, `space` starts from the stage, so that object adds its parent's
    // world matrix. Those inside it add only their local one.
    if (!std::exchange(inside.isInside3D, true) && getParent())
        inside.space.multiply(Matrix4::fromMatrix(getParent()->getWorldMatrix()));
    inside.space.multiply(getLocalMatrix3D());
    // The incoming point plays no part here; the ray alone gives the local one.
    return findAmongChildren(ray.intersectPlane(inside.space), inside);
}

Character* DisplayObjectContainer::findAmongChildren(Point localPoint, const PickRay& ray)
{
    const Hits hits = collectHits(*this, localPoint, ray);
    if (hits.empty())
        return nullptr;

    // The topmost hit that handles the pointer wins, but nothing below a "hitzone" does.
    int index = hits.size() - 1;
    // When no hit handles the pointer, the search ends at index 0 and the lowest hit is the
    // result.
    while (index > 0 && !hits[index]->canHandleMouseEvent() && hits[index]->getName() != "hitzone")
        --index;
    Character* found = hits[index];

    // In ActionScript 3 a child that handles the pointer comes before its container; otherwise a
    // container that handles it takes the hit from its children. A hit that nobody handles is
    // still returned, because the mask test in `collectHits` relies on it.
    if (getPlayer()->isAs3() && (!m_mouseChildren || found->canHandleMouseEvent()))
        return m_mouseChildren ? found : this;
    return canHandleMouseEvent() ? this : found;
}

bool DisplayObjectContainer::hitTestPoint(Point point, bool shapeFlag)
{
    if (!shapeFlag)
        return getWorldBound().contains(point);
    const Point local = parentToLocal(point);
    return isVisible() && std::ranges::any_of(getChildren(), [local](const Ptr<Character>& child) {
               return child->isVisible() && child->hitTestPoint(local, true);
           });
}

void DisplayObjectContainer::doActions(float seconds)
{
    // Passes a child's wish upwards, as the parent's list steps only children with pending
    // actions.
    if (m_displayList.runActions(seconds))
        setPendingActions(true);
}

bool DisplayObjectContainer::getStandardMember(StandardMember id, ASValue& result)
{
    if (const auto field = find3DField(id))
        result = mark3D().*field;
    else if (id == StandardMember::MouseChildren)
        result = m_mouseChildren;
    else if (id == StandardMember::NumChildren)
        result = m_displayList.size();
    else
        return Character::getStandardMember(id, result);
    return true;
}

bool DisplayObjectContainer::setStandardMember(StandardMember id, const ASValue& value)
{
    if (const auto field = find3DField(id))
    {
        // Checked after the narrowing to float, which can turn a large double into infinity.
        mark3D().*field = finiteOrZero(static_cast<float>(value.toNumber()));
        invalidate();
    }
    else if (id == StandardMember::MouseChildren)
    {
        m_mouseChildren = value.toBool();
    }
    else
    {
        return Character::setStandardMember(id, value);
    }
    return true;
}

}  // namespace swfplayer
