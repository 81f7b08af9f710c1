/*
 * Shows a definition, which does the drawing and the shape test, while the instance adds its
 * visibility, transform and dragging.
 */
#include "swfplayer/display/GenericCharacter.h"

namespace swfplayer
{

GenericCharacter::GenericCharacter(Player* player, CharacterDef& definition, Character* parent, int id)
    : Typed(player, parent, id), m_definition(&definition)
{
    setPendingActions(false);
}

Character* GenericCharacter::pointTest(Point point)
{
    // The definition expects local coordinates, but the point arrives in the parent's.
    return m_definition->pointTestLocal(parentToLocal(point)) ? this : nullptr;
}

void GenericCharacter::doActions(float seconds)
{
    Character::doActions(seconds);
    doMouseDrag();
}

void GenericCharacter::display()
{
    if (!isVisible())
        return;
    updateWorldTransform();
    m_definition->display(*this);
    invokeDisplayCallback();
}

}  // namespace swfplayer
