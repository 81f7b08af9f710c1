/*
 * Makes a native callback callable from scripts. Member lookup tries the built-in members of
 * native functions first, so these win over members of the same name on the object.
 */
#include "swfplayer/core/function/ASCppFunction.h"

#include "swfplayer/core/player/NativeRegistry.h"

namespace swfplayer
{

ASCppFunction::ASCppFunction(Player* player, NativeCallback callback, void* userData)
    : Typed(player), m_callback(callback), m_userData(userData)
{
    setPrototype(new ASObject(player));
}

void ASCppFunction::call(const FunctionCall& fn)
{
    if (!m_callback)
        return;
    // The incoming record is const, so the user data travels in a copy.
    FunctionCall withUserData = fn;
    withUserData.userData = m_userData;
    m_callback(withUserData);
}

bool ASCppFunction::getMember(const String& name, ASValue& result)
{
    return getBuiltinMember(BuiltinTable::NativeFunction, name, &result) || ASObject::getMember(name, result);
}

}  // namespace swfplayer
