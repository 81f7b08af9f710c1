/*
 * Runs a button that sits on a display list. The constructor makes one character for each usable
 * record and fills two parallel lists, which forEachIn walks by a shared index to visit the
 * characters of a state. The current state picks what is measured, drawn and given its actions,
 * while hit testing always uses the hit-test records. A pointer event goes through onPointerEvent
 * to onEvent, which changes the state, plays the sound and queues actions on the parent sprite,
 * and then to a script handler if there is one.
 */
#include "swfplayer/avm1/ButtonCharacter.h"

#include "swfplayer/display/SpriteInstance.h"

namespace swfplayer
{

namespace
{

// The default also covers DragOut, so a button that was pressed and left shows Over until
// ReleaseOutside puts it back to Up.
ButtonState getStateAfter(EventId::Id transition)
{
    switch (transition)
    {
    case EventId::Press:
    case EventId::DragOver: return ButtonState::Down;
    case EventId::ReleaseOutside:
    case EventId::RollOut: return ButtonState::Up;
    default: return ButtonState::Over;
    }
}

}  // namespace

ButtonCharacter::ButtonCharacter(Player* player, ButtonDefinition& definition, Character* parent, int id)
    : Character(player, parent, id), m_definition(&definition)
{
    for (const ButtonRecord& record : definition.getRecords())
    {
        CharacterDef* symbol = definition.findCharacter(record);
        // A record without a symbol is passed over, but a lack of room ends the loop and drops the
        // records after it.
        if (symbol && !hasRoomForChild())
            break;
        if (Character* character = symbol ? symbol->createCharacterInstance(this, record.characterId) : nullptr)
        {
            character->setPlacement({record.depth, &record.cxForm, &record.matrix, &record.effect});
            // Both lists grow together, or forEachIn would pair a character with the wrong record.
            // The record pointers lead into the definition, which m_definition keeps alive.
            m_characters.emplace_back(character);
            m_records.push_back(&record);
        }
    }
}

// A record can be in several states: flags of 0x03 have the same character visited for Up and for
// Over, so it keeps its own state across the change.
template <class Visitor>
void ButtonCharacter::forEachIn(ButtonState state, Visitor visit)
{
    for (size_t i = 0; i < m_characters.size(); ++i)
        if (m_records[i]->isIn(state))
            visit(*m_characters[i]);
}

Rect ButtonCharacter::getBound()
{
    Rect total = Rect::empty();
    forEachIn(m_mouseState, [&](Character& character) {
        Rect bound = character.getBoundInParent();
        if (bound.isEmpty())
            return;
        // The child's bound is in the button's coordinates; the button's own matrix takes it to
        // those of the parent.
        getMatrix().transformRect(bound);
        total.unite(bound);
    });
    return total;
}

bool ButtonCharacter::hitTest(Point point)
{
    if (!isVisible())
        return false;
    const Point local = parentToLocal(point);
    bool isHit = false;
    forEachIn(ButtonState::HitTest, [&](Character& character) {
        isHit = isHit || (character.asContainer() ? character.hitTestPoint(local, true) : !!character.pointTest(local));
    });
    return isHit;
}

bool ButtonCharacter::onKeyPress()
{
    // Tells only whether some action has a key at all, since any number but 0 counts as true. The
    // key itself is compared in isTriggeredBy.
    return std::ranges::any_of(m_definition->getActions(), &ButtonAction::getKey);
}

void ButtonCharacter::onPointerEvent(EventId::Id id, const String& methodName)
{
    onEvent({id});
    if (const ASValue handler = readMember(methodName); handler.isFunction())
        callFunction(getPlayer(), handler, this, {}, methodName.c_str());
}

bool ButtonCharacter::onEvent(const EventId& event)
{
    auto* parent = objectCast<SpriteInstance>(getParent());
    // Actions need a sprite to be queued on, so without one even the state and the sound are left
    // alone.
    if (!parent)
        return false;
    if (event.isFromPointer())
    {
        setMouseState(getStateAfter(event.id));
        m_definition->playSound(event.id);
    }

    bool hasQueued = false;
    for (const ButtonAction& action : m_definition->getActions())
    {
        if (!action.isTriggeredBy(event))
            continue;
        parent->addActionBuffer(*action.actions);
        hasQueued = true;
    }
    return hasQueued;
}

void ButtonCharacter::setMouseState(ButtonState state)
{
    m_mouseState = state;
    invalidate();
    requestFrameStep();
}

void ButtonCharacter::executeFrameTags(int frame, bool stateOnly)
{
    // Unlike doActions and display, this reaches the characters of all states, hidden ones
    // included.
    for (const Ptr<Character>& character : m_characters)
        character->executeFrameTags(frame, stateOnly);
}

void ButtonCharacter::doActions(float seconds)
{
    Character::doActions(seconds);
    doMouseDrag();
    forEachIn(m_mouseState, [&](Character& character) {
        if (character.hasPendingActions())
            character.doActions(seconds);
        // Asked again because the child may still have actions left after its turn; the button
        // then has to count as pending too.
        if (character.hasPendingActions())
            setPendingActions(true);
    });
}

void ButtonCharacter::display()
{
    if (!isVisible())
        return;
    updateWorldTransform();
    forEachIn(m_mouseState, [](Character& character) { character.displayAsChild(); });
    invokeDisplayCallback();
}

}  // namespace swfplayer
