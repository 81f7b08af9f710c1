/*
 * Keeps a display object's place in the tree and brings events, script calls and the pointer to
 * it. Questions that a plain character cannot answer, such as its root movie or an exported
 * resource, climb the parent links until an override answers or the chain ends in null. Stage
 * changes go the other way, from a character down to its children. Scripts may run during events
 * and method calls and may rearrange the tree, so code that goes on afterwards holds strong
 * pointers and checks the links again.
 */
#include "swfplayer/display/Character.h"

#include "swfplayer/builtins/ASEvent.h"
#include "swfplayer/core/function/ASEnvironment.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/SpriteInstance.h"
#include "swfplayer/display/TransformBlock.h"
#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

constexpr int kInlineChildren = 32;
/// Stops sprites that multiply without end.
constexpr int kMaxLiveCharacters = 100'000;

// Shared by all players and changed without synchronisation, so characters must be made and
// destroyed on one thread.
int liveCharacters = 0;

bool isListenedFor(const Character& target, const String& type, bool bubbles)
{
    for (const Character* listener = &target; listener; listener = bubbles ? listener->getParent() : nullptr)
        if (listener->hasListener(type))
            return true;
    return false;
}

float clampToRange(float value, float low, float high)
{
    return value < low ? low : std::min(value, high);
}

}  // namespace

Character::Character(Player* player, Character* parent, int id)
    : Typed(player), m_parent(parent), m_effect(&EffectList::none), m_id(id)
{
    ++liveCharacters;
}

Character::~Character()
{
    --liveCharacters;
}

int Character::getLiveCount()
{
    return liveCharacters;
}

void Character::setName(const String& name)
{
    m_name = name;
    // The name has changed under the parent's display list, so whatever it remembers by name is
    // dropped.
    if (DisplayObjectContainer* container = toContainer(getParent()))
        container->getDisplayList().forgetNames();
}

String Character::getFullPath() const
{
    const Character* parent = getParent();
    if (!parent)
        return "/";
    // The topmost character adds no name of its own: its child "a" gives "/a", and the child "b"
    // of that gives "/a/b".
    String path = parent->getParent() ? parent->getFullPath() : String();
    return path.append("/").append(m_name.empty() ? "noname" : m_name.view());
}

void Character::setParent(Character* parent)
{
    m_parent = parent;
    // Both world transforms build on the parent's, so a new parent makes them stale.
    m_worldMatrixDirty = m_worldCxFormDirty = true;
}

int Character::countAncestors() const
{
    int count = 0;
    for (const Character* character = this; character; character = character->getParent())
        ++count;
    return count;
}

bool Character::hasRoomForChild() const
{
    // The count includes this character, so one that is 127th from the top may still take a child,
    // and the 128th may not.
    const bool hasRoom = liveCharacters < kMaxLiveCharacters && countAncestors() < kMaxNesting;
    if (!hasRoom)
        logError("error: display objects are nested too deeply, or are too many\n");
    return hasRoom;
}

Root* Character::getRoot() const
{
    return getPlayer()->getRoot();
}

SpriteInstance* Character::getRootMovie()
{
    return getParent() ? getParent()->getRootMovie() : nullptr;
}

MovieDefinitionSub* Character::getMovieDefinition()
{
    return getParent() ? getParent()->getMovieDefinition() : nullptr;
}

CharacterDef* Character::findExportedResource(const String& name)
{
    return getParent() ? getParent()->findExportedResource(name) : nullptr;
}

SymbolDefinition* Character::findExportedSymbol(const String& name)
{
    return findExportedResource(name);
}

bool Character::onStageChange(bool onStage)
{
    static const String kAddedToStage = "addedToStage";
    static const String kRemovedFromStage = "removedFromStage";
    // The flag changes before any listener runs, so a nested call with the same state returns here
    // instead of raising the event again.
    if (std::exchange(m_onStage, onStage) == onStage)
        return false;
    raiseEvent(onStage ? kAddedToStage : kRemovedFromStage);

    // Listeners may move children, or this character, elsewhere.
    Array<Ptr<Character>, kInlineChildren> children;
    // The span from getChildren() does not survive a script; the copy does, and its strong
    // pointers keep the children alive.
    children.append(getChildren());
    // Children that a listener moved away are skipped. The rest get the current flag rather than
    // the argument, as a listener may have changed it meanwhile.
    for (const Ptr<Character>& child : children)
        if (child->getParent() == this)
            child->onStageChange(m_onStage);
    return true;
}

