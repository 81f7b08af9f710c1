/*
 * Provides what callable objects have in common and the ways to call them. `call_method` is the
 * centre: it passes the recursion guard, works out the function and its `this`, and hands a call
 * record to the virtual `call`. `callFunction` and `forwardCall` first lay the arguments out in a
 * temporary environment and then go through it. The prototype is held outside the member table, so
 * it has its own access, marking and clearing.
 */
#include "swfplayer/core/function/ASFunction.h"

#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Log.h"

namespace swfplayer
{

String ASFunction::toString() const
{
    return String::format("<function 0x%p>", static_cast<const void*>(this));
}

bool ASFunction::getStandardMember(StandardMember id, ASValue& result)
{
    if (id == StandardMember::Prototype)
        result.setObject(m_prototype.get());
    return id == StandardMember::Prototype;
}

bool ASFunction::setStandardMember(StandardMember id, const ASValue& value)
{
    if (id == StandardMember::Prototype)
        m_prototype = value.toObject();
    return id == StandardMember::Prototype;
}

void ASFunction::markReferences()
{
    ASObject::markReferences();
    markAlive(m_prototype.get());
}

void ASFunction::clearRefs(int collectionId)
{
    ASObject::clearRefs(collectionId);
    clearIfUnreached(m_prototype, collectionId);
}

void ASFunction::nativeCall(const FunctionCall& fn)
{
    if (ASFunction* function = fn.thisAs<ASFunction>(); function && fn.nargs > 0)
        forwardCall(fn, function, fn.arg(0).toObject(), function->is(SWFType::NativeFunction) ? fn.name : "call");
}

void ASFunction::forwardCall(const FunctionCall& fn, const ASValue& function, const ASValue& thisValue,
                             const char* name)
{
    // The temporary environment takes over the caller's target, so names in the callee still
    // resolve against it.
    ASEnvironment env(fn.getPlayer(), fn.env ? fn.env->getTarget() : nullptr);
    // Argument 0 is left out and argument 1 ends on top, as the callee's argument 0. Of three
    // arguments, two are pushed and the first lies at index 1.
    for (int i = fn.nargs - 1; i >= 1; --i)
        env.push(fn.arg(i));
    *fn.result = call_method(function, &env, thisValue, env.stack.size(), env.topIndex(), name);
    // An exception raised in the callee sits in the temporary environment, which ends here, so it
    // has to be moved to the caller's to survive.
    if (fn.env && !env.pendingException.isUndefined())
        fn.env->pendingException = std::move(env.pendingException);
}

ASValue call_method(const ASValue& function, ASEnvironment* env, const ASValue& thisValue, int nargs, int firstArg,
                    const char* name)
{
    ASValue result;
    // Lives until this function returns, so it covers nested calls. If it refuses, the result is
    // undefined and nothing is called.
    const ScriptGuard guard;
    if (!guard)
        return result;

    ASFunction* callee = nullptr;
    ASObject* boundObject = nullptr;
    if (!function.getMethod(callee, boundObject))
        callee = function.toFunction();
    if (!callee)
    {
        logError("error in call_method(): method '%s' is %s\n", name,
                 function.isUndefined() ? "undefined" : "not a function");
        return result;
    }

    // Both values may lie on a stack that the call moves or overwrites.
    const Ptr<ASFunction> held = callee;
    const ASValue self = boundObject ? ASValue(boundObject) : thisValue;
    // The record points to `result` and `self` in this frame, so it's valid only during the call.
    callee->call({&result, self.toObject(), &self, env, nargs, firstArg, name});
    return result;
}

ASValue callFunction(Player* player, const ASValue& function, const ASValue& thisValue,
                     std::span<const ASValue> arguments, const char* name)
{
    ASEnvironment env(player);
    env.pushArguments(arguments);
    return call_method(function, &env, thisValue, env.stack.size(), env.topIndex(), name);
}

}  // namespace swfplayer
