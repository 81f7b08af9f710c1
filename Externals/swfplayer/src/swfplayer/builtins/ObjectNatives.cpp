/*
 * Supplies what plain objects can do in both languages: the constructors of Object and the methods
 * shared by objects. The methods report success as a boolean and check their argument count
 * exactly, so a call with too few or too many arguments changes nothing and gives false.
 */
#include "swfplayer/builtins/ObjectNatives.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/object/ASProperty.h"
#include "swfplayer/core/player/MovieHooks.h"

namespace swfplayer
{
namespace
{

// Arguments are the name and the two values that ASProperty is built from. The property is stored
// as an ordinary member value under that name.
void asObjectAddProperty(const FunctionCall& fn)
{
    const bool isValid = fn.thisObject && fn.nargs == 3;
    if (isValid)
        fn.thisObject->setMemberByName(fn.arg(0).getString(), ASValue(*new ASProperty(fn.arg(1), fn.arg(2))));
    fn.result->setBool(isValid);
}

void asObjectRegisterClass(const FunctionCall& fn)
{
    // Set first, so that the early return and the failed lookup both answer false; just the branch
    // that registers the class turns it to true.
    fn.result->setBool(false);
    // The export is looked up from the character the calling environment targets, so a call
    // without an environment cannot succeed.
    ASObject* character = fn.nargs == 2 && fn.env ? fn.env->getTargetCharacter() : nullptr;
    if (!character)
        return;
    SymbolDefinition* definition = character->findExportedSymbol(fn.arg(0).getString());
    if (!definition)
    {
        logError("can't find exported resource '%s'\n", fn.arg(0).toCString());
    }
    else if (auto* constructor = fn.arg(1).to<ASFunction>())
    {
        definition->setRegisteredClass(constructor);
        fn.result->setBool(true);
    }
}

// Looks in the dynamic members first and then in the slots. A slot counts only if its value can
// also be read, not merely because its name is known.
bool hasOwnProperty(ASObject& object, const String& name)
{
    if (object.getMembers().getNoCase(name))
        return true;
    const NameId id = object.findSlot(name);
    ASValue value;
    return id != kNoNameId && object.getSlotValue(id, name, value);
}

void asObjectHasOwnProperty(const FunctionCall& fn)
{
    fn.result->setBool(fn.thisObject && fn.nargs == 1 && hasOwnProperty(*fn.thisObject, fn.arg(0).getString()));
}

constexpr NativeMethod kMethods[] = {
    {"addProperty", asObjectAddProperty},
    {"registerClass", asObjectRegisterClass},
    {"hasOwnProperty", asObjectHasOwnProperty},
};

}  // namespace

void asObjectConstructor(const FunctionCall& fn)
{
    fn.result->setObject(new ASObject(fn.getPlayer()));
}

void as3ObjectInit(const FunctionCall&) {}

ASObject* as3ObjectCreateInstance(Player* player)
{
    return new ASObject(player);
}

NativeMethods getObjectMethods()
{
    return kMethods;
}

}  // namespace swfplayer
