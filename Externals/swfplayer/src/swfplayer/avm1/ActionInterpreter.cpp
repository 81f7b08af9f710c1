// The loop, the table of actions, control flow and the actions that push data.

#include "swfplayer/avm1/ActionInterpreter.h"

#include "swfplayer/avm1/ActionBuffer.h"
#include "swfplayer/avm1/ActionOperators.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/io/Time.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/movie/SoundHandler.h"

#include <bit>
#include <cmath>
#include <functional>

namespace swfplayer
{

// The target is remembered on entry, because actions may change it and run() has to bring it back.
ActionInterpreter::ActionInterpreter(ActionBuffer& buffer, Player& player, ASEnvironment& env, WithStack withStack,
                                     ASValue* result, bool isFunction2)
    : m_buffer(buffer), m_player(player), m_env(env), m_entryTarget(env.getTargetCharacter()), m_result(result),
      m_isFunction2(isFunction2)
{
    m_scopes.append(withStack);
}

void ActionInterpreter::run(int start, int stop)
{
    // The caller's end may lie past the buffer, so it is cut to the buffer's length.
    m_stop = std::min(stop, m_buffer.getLength());
    // An action jumps by changing m_next, which fetch() has set to the following record. The guard
    // is asked before each action, so an endless loop or a growing stack ends the run.
    for (m_pc = start; m_pc < m_stop && ScriptGuard::step() && ScriptGuard::allowsStack(m_env.stack.size());
         m_pc = m_next)
    {
        // The end position is the first one outside the scope: a scope that ends at 40 is closed
        // before the action at 40 runs. Nested scopes may end at the same place, hence the loop.
        while (!m_scopes.empty() && m_scopes.back().endPosition <= m_pc)
            m_scopes.pop_back();
        const Action action = fetch();
        if (action == Action::End)
            return;  // and a changed target stays in force
        dispatch(action);
    }
    // Reached at the end of the section, after a return, after a bad jump and when the guard stops
    // the run, but not after an end action.
    m_env.setTarget(m_entryTarget.get());
}

/// A jump may land inside a record, so no length is trusted.
Action ActionInterpreter::fetch()
{
    ActionRecord code(m_buffer.getBytes().subspan(m_pc));
    const uint8_t action = code.readU8();
    // Codes below the limit are a single byte. With data, a record at 10 with the length 5 has a
    // header of three bytes, and the next one starts at 18.
    const size_t length = action >= ActionBuffer::kFirstActionWithData ? code.readU16() : 0;
    // The data is cut to what is left in the buffer, so actions cannot read past it.
    m_record = ActionRecord(code.rest().first(std::min(length, code.rest().size())));
    code.skip(length);
    // Worked out from the bytes that are left, so it cannot lie past the buffer's end.
    m_next = m_buffer.getLength() - static_cast<int>(code.rest().size());
    return static_cast<Action>(action);
}

void ActionInterpreter::push(ASValue value)
{
    // Flags that the value carried where it was read must not travel on with it over the stack.
    value.setFlags(0);
    m_env.push(std::move(value));
}

template <class Operation>
void ActionInterpreter::unary(Operation operation)
{
    const ASValue top = pop();
    push(std::invoke(operation, top));
}

template <class Operation>
void ActionInterpreter::binary(Operation operation)
{
    // The right operand was pushed last and comes off first: after pushing 7 and 2, Subtract
    // computes 7 - 2.
    const ASValue top = pop();
    const ASValue lower = pop();
    push(std::invoke(operation, lower, top));
}

template <class Operation>
void ActionInterpreter::arithmetic(Operation operation)
{
    // Both operands become numbers first. Actions that must tell text from numbers, such as Add2,
    // use binary() directly.
    binary([operation](const ASValue& a, const ASValue& b) { return operation(a.toNumber(), b.toNumber()); });
}

void ActionInterpreter::dispatch(Action action)
{
    using enum Action;
    using Value = const ASValue&;

    switch (action)
    {
    // Numbers.
    case Add: return arithmetic(std::plus());
    case Subtract: return arithmetic(std::minus());
    case Multiply: return arithmetic(std::multiplies());
    case Divide: return arithmetic(std::divides());
    case Modulo: return arithmetic(operators::modulo);
    case Add2: return binary(operators::add);
    case Increment: return push(popNumber() + 1.0);
    case Decrement: return push(popNumber() - 1.0);
    case ToNumber: return push(popNumber());
    case ToInteger: return push(numberToInt(std::floor(popNumber())));
    case RandomNumber: return unary(operators::randomBelow);
    case BitAnd: return binary([](Value a, Value b) { return a.toInt() & b.toInt(); });
    case BitOr: return binary([](Value a, Value b) { return a.toInt() | b.toInt(); });
    case BitXor: return binary([](Value a, Value b) { return a.toInt() ^ b.toInt(); });
    case BitLShift: return arithmetic(operators::shiftLeft);
    case BitRShift: return arithmetic(operators::shiftRight);
    case BitURShift: return arithmetic(operators::shiftRightUnsigned);

    // Comparisons and logic. Strict equality is no stricter than the others.
    case Equals:
    case Equals2:
    case StrictEquals: return binary(&ASValue::equals);
    case Less: return arithmetic(std::less());
    case Less2: return binary(operators::isLess);
    case Greater: return binary(operators::isGreater);
    case And: return binary([](Value a, Value b) { return a.toBool() && b.toBool(); });
    case Or: return binary([](Value a, Value b) { return a.toBool() || b.toBool(); });
    case Not: return push(!pop().toBool());

    // Strings.
    case StringEquals: return binary([](Value a, Value b) { return a.getString() == b.getString(); });
    case StringLess: return binary([](Value a, Value b) { return operators::compareStrings(a, b) < 0; });
    case StringGreater: return binary([](Value a, Value b) { return operators::compareStrings(a, b) > 0; });
    case StringAdd:
        return binary([](Value a, Value b) { return operators::concatenate(a.getString(), b.getString()); });
    case StringLength: return push(pop().getString().characterCount());
    case StringExtract: return extractString();
    case CharToAscii: return unary(operators::firstByte);
    case AsciiToChar: return unary(operators::fromByte);
    case ToString: return unary(&ASValue::toString);
    case TypeOf: return unary(&ASValue::typeOf);

    // The stack.
    case Push: return pushValues();
    case Pop:
    // Each frame counts as loaded, so the frame number is taken off the stack and no action is
    // skipped.
    case WaitForFrame2: pop(); return;
    // An empty stack gives undefined, so the stack grows by one in either case.
    case PushDuplicate: return push(m_env.stack.empty() ? ASValue() : m_env.stack.back());
    case StackSwap: return swapTop();
    case StoreRegister: return storeRegister(m_record.readU8());
    // The record's own position tells a repeated run of this pool from a second pool.
    case ConstantPool: return m_buffer.process_decl_dict(m_pc, m_next, m_record, m_player);

    // Control flow.
    case Jump: return jump(static_cast<int16_t>(m_record.readU16()));
    case If: return branchIf();
    case Return: return returnValue();
    case With: return openScope();

    // Variables and functions.
    case GetVariable: return push(m_env.getVariable(pop().getString(), getScopes()));
    case SetVariable: return setVariable();
    case DefineLocal: return defineLocal();
    case DefineLocal2: return declareLocal();
    case Delete2: return push(deleteVariable(pop().getString()));
    case DefineFunction:
    case DefineFunction2: return defineFunction(action == DefineFunction2);
    case CallFunction: return callFunction();
    case CallMethod: return callMethod();
    case Trace: return trace();

    // Objects.
    case NewObject: return newObject();
    case NewMethod: return newMethod();
    case InitArray: return initArray();
    case InitObject: return initObject();
    case GetMember: return getMember();
    case SetMember: return setMember();
    case Delete: return binary(operators::clearMember);
    case Enumerate: return enumerate(m_env.getVariable(pop().getString(), getScopes()));
    case Enumerate2: return enumerate(pop());
    case InstanceOf: return binary([](Value object, Value type) { return object.instanceOf(type.toFunction()); });
    case CastOp: return binary(operators::cast);
    case Extends: return extend();

    // Movie clips and the host.
    case NextFrame:
    case PreviousFrame:
    case Play:
    case Stop:
    case GotoFrame:
    case GotoLabel:
    case Call: return controlTimeline(action);
    case GotoFrame2: return gotoPoppedFrame();
    // Both forms also hand over the target from the start of the run, not one that was set since.
    case SetTarget: return m_env.setTargetFromValue(readString(), m_entryTarget.get());
    case SetTarget2: return m_env.setTargetFromValue(pop(), m_entryTarget.get());
    case GetProperty: return getProperty();
    case SetProperty: return setProperty();
    case CloneSprite: return cloneSprite();
    case RemoveSprite: return removeSprite();
    case StartDrag: return startDrag();
    case EndDrag: return endDrag();
    case GetURL:
    case GetURL2: return getUrl(action == GetURL2);
    case GetTime: return push(getClockMs() - m_player.getStartTime());
    case StopSounds:
        if (SoundHandler* handler = getSoundHandler())
            handler->stopAllSounds();
        return;

    case ToggleQuality:
    case Throw:
    case ImplementsOp:
    case MBStringLength:
    case MBStringExtract:
    case MBAsciiToChar:
    case TargetPath: return logError("todo opcode: %02X\n", static_cast<unsigned>(action));
    // Unknown codes do nothing. fetch() has already found the record after them, so the run goes
    // on there.
    default: return;
    }
}

void ActionInterpreter::jump(int offset)
{
    // The offset counts from the end of the jump's own record. A jump at 20 is five bytes long, so
    // -25 leads back to 0.
    m_next += offset;
    if (m_next >= 0)
        return;
    logError("error: branch to offset %d, before the first action\n", m_next);
    // A negative position cannot be fetched from. Going to the stop ends the loop, and run() still
    // restores the target.
    m_next = m_stop;
}

void ActionInterpreter::branchIf()
{
    const auto offset = static_cast<int16_t>(m_record.readU16());
    // The condition comes off the stack whether or not the branch is taken.
    if (!pop().toBool())
        return;
    jump(offset);
    // This is only reported. The position is past the stop, so the loop ends by itself.
    if (m_next > m_stop)
        logError("branch to offset %d -- this section only runs to %d\n", m_next, m_stop);
}

void ActionInterpreter::returnValue()
{
    // The value is popped even if nobody asked for a result, so it does not stay behind on the
    // stack.
    ASValue value = pop();
    if (m_result)
        *m_result = std::move(value);
    // Ends the loop instead of leaving it at once, so that run() restores the target.
    m_next = m_stop;
}

void ActionInterpreter::openScope()
{
    const ASValue object = pop();
    // With too many scopes open, the body still runs, but without this object. The body's size
    // counts from the next action: if that is at 30 and the size is 12, the scope ends at 42.
    if (m_scopes.size() < kMaxWithScopes)
        m_scopes.push_back({object.toObject(), m_next + m_record.readU16()});
}

void ActionInterpreter::pushValues()
{
    // One record may push many values, each with a type byte in front.
    while (!m_record.atEnd())
    {
        // A reference into the buffer, taken before the byte is read, so that pushString() can
        // change the type for later runs.
        uint8_t& typeByte = m_record.rest().front();
        switch (static_cast<PushType>(m_record.readU8()))
        {
        case PushType::String: pushString(typeByte); break;
        case PushType::Literal: pushLiteral(); break;
        case PushType::Constant8: pushConstant(m_record.readU8()); break;
        case PushType::Constant16: pushConstant(m_record.readU16()); break;
        case PushType::Register: pushRegister(m_record.readU8()); break;
        case PushType::Null: push(nullptr); break;
        case PushType::Undefined: push({}); break;
        case PushType::Boolean: push(m_record.readU8() != 0); break;
        case PushType::Integer: push(static_cast<int32_t>(m_record.readU32())); break;
        case PushType::Float: push(std::bit_cast<float>(m_record.readU32())); break;
        case PushType::Double: {
            // The upper half comes first, and each half has its low byte first: 1.0 is stored as
            // 00 00 F0 3F 00 00 00 00. The upper half is read in a statement of its own, since two
            // reads in one expression have no fixed order.
            const uint64_t high = m_record.readU32();
            push(std::bit_cast<double>(high << 32 | m_record.readU32()));
            break;
        }
        }
    }
}

/// Interns the text, and writes its index over it so that this is done only once.
void ActionInterpreter::pushString(uint8_t& typeByte)
{
    // Taken before readString() moves on, because the index goes over the start of the text.
    const std::span<uint8_t> bytes = m_record.rest();
    const String& text = m_player.internString(readString());
    push(text);
    // The index needs two bytes. A text of one letter has them together with its closing zero, but
    // an empty text has only the zero. Without an index the bytes stay as they are, and the next
    // run interns the text again.
    if (const std::optional<uint16_t> index = text.empty() ? std::nullopt : m_buffer.addLiteral(text))
    {
        typeByte = static_cast<uint8_t>(PushType::Literal);
        bytes[0] = static_cast<uint8_t>(*index);
        bytes[1] = static_cast<uint8_t>(*index >> 8);
    }
}

void ActionInterpreter::pushLiteral()
{
    const uint16_t index = m_record.readU16();
    const String* text = m_buffer.findLiteral(index);
    pushLookedUp(text, index);
    // The rest of the old text still follows the index. "abc" took four bytes with its zero, of
    // which the index used two, so two more are skipped.
    if (text)
        m_record.skip(text->length() + 1 - sizeof index);
}

void ActionInterpreter::pushConstant(int index)
{
    pushLookedUp(m_buffer.findConstant(index), index);
}

void ActionInterpreter::pushLookedUp(const String* text, int index)
{
    if (!text)
        logError("error: dict_lookup(%d) is out of bounds!\n", index);
    // An unknown index still pushes a value, 0, so that later actions find the stack as deep as
    // they expect.
    push(text ? ASValue(*text) : ASValue(0));
}

ASValue* ActionInterpreter::findRegister(int number)
{
    // Functions of the second kind have registers of their own, while other code shares the global
    // ones. Null means that the number is out of range. It comes from an unsigned byte, so only
    // the upper end needs a check.
    if (m_isFunction2)
        return m_env.findLocalRegister(number);
    return number < ASEnvironment::kGlobalRegisters ? &m_env.globalRegisters[number] : nullptr;
}

void ActionInterpreter::pushRegister(int number)
{
    const ASValue* value = findRegister(number);
    if (!value)
        logError("push register[%d] -- register out of bounds!\n", number);
    // A bad register pushes undefined, which keeps the depth of the stack right.
    push(value ? *value : ASValue());
}

void ActionInterpreter::storeRegister(int number)
{
    // The value is copied and stays on the stack, where the next action may use it. An empty stack
    // stores undefined.
    ASValue top = m_env.stack.empty() ? ASValue() : m_env.stack.back();
    if (ASValue* value = findRegister(number))
        *value = std::move(top);
    else
        logError("store_register[%d] -- register out of bounds!", number);
}

void ActionInterpreter::swapTop()
{
    // Two values are needed, that is, a top index of at least 1. With fewer, nothing happens.
    if (const int top = m_env.topIndex(); top >= 1)
        m_env.stack[top].swap(m_env.stack[top - 1]);
}

void ActionInterpreter::extractString()
{
    // The script pushes the text, the index and the count, so they come off in the opposite order.
    const int count = popInt();
    const int index = popInt();
    push(operators::extract(pop().getString(), index, count));
}

}  // namespace swfplayer
