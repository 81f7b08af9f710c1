/*
 * Carries out calls, construction, literals and exceptions. A call instruction moves its arguments
 * from the operand stack into a Call, finds the function and runs it through invoke; finishCall
 * then either pushes the result or passes a pending exception to raise. raise resumes at a
 * matching handler of this method, or leaves the exception in the environment of the caller and
 * ends the run. Operands that precede the argument count must be read before the Call is built,
 * because its constructor reads that count.
 */
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/ClassManager.h"
#include "swfplayer/avm2/Interpreter.h"
#include "swfplayer/builtins/ASArray.h"

namespace swfplayer
{

// The last argument is popped first, so the first one ends up on top of the environment: for f(1,
// 2), the 2 goes in and then the 1.
Interpreter::Call::Call(Interpreter& caller) : env(caller.m_player)
{
    // Testing m_running stops a damaged count early: with three values on the stack, the fourth
    // pop faults and ends the loop, however large the count.
    for (uint32_t count = caller.readU30(); count > 0 && caller.m_running; --count)
        env.push(caller.pop());
    receiver = caller.pop();
}

ASValue Interpreter::invoke(Call& call, const ASValue& function, const ASValue& thisValue, const char* name)
{
    // After a fault the arguments may be placeholders, so no script is run with them.
    if (!m_running)
        return {};
    return call_method(function, &call.env, thisValue, call.env.stack.size(), call.env.topIndex(), name);
}

// An undefined pendingException means that nothing was thrown. Otherwise the result is dropped,
// because raise clears the stack and leaves only the exception for the handler.
void Interpreter::finishCall(Call& call, ASValue result, bool keepsResult)
{
    if (!call.env.pendingException.isUndefined())
        raise(std::move(call.env.pendingException));
    else if (keepsResult)
        push(std::move(result));
}

void Interpreter::callValue()
{
    Call call(*this);
    // The function lies below its receiver, which the Call has already popped.
    const ASValue function = pop();
    finishCall(call, invoke(call, function, call.receiver, "call"), true);
}

void Interpreter::callProperty()
{
    const uint32_t multiname = readMultiname();
    Call call(*this);
    const Name name = nameOf(multiname);
    // The method is not bound here, since the receiver is handed to invoke separately.
    const ASValue function = getProperty(call.receiver, name, false);

    const ASClass* type = function.to<ASClass>();
    // Type(value) is a cast only if the property is the very class that the multiname names. A
    // class held under another name, or one that is callable, goes through the normal call.
    const bool isCast = type && !type->isCallable() && type == m_abc.getClass(multiname, false);
    if (!isCast)
        return finishCall(call, invoke(call, function, call.receiver, name.key.toCString()), true);
    // This takes the first argument, which the Call pushed last.
    ASValue value = call.env.pop();
    push(isInstance(value, type) ? std::move(value) : nullptr);
}

void Interpreter::callPropVoid()
{
    const Name name = nameOf(readMultiname());
    Call call(*this);
    finishCall(call, invoke(call, getProperty(call.receiver, name, false), call.receiver, name.key.toCString()), false);
}

void Interpreter::callSuper(const char* name, bool keepsResult)
{
    Call call(*this);
    ASFunction* method = m_method.getSuperMethod();
    // Without a super method the call yields undefined, but the Call has already removed the
    // arguments and the receiver, so the stack stays balanced.
    finishCall(call, method ? invoke(call, method, call.receiver, name) : ASValue(), keepsResult);
}

void Interpreter::construct()
{
    Call call(*this);
    ASClass* type = call.receiver.to<ASClass>();
    // The instruction owes the stack one value, so undefined stands in for the instance.
    if (!type)
        return push({});
    const ASValue instance = type->instantiate();
    invoke(call, type, instance, "constructor");
    finishCall(call, instance, true);
}

void Interpreter::constructProp()
{
    const uint32_t multiname = readMultiname();
    Call call(*this);
    const ASValue property = getProperty(call.receiver, nameOf(multiname), false);
    // Only a property that was not found leads to a lookup by class name. One that exists but is
    // not a class gives null.
    ASClass* type = property.isUndefined() ? m_abc.getClass(multiname, true) : property.to<ASClass>();
    if (!type)
        return push({});
    const ASValue instance = type->instantiate();
    // The conversion classes answer with a plain value in place of the instance.
    const ASValue result = invoke(call, type, instance, "constructor");
    finishCall(call, result.isUndefined() ? instance : result, true);
}

void Interpreter::newObject()
{
    const uint32_t count = readU30();
    // Each member takes a name and a value, so five values allow at most two members. Halving the
    // size avoids an overflow of count * 2, and the check comes before the count is used to
    // reserve memory.
    if (count > static_cast<uint32_t>(m_stack.size() / 2))
        return fault("the stack is empty");
    auto* object = new ASObject(m_player);
    object->getMembers().reserve(static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        const ASValue value = pop();
        object->writeMember(pop().getString(), value);
    }
    push(object);
}

void Interpreter::newArray()
{
    const uint32_t count = readU30();
    if (count > static_cast<uint32_t>(m_stack.size()))
        return fault("the stack is empty");
    ASArray* array = createArrayObject(m_player);
    // The elements lie in order from the bottom up, so they are walked instead of popped: with
    // five values and a count of 3, they start at 2. The truncation drops them even if no array
    // was created.
    const int first = m_stack.size() - static_cast<int>(count);
    for (int i = first; array && i < m_stack.size(); ++i)
        array->push(std::move(m_stack[i]));
    m_stack.truncate(first);
    push(array);
}

void Interpreter::newFunction()
{
    const uint32_t index = readU30();
    if (index >= m_abc.methods.size())
        return fault("no such method");
    ASValue function;
    // Register 0 is where AVM2 places the this of a method, so the new function keeps that object.
    // The registers must hold at least one value.
    function.setMethod(m_abc.getMethod(index), m_registers[0].toObject());
    push(std::move(function));
}

/// The class was registered when its unit was read.
void Interpreter::newClass()
{
    const uint32_t index = readU30();
    if (index >= m_abc.instances.size())
        return fault("no such class");
    // The base class that the opcode takes is not needed, but it has to leave the stack.
    pop();
    push(m_abc.getClass(m_abc.instances[index].name, true));
}

// A value without an object can match only through instanceOf or as a Function; the first and last
// tests need an object.
bool Interpreter::isInstance(const ASValue& value, const ASClass* type) const
{
    if (!type)
        return false;
    const ASObject* object = value.toObject();
    if (object && object->getClass() && object->getClass()->isSubclassOf(type))
        return true;
    if (value.instanceOf(type) || value.instanceOf(type->getConstructorFunction()))
        return true;
    if (value.isFunction() && type->isTopLevel("Function"))
        return true;
    return object && (type->isTopLevel("Object") || type->isTopLevel("Class"));
}

const ExceptionInfo* Interpreter::findHandler(const ASValue& exception)
{
    for (const ExceptionInfo& handler : m_method.exceptions.view())
    {
        // By now m_pc is past the opcode and the operands read so far, so the upper end counts as
        // inside: in a range from 10 to 20, a two-byte instruction at 18 leaves m_pc at 20. The
        // first match in table order wins.
        if (m_pc < handler.from || m_pc > handler.to)
            continue;
        // A type of 0 names no class, so Object is tested instead.
        const ASClass* type = handler.type != 0 ? m_abc.getClass(handler.type, true)
                                                : m_abc.getClassManager().getClass("", "Object", true);
        if (isInstance(exception, type))
            return &handler;
    }
    return nullptr;
}

void Interpreter::raise(ASValue exception)
{
    if (const ExceptionInfo* handler = findHandler(exception))
    {
        // The handler starts with the exception as the only operand and with no scopes, so its
        // code has to push the scopes it needs. Clearing must come before the push, or the
        // exception would be lost.
        m_stack.clear();
        m_scopes.clear();
        push(std::move(exception));
        return jumpTo(handler->target);
    }
    // This is the field that finishCall checks when the caller is itself a script method. A call
    // without an environment drops the exception.
    if (m_fn.env)
        m_fn.env->pendingException = std::move(exception);
    m_running = false;
}

}  // namespace swfplayer
