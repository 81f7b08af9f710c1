// The actions on variables, functions and objects.

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/avm1/ActionInterpreter.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/GlobalNatives.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"

#include <cmath>

namespace swfplayer
{

namespace
{

bool isIndex(const ASValue& name)
{
    return name.isNumber() && !std::isnan(name.toNumber());
}

/// A property gives what its getter does.
ASValue readValue(ASValue member, const ASValue& owner)
{
    return member.isProperty() ? member.getPropertyValue(owner) : std::move(member);
}

bool isConstructor(const ASObject* object)
{
    return object && (object->is(SWFType::NativeFunction) || object->is(SWFType::ScriptFunction));
}

}  // namespace

void ActionInterpreter::setVariable()
{
    const ASValue value = pop();
    m_env.setVariable(pop().getString(), value, getScopes());
}

// A local without a name would pass for the barrier between two calls.

void ActionInterpreter::defineLocal()
{
    const ASValue value = pop();
    if (const ASValue name = pop(); !name.getString().empty())
        m_env.setLocal(name.getString(), value);
}

void ActionInterpreter::declareLocal()
{
    if (const ASValue name = pop(); !name.getString().empty())
        m_env.declareLocal(name.getString());
}

bool ActionInterpreter::deleteVariable(const String& name)
{
    if (m_env.getVariableRaw(name).isUndefined())
        return false;
    if (const int local = m_env.findLocal(name, true); local >= 0)
    {
        m_env.locals[local].value = {};
        return true;
    }
    ASValue member;
    return m_env.getTargetMember(name, member) && m_env.setTargetMember(name, {});
}

void ActionInterpreter::defineFunction(bool isFunction2)
{
    const String name = readString();
    const int paramCount = m_record.readU16();
    const uint8_t registerCount = isFunction2 ? m_record.readU8() : 0;
    const uint16_t flags = isFunction2 ? m_record.readU16() : 0;
    Array<FunctionParam> params;
    while (params.size() < paramCount && !m_record.atEnd())
    {
        const int reg = isFunction2 ? m_record.readU8() : 0;
        params.push_back({reg, readString()});
    }
    const int codeLength = m_record.readU16();

    if (!isAlreadyDefined(name))
    {
        auto* function = new ASScriptFunction(&m_player, m_buffer, m_next, getScopes());
        function->target = m_env.getTargetCharacter();
        function->params = std::move(params);
        function->isFunction2 = isFunction2;
        function->registerCount = registerCount;
        function->flags = flags;
        function->codeLength = codeLength;
        if (name.empty())
            push(function);
        else
            m_env.setTargetMember(name, function);
    }
    m_next += codeLength;
}

/// A frame that plays again keeps the functions that it made, and so their prototypes.
bool ActionInterpreter::isAlreadyDefined(const String& name) const
{
    ASValue member;
    if (name.empty() || !m_env.getTargetMember(name, member))
        return false;
    const auto* function = member.to<ASScriptFunction>();
    return function && &function->getActionBuffer() == &m_buffer && function->getStartPc() == m_next;
}

/// Pops the count. The arguments stay until `finishCall`.
ActionInterpreter::Arguments ActionInterpreter::popArguments()
{
    const int wanted = popInt();
    const int count = std::clamp(wanted, 0, m_env.stack.size());
    if (count != wanted)
        logError("error: a call has %d arguments, but the stack holds %d\n", wanted, m_env.stack.size());
    return {count, m_env.topIndex()};
}

ASValue ActionInterpreter::call(const ASValue& function, const ASValue& thisValue, Arguments arguments,
                                const char* name)
{
    return call_method(function, &m_env, thisValue, arguments.count, arguments.first, name);
}

void ActionInterpreter::finishCall(Arguments arguments, ASValue result)
{
    m_env.stack.truncate(arguments.first + 1 - arguments.count);
    push(std::move(result));
}

void ActionInterpreter::callFunction()
{
    const ASValue callee = pop();
    const Arguments arguments = popArguments();
    const char* name = callee.isString() ? callee.toCString() : "?";
    int scope = -1;
    ASValue function = callee.isString() ? m_env.getVariable(callee.getString(), getScopes(), &scope) : callee;

    // A function of a `with` clip runs with that clip as its target.
    const Ptr<ASObject> previousTarget = m_env.getTargetCharacter();
    const bool changesTarget = scope >= 0 && m_scopes[scope].object->is(SWFType::Character);
    if (changesTarget)
        m_env.setTarget(m_scopes[scope].object.get());

    ASValue thisValue = nullptr;
    if (const Ptr<ASObject> object = function.toObject();
        object && object->getConstructor(function) && callee.getString() == "super")
    {
        thisValue = object.get();
        object->attachClass(function);
    }
    if (!function.isFunction())
        logError("error in call_function: '%s' is not a function\n", name);
    finishCall(arguments, call(function, thisValue, arguments, name));

    if (changesTarget && previousTarget)
        m_env.setTarget(previousTarget.get());
}

void ActionInterpreter::callMethod()
{
    const ASValue name = pop();
    const ASValue receiver = pop();
    const Arguments arguments = popArguments();

    ASValue result;
    if (ASValue method; receiver.getMember(name.getString(), method))
        result = call(readValue(std::move(method), receiver), receiver, arguments, name.toCString());
    else if (!name.getString().empty())
        logError("error: can't find method %s\n", name.toCString());
    else
        result = callUnnamed(receiver, arguments);
    finishCall(arguments, std::move(result));
}

/// Calls a function itself, or the constructor of the prototype that `super` stands for.
ASValue ActionInterpreter::callUnnamed(const ASValue& receiver, Arguments arguments)
{
    if (receiver.isFunction())
        return call(receiver, receiver, arguments, "");

    ASObject* object = receiver.toObject();
    if (!object || !object->getOwner())
    {
        logError("error: call_method can't call constructor 0x%p.%s\n", static_cast<void*>(object), "");
        return {};
    }
    ASValue constructor;
    if (!object->getConstructor(constructor))
        return {};
    object->attachClass(constructor);
    return call(constructor, receiver, arguments, "");
}

/// A native constructor makes its result itself, which need not be an object.
ASValue ActionInterpreter::construct(const ASValue& constructor, Arguments arguments, const char* name)
{
    if (!constructor.to<ASScriptFunction>())
        return call(constructor, nullptr, arguments, "new");

    const Ptr<ASObject> object = new ASObject(&m_player);
    object->attachClass(constructor)->setOwner(object.get());
    call(constructor, object.get(), arguments, name);
    object->setConstructor(constructor);
    return object.get();
}

void ActionInterpreter::newObject()
{
    const ASValue name = pop();
    const Arguments arguments = popArguments();
    const ASValue constructor = m_env.getVariable(name.toString(), getScopes());

    ASValue result;
    if (isConstructor(constructor.toObject()))
        result = construct(constructor, arguments, name.toCString());
    else
        logError("can't create object with unknown class '%s'\n", name.toCString());
    finishCall(arguments, std::move(result));
}

void ActionInterpreter::newMethod()
{
    ASValue constructor = pop();
    const ASValue owner = pop();
    const Arguments arguments = popArguments();
    if (!constructor.isObject())
        constructor = owner.toObject() ? owner.toObject()->readMember(constructor.getString()) : ASValue();

    const ASValue made = isConstructor(constructor.toObject()) ? construct(constructor, arguments, "???") : ASValue();
    finishCall(arguments, made.toObject());
}

void ActionInterpreter::initArray()
{
    ASValue array;
    asArrayConstructor({.result = &array, .env = &m_env, .nargs = -1, .firstArg = -1, .name = "array"});
    push(std::move(array));
}

void ActionInterpreter::initObject()
{
    ASValue object = new ASObject(&m_player);
    for (int count = popInt(); count > 0 && !m_env.stack.empty(); --count)
    {
        const ASValue value = pop();
        object.toObject()->writeMember(pop().getString(), value);
    }
    push(std::move(object));
}

void ActionInterpreter::getMember()
{
    const ASValue name = pop();
    const ASValue owner = pop();

    ASValue member;
    if (ASObject* object = owner.toObject(); !object)
    {
        owner.getMember(name.getString(), member);
    }
    else if (!(isIndex(name)     ? object->getMemberByValue(name, member)
               : name.isString() ? object->readMember(name.getString(), member)
                                 : object->readMember(name.toString(), member)))
    {
        static const String kResolve = "__resolve";
        if (const ASValue resolver = object->readMember(kResolve); resolver.isFunction())
            member = swfplayer::callFunction(&m_player, resolver, owner, {&name, 1}, kResolve.c_str());
    }
    push(readValue(std::move(member), owner));
}

void ActionInterpreter::setMember()
{
    const ASValue value = pop();
    const ASValue name = pop();
    const ASValue owner = pop();
    if (ASObject* object = owner.toObject(); object && isIndex(name))
        object->setMemberByValue(name, value);
    else if (object)
        object->writeMember(name.getString(), value);
}

void ActionInterpreter::enumerate(const ASValue& value)
{
    Array<ASValue> names;
    if (ASObject* object = value.toObject())
        object->enumerate(names);
    push(nullptr);
    m_env.stack.append(names);
}

void ActionInterpreter::extend()
{
    const ASValue superclass = pop();
    const ASValue subclass = pop();
    if (!superclass.toObject() || !subclass.toObject())
        return;
    const Ptr<ASObject> prototype = new ASObject(&m_player);
    prototype->setProto(superclass.toObject()->readMember("prototype").toObject());
    prototype->setConstructor(superclass);
    subclass.toObject()->writeMember("prototype", prototype.get());
}

void ActionInterpreter::trace()
{
    ASValue ignored;
    asTrace({.result = &ignored, .env = &m_env, .nargs = 1, .firstArg = m_env.topIndex(), .name = "trace"});
    pop();
}

}  // namespace swfplayer
