#pragma once

#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/object/ASObject.h"

#include <span>

namespace swfplayer
{

/// Base of everything that can be called.
class ASFunction : public Typed<SWFType::Function>
{
public:
    using Typed::Typed;

    /// Callers go through `call_method`, which bounds recursion and keeps the function alive.
    virtual void call(const FunctionCall& fn) = 0;

    void setPrototype(ASObject* prototype) { m_prototype = prototype; }

    String toString() const override;
    const char* typeOf() const override { return "function"; }
    bool getStandardMember(StandardMember id, ASValue& result) override;
    bool setStandardMember(StandardMember id, const ASValue& value) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

    /// The built-in "call" of native and ActionScript 1/2 functions: argument 0 is `this`.
    static void nativeCall(const FunctionCall& fn);

protected:
    /// Calls the function with all the arguments of `fn` but the first.
    static void forwardCall(const FunctionCall& fn, const ASValue& function, const ASValue& thisValue,
                            const char* name);

private:
    Ptr<ASObject> m_prototype;
};

/// Calls a function value whose argument i lies at `firstArg - i` on the environment's stack. A method's bound object
/// takes the place of `thisValue`. A value that cannot be called is logged and gives undefined.
ASValue call_method(const ASValue& function, ASEnvironment* env, const ASValue& thisValue, int nargs, int firstArg,
                    const char* name);

/// `call_method` in a temporary environment.
ASValue callFunction(Player* player, const ASValue& function, const ASValue& thisValue,
                     std::span<const ASValue> arguments, const char* name);

}  // namespace swfplayer