void Character::raiseEvent(const String& type, bool bubbles)
{
    // A listener further out on the call stack may still be reading the shared event.
    if (!isListenedFor(*this, type, bubbles))
        return;
    // Looked up only once a listener is known, and bubbles is set each time because the event
    // object is reused.
    ASEvent& event = getPlayer()->getClassManager().getSharedEvent(type);
    event.bubbles = bubbles;
    invokeListeners(event);
}

void Character::onPointerEvent(EventId::Id id, const String& methodName)
{
    // Placement tags store most of their handlers under names that differ from those of the methods.
    const bool wasHandled = id != EventId::Invalid && getEventName({id}) != methodName && onEvent({id});
    // When a tag's handler has run, the method is called only if a script really defined one; then
    // both run.
    if (!wasHandled || readMember(methodName).isFunction())
        callMethod(*this, methodName);
}

void Character::requestFrameStep()
{
    // A parent steps only children with pending actions, so one unmarked ancestor would keep the
    // step from arriving.
    for (Character* character = this; character; character = character->getParent())
        character->m_pendingActions = true;
}

Point Character::getMousePosition() const
{
    const Root* root = getRoot();
    if (!root)
        return {};
    for (const Character* character = this; character; character = character->getParent())
    {
        // The nearest 3D surface wins, whether the character's own or an ancestor's. Its result is
        // cut toward zero: 12.7 becomes 12 and -3.5 becomes -3.
        if (character->m_transformBlock && character->m_transformBlock->surface)
        {
            const Point projected = character->m_transformBlock->surface->projectMouse(*root);
            return {std::trunc(projected.x), std::trunc(projected.y)};
        }
    }
    return root->getMouseState();
}

void Character::doMouseDrag()
{
    Root* root = getRoot();
    if (!root || root->getDragState().character.get() != this)
        return;
    // Keeps the parent stepping this character while the drag lasts.
    m_pendingActions = true;

    Matrix toParent;
    if (Character* parent = getParent())
        toParent.setInverse(parent->getWorldMatrix());
    Point position = toParent.transform(getMousePosition());

    DragState& drag = root->getDragState();
    Matrix matrix = getMatrix();
    if (!drag.lockCentre)
    {
        // Taken once, at the first step of the drag, so the character does not jump to the
        // pointer. With the pointer at 50 and x at 30 the offset is 20; a pointer at 70 then gives
        // x = 50.
        if (!drag.offset)
            drag.offset = Point{position.x - matrix.m02, position.y - matrix.m12};
        position = {position.x - drag.offset->x, position.y - drag.offset->y};
    }
    // Must come before the clamping, because a NaN fails both comparisons there and would pass
    // through.
    matrix.m02 = finiteOrZero(position.x);
    matrix.m12 = finiteOrZero(position.y);
    if (drag.bounds)
    {
        matrix.m02 = clampToRange(matrix.m02, drag.bounds->xMin, drag.bounds->xMax);
        matrix.m12 = clampToRange(matrix.m12, drag.bounds->yMin, drag.bounds->yMax);
    }
    setMatrix(matrix);
}

Character* Character::getMask() const
{
    return m_transformBlock ? m_transformBlock->mask.get() : nullptr;
}

void Character::setMask(Character* mask)
{
    // The old mask is released first, so setting the same mask again leaves its flag true.
    if (Character* previous = getMask())
        previous->m_isMask = false;
    getTransformBlock().mask = mask;
    if (mask)
        mask->m_isMask = true;
    invalidateParent();
}

void Character::markReferences()
{
    ASEventDispatcher::markReferences();
    markAlive(getMask());
    // Children are kept alive from here; the link to the parent is weak and is not marked.
    for (const Ptr<Character>& child : getChildren())
        child->thisAlive();
}

void Character::clearRefs(int collectionId)
{
    ASEventDispatcher::clearRefs(collectionId);
    if (m_transformBlock)
        clearIfUnreached(m_transformBlock->mask, collectionId);
}

ASValue callMethod(Character& character, const String& name, std::span<const ASValue> arguments)
{
    // Strong pointers, because the called script may drop the last other reference to the player
    // or the clip.
    const Ptr<Player> player = character.getPlayer();
    const Ptr<SpriteInstance> clip =
        objectCast<SpriteInstance>(character.is(SWFType::MovieClip) ? &character : character.getParent());
    if (!clip)
        return {};
    ASEnvironment temporary(player.get());
    // ActionScript 3 calls get a fresh environment, while older movies run in the clip's own.
    return (player->isAs3() ? temporary : *clip->getEnvironment()).callMethod(*clip, name, arguments);
}

}  // namespace swfplayer
