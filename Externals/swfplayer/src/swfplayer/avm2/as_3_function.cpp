/*
 * Runs a script method, either through a native callback or by filling registers and handing them
 * to an interpreter. The choice is made at each call, so an override set by `bindNativeMethod`
 * applies from the next call on.
 */
#include "swfplayer/avm2/as_3_function.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/Interpreter.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/player/NativeRegistry.h"

namespace swfplayer
{

as_3_function::as_3_function(Player* player, AbcDef& abc) : Typed(player), m_abc(&abc) {}

void as_3_function::call(const FunctionCall& fn)
{
    // The local references keep the callback object, or the unit, alive while it runs. Without an
    // override, a unit that is gone makes the call do nothing.
    if (const Ptr<ASFunction> native = m_nativeOverride)
        native->call(fn);
    else if (const Ptr<AbcDef> abc = m_abc.get())
        execute(fn, *abc);
}

void as_3_function::execute(const FunctionCall& fn, AbcDef& abc)
{
    Interpreter::Registers registers;
    // Register 0 is `this` and the parameters follow, hence the extra one. Taking the larger count
    // keeps the parameter writes in range when `localCount` is the smaller.
    registers.resize(std::max(localCount, paramCount) + 1);
    registers[0].setObject(fn.thisObject);

    // With 3 parameters and 2 defaults this is 1, so a missing parameter 2 takes
    // `optionDetails[1]`.
    const int firstOptional = paramCount - static_cast<int>(optionDetails.size());
    for (int i = 0; i < paramCount; ++i)
    {
        if (i < fn.nargs)
            registers[1 + i] = fn.arg(i);
        else if (i >= firstOptional)
            registers[1 + i] =
                abc.getDefaultValue(optionDetails[i - firstOptional].kind, optionDetails[i - firstOptional].index);
    }
    Interpreter(*this, abc, registers, fn).run();
}

bool as_3_function::getMember(const String& name, ASValue& result)
{
    return getBuiltinMember(BuiltinTable::As3Function, name, &result) || ASObject::getMember(name, result);
}

void as_3_function::setNativeOverride(NativeCallback callback, void* userData)
{
    m_nativeOverride = new ASCppFunction(nullptr, callback, userData);
}

void as_3_function::nativeCall(const FunctionCall& fn)
{
    if (fn.thisValue->isMethod())
        forwardCall(fn, *fn.thisValue, {}, "call");
}

bool bindNativeMethod(const ASObject* object, const String& name, NativeCallback callback, void* userData)
{
    const TraitSet* traits = object ? object->getTraits() : nullptr;
    as_3_function* method = traits ? ASClass::findMethodTrait(*traits, name, Trait::Type::Method) : nullptr;
    if (method)
        method->setNativeOverride(callback, userData);
    return method != nullptr;
}

}  // namespace swfplayer
