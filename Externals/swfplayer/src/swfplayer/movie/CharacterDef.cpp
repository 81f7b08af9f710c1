/*
 * Creates the display instances of a shared definition and ties them to script classes. Creation
 * does not run a constructor; `applyRegisteredClass` is the separate step for that.
 */
#include "swfplayer/movie/CharacterDef.h"

#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/GenericCharacter.h"

namespace swfplayer
{

CharacterDef::CharacterDef(Player* player) : m_player(player) {}

CharacterDef::~CharacterDef() = default;

Player* CharacterDef::getPlayer() const
{
    return m_player.get();
}

Character* CharacterDef::createCharacterInstance(Character* parent, int id)
{
    return new GenericCharacter(getPlayer(), *this, parent, id);
}

ASObject* CharacterDef::createSymbolInstance(Player*, int symbolId)
{
    return createCharacterInstance(nullptr, symbolId);
}

void CharacterDef::setRegisteredClass(ASFunction* constructor)
{
    m_registeredClass = constructor;
}

bool CharacterDef::applyRegisteredClass(Character& instance)
{
    if (instance.getPlayer()->isAs3())
    {
        // This counts as handled even if the definition has no symbol class, so a registered
        // constructor is not tried in an ActionScript 3 movie.
        initSymbolClass(instance);
        return true;
    }
    if (!m_registeredClass.get())
        return false;
    const ASValue constructor = m_registeredClass.get();
    instance.setOwner(&instance);
    // Attached before the call, so that the constructor already runs on an instance of its class.
    instance.attachClass(constructor);
    callFunction(instance.getPlayer(), constructor, &instance, {}, "<constructor>");
    return true;
}

}  // namespace swfplayer
