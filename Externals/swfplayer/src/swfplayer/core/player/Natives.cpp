/*
 * Turns the rows of native tables into script values and sets them as members of an object.
 */
#include "swfplayer/core/player/Natives.h"

#include "swfplayer/core/object/ASProperty.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

ASValue makeNativeValue(const NativeMethod& method)
{
    ASValue function(method.callback);
    // A getter is wrapped in a property, so that reading the member runs the callback instead of
    // yielding the function.
    return method.isGetter ? ASValue(*new ASProperty(function, {})) : function;
}

void addNativeMethods(ASObject& object, NativeMethods methods)
{
    for (const NativeMethod& method : methods)
        object.setMemberByName(method.name, makeNativeValue(method));
}

void addNativeConstants(ASObject& object, NativeConstants constants)
{
    Player* player = object.getPlayer();
    for (const NativeConstant& constant : constants)
    {
        // Only null marks a number; an empty text is still text. Without a player there is no
        // string table to intern into, so the text is passed as it is.
        if (!constant.text)
            object.setMemberByName(constant.name, constant.number);
        else
            object.setMemberByName(constant.name,
                                   player ? ASValue(player->internString(constant.text)) : constant.text);
    }
}

}  // namespace swfplayer
