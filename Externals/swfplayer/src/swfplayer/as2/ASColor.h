#pragma once

#include "swfplayer/display/Character.h"

namespace swfplayer
{

/// ActionScript 2's Color: a handle on the colour transform of a character, which it does not keep alive.
class ASColor final : public Typed<SWFType::Color>
{
public:
    ASColor(Player* player, Character& target);

    Character* getTarget() const { return m_target.get(); }

private:
    WeakPtr<Character> m_target;
};

/// Gives undefined unless its one argument is a character.
void asColorConstructor(const FunctionCall& fn);

}  // namespace swfplayer
