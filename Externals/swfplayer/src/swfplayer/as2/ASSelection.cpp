/*
 * Gives scripts a `setFocus` that finds a character through the calling environment, sends it the
 * focus event and answers true, or answers false when `this` or the target does not fit.
 */
#include "swfplayer/as2/ASSelection.h"

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/display/Character.h"

namespace swfplayer
{

namespace
{

void setFocus(const FunctionCall& fn)
{
    auto* character =
        fn.thisAs<ASSelection>() ? objectCast<Character>(fn.env->findTarget(ASValue(fn.arg(0)))) : nullptr;
    if (character)
        character->onEvent({EventId::SetFocus});
    *fn.result = character != nullptr;
}

}  // namespace

ASSelection::ASSelection(Player* player) : Typed(player)
{
    setMemberByName("setFocus", ASValue(setFocus));
}

}  // namespace swfplayer
