/*
 * Runs functions written in ActionScript 1/2 bytecode. `call` chooses an environment, opens a
 * frame on its locals and registers, binds the arguments and implicit names, executes the code and
 * cuts the frame off again. Functions with `isFunction2` set can receive parameters and preloaded
 * values in registers, while the others get named locals only. The `with` scopes passed at
 * creation are kept by the function and handed to each execution.
 */
#include "swfplayer/core/function/ASScriptFunction.h"

#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{
namespace
{

ASArray* createArguments(const FunctionCall& fn, Player* player)
{
    ASArray* arguments = createArrayObject(player);
    for (int i = 0; arguments && i < fn.nargs; ++i)
        arguments->push(fn.arg(i));
    return arguments;
}

ASEnvironment* environmentOr(ASObject* object, ASEnvironment* fallback)
{
    ASEnvironment* own = object ? object->getEnvironment() : nullptr;
    return own ? own : fallback;
}

}  // namespace

ASScriptFunction::ASScriptFunction(Player* player, ActionCode& actionBuffer, int startPc, WithStack withStack)
    : Typed(player), m_actionBuffer(&actionBuffer), m_startPc(startPc)
{
    m_withStack.append(withStack);
    setOwner(this);
    setPrototype(new ASObject(player));
}

void ASScriptFunction::call(const FunctionCall& fn)
{
    // A strong reference, so the home object stays alive until the call ends.
    const Ptr<ASObject> home = target.get();
    // The environment of `this` is preferred to the caller's, and a home on the timeline overrides
    // both below. `self` is settled in between, so without a `this` object it is the target of the
    // first choice and not of the home's environment.
    ASEnvironment* env = environmentOr(fn.thisObject, fn.env);
    Ptr<ASObject> self = env ? env->getTargetCharacter() : nullptr;
    if (fn.thisObject)
        self = fn.thisObject->getOwner() ? fn.thisObject->getOwner() : fn.thisObject;
    if (home && home->isOnTimeline())
        env = environmentOr(home.get(), env);
    if (!env)
        return;

    // These sizes mark where the frame begins. Nested calls put theirs above it, and cutting back
    // to them returns the environment to the caller as it was.
    const int stackSize = env->stack.size();
    const int localCount = env->locals.size();
    const int outerRegisters = env->localRegisters.size();
    env->pushFrameBarrier();
    // One entry more than `registerCount`, because numbers run from 0 up to and including it. With
    // a count of 4, five entries are added: register 4 is the first of them and register 0 the
    // last.
    if (isFunction2)
        env->localRegisters.resize(outerRegisters + registerCount + 1);
    // Parameters go first, so a preloaded value wins if it shares a register with one.
    bindParams(fn, *env);
    if (isFunction2)
        preloadRegisters(fn, *env, self.get());
    else
        bindImplicitLocals(fn, *env, self.get());

    m_actionBuffer->execute(*env, m_startPc, codeLength, fn.result, m_withStack, isFunction2);

    // The code may leave the stack higher or lower than it was, and `resize` restores the height
    // in both cases.
    env->stack.resize(stackSize);
    env->locals.truncate(localCount);
    env->localRegisters.truncate(outerRegisters);
}

void ASScriptFunction::setRegister(ASEnvironment& env, int number, ASValue value) const
{
    // A higher number would be one of the caller's registers.
    if (ASValue* reg = number <= registerCount ? env.findLocalRegister(number) : nullptr)
        *reg = std::move(value);
}

// Stops at the shorter of the two lists. A parameter without an argument gets no local, and
// surplus arguments aren't bound here. Register 0 stands for "no register", so such a parameter
// becomes a named local.
void ASScriptFunction::bindParams(const FunctionCall& fn, ASEnvironment& env) const
{
    for (int i = 0; i < std::min(fn.nargs, params.size()); ++i)
    {
        if (isFunction2 && params[i].reg != 0)
            setRegister(env, params[i].reg, fn.arg(i));
        else
            env.addLocal(params[i].name, fn.arg(i));
    }
}

void ASScriptFunction::bindImplicitLocals(const FunctionCall& fn, ASEnvironment& env, ASObject* self) const
{
    env.setLocal("this", self);
    if (fn.thisObject)
        env.addLocal("super", fn.thisObject->getProto());
}

// Registers are handed out from 1 in a fixed order: this, arguments, super, root, parent, global.
// Only preloads whose flag is set take a number, so with just `PreloadThis` and `PreloadRoot`,
// this lands in 1 and root in 2. The bytecode relies on these numbers, so the blocks must keep
// their order.
void ASScriptFunction::preloadRegisters(const FunctionCall& fn, ASEnvironment& env, ASObject* self)
{
    int nextRegister = 1;
    const auto preload = [&](ASValue value) { setRegister(env, nextRegister++, std::move(value)); };
    Player* player = env.getPlayer();

    if (flags & PreloadThis)
        preload(self);
    if (!(flags & SuppressThis))
        env.addLocal("this", self);

    // Built once, so that the register and the local refer to the same array.
    const bool needsArguments = (flags & PreloadArguments) || !(flags & SuppressArguments);
    const ASValue arguments = needsArguments ? createArguments(fn, player) : nullptr;
    if (flags & PreloadArguments)
        preload(arguments);
    if (!(flags & SuppressArguments))
        env.addLocal("arguments", arguments);

    // Without a `this` object an undefined value is still preloaded, so that the values after it
    // keep their registers.
    if (flags & PreloadSuper)
        preload(fn.thisObject ? ASValue(findSuper(fn)) : ASValue());
    if (!(flags & SuppressSuper) && fn.thisObject)
        env.addLocal("super", fn.thisObject->getProto());

    if (flags & PreloadRoot)
        preload(player ? player->getRootObject() : nullptr);
    if (flags & PreloadParent)
        preload(env.getVariable("_parent"));
    if (flags & PreloadGlobal)
        preload(player ? player->getGlobal() : nullptr);
}

// Looks for the prototype above the one that defines this function, so that `super` does not lead
// back to the running method. If the object's prototype B holds this function under the called
// name and B's prototype is A, the climb takes one step and gives A. It ends at the latest at a
// prototype that has none itself.
ASObject* ASScriptFunction::findSuper(const FunctionCall& fn)
{
    ASObject* super = fn.thisObject->getProto();
    if (!super)
        return nullptr;

    const auto definesThisMethod = [&](const ASObject& prototype) {
        const ASValue* method = prototype.getMembers().getNoCase(fn.name);
        return method && method->toObject() == this;
    };
    int depth = 0;
    // Once a depth is stored, the climb takes that many steps without looking at the methods.
    // `ScriptGuard::step` can end it early.
    while (super->getProto() && (m_superDepth ? depth < *m_superDepth : definesThisMethod(*super)) &&
           ScriptGuard::step())
    {
        super = super->getProto();
        ++depth;
    }
    m_superDepth = m_superDepth.value_or(depth);
    return super;
}

bool ASScriptFunction::getMember(const String& name, ASValue& result)
{
    return getBuiltinMember(BuiltinTable::ScriptFunction, name, &result) || ASObject::getMember(name, result);
}

// The code still resolves names in these scopes, so the function has to keep their objects marked.
void ASScriptFunction::markReferences()
{
    ASFunction::markReferences();
    for (const WithStackEntry& scope : m_withStack)
        markAlive(scope.object.get());
}

void ASScriptFunction::clearRefs(int collectionId)
{
    ASFunction::clearRefs(collectionId);
    for (WithStackEntry& scope : m_withStack)
        clearIfUnreached(scope.object, collectionId);
}

}  // namespace swfplayer
