#pragma once

#include "swfplayer/core/function/ASEnvironment.h"

namespace swfplayer
{

/// One call of a function. It owns nothing: the arguments stay on the environment's stack.
struct FunctionCall
{
    ASValue* result = nullptr;  ///< undefined until the function writes it
    ASObject* thisObject = nullptr;
    const ASValue* thisValue = &ASValue::undefined();
    ASEnvironment* env = nullptr;
    int nargs = 0;
    int firstArg = 0;       ///< stack index of argument 0; the others lie below it
    const char* name = "";  ///< for messages
    void* userData = nullptr;

    /// Undefined when the call does not carry it. Valid until something is pushed on the environment's stack.
    const ASValue& arg(int index) const
    {
        const bool isCarried = index >= 0 && index < nargs && env && env->stack.contains(firstArg - index);
        return isCarried ? env->stack[firstArg - index] : ASValue::undefined();
    }

    int intArg(int index, int fallback) const { return index < nargs ? arg(index).toInt() : fallback; }
    float floatArg(int index, float fallback) const
    {
        return index < nargs ? static_cast<float>(arg(index).toNumber()) : fallback;
    }

    /// `this` when it is of that class; otherwise null.
    template <class T>
    T* thisAs() const
    {
        return objectCast<T>(thisObject);
    }

    /// The calling environment's; null when it is gone.
    Player* getPlayer() const { return env ? env->getPlayer() : nullptr; }
};

}  // namespace swfplayer
