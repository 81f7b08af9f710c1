/*
 * Runs the bytecode of one ActionScript 3 method. The loop of run takes the opcode at m_pc, and
 * execute hands it to a helper that reads the operands and works on the operand stack, the scope
 * stack and the registers. A helper that meets bad input calls fault, which clears m_running but
 * does not unwind: the instruction goes on to its end with placeholder values, and the loop stops
 * before the next one. Helpers must therefore cope with an undefined value or a zero index after a
 * failed read.
 */
#include "swfplayer/avm2/Interpreter.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/ScriptScope.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/EncodedU32.h"
#include "swfplayer/core/io/Log.h"

#include <cmath>
#include <functional>

namespace swfplayer
{
namespace
{

/// What a method's own counts may reserve in advance; a damaged one that claims more grows as it runs.
constexpr int kMaxReservedSize = 64;

/// Below this, every integer is a double, and the remainder of two of them is exact.
constexpr double kExactIntegerLimit = 9007199254740992.0;

double modulo(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    // Loops and counters take remainders of integers, which need no library call. A zero keeps its sign below.
    const bool areIntegers = std::abs(a) < kExactIntegerLimit && std::abs(b) < kExactIntegerLimit &&
                             a == std::trunc(a) && b == std::trunc(b) && a != 0.0;
    // NaN and the infinities fail the limit test above, and a left operand of zero is ruled out,
    // so fmod deals with them.
    if (areIntegers)
    {
        // Both % and fmod round the quotient towards zero, so the sign follows the left operand:
        // -7 and 3 give -1. An integer zero has no sign, so -6 and 3 need the next line to give
        // the -0.0 that fmod would.
        const auto remainder = static_cast<double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
        return remainder == 0.0 && a < 0.0 ? -0.0 : remainder;
    }
    return std::fmod(a, b);
}

// Counts from 32 to 255 shift every bit out: 33 gives 0, while 256 is masked to 0 and leaves the
// value as it is. C++ does not define a shift of an int32_t by 32 or more, so the test has to
// stay.
int32_t shiftLeft(int32_t value, int32_t count)
{
    count &= 0xFF;
    return count < 32 ? value << count : 0;
}

// A count above 31 acts as 31, which leaves just the sign: by 40, -8 becomes -1 and 8 becomes 0.
int32_t shiftRight(int32_t value, int32_t count)
{
    return value >> std::min(count & 0xFF, 31);
}

/// A negative number wraps around. One above the signed range is kept, so that colours with alpha survive.
uint32_t toUnsigned(double number)
{
    // The clamp is needed because C++ does not define the conversion of a double that is out of
    // range: 4294967296 becomes 4294967295. NaN fails the comparison and goes to numberToInt.
    return number > INT32_MAX ? static_cast<uint32_t>(std::min<double>(number, UINT32_MAX)) : numberToInt(number);
}

// Turns GetLocal0 to GetLocal3, and the matching SetLocal opcodes, into register numbers. This
// holds only while their values in Opcode are consecutive.
uint32_t distance(Opcode opcode, Opcode first)
{
    return static_cast<uint32_t>(opcode) - static_cast<uint32_t>(first);
}

}  // namespace

// The method, its code, the unit, the registers and the call are referred to, not copied, so they
// must outlive the interpreter.
Interpreter::Interpreter(as_3_function& method, AbcDef& abc, Registers& registers, const FunctionCall& fn)
    : m_method(method), m_abc(abc), m_player(method.getPlayer()), m_registers(registers), m_fn(fn),
      m_code(method.code.view())
{
    m_stack.reserve(std::min(method.maxStack, kMaxReservedSize));
    m_scopes.reserve(std::min(method.maxScopeDepth, kMaxReservedSize));
}

/// The right operand converts first. With both operands on the stack, they are read where they lie.
template <class Operation>
auto Interpreter::onNumbers(Operation operation)
{
    // With too few operands, pop reports the fault and supplies an undefined value, so the caller
    // still gets a result of the type it expects.
    if (m_stack.size() < 2) [[unlikely]]
    {
        const double b = pop().toNumber();
        return operation(pop().toNumber(), b);
    }
    const double b = m_stack.back().toNumber();
    const double a = m_stack[m_stack.size() - 2].toNumber();
    m_stack.pop_back();
    m_stack.pop_back();
    return operation(a, b);
}

/// The result takes the place of the left operand, as a new value without the flags of a member.
template <class Operation>
void Interpreter::replaceWithNumber(Operation operation)
{
    if (m_stack.size() < 2) [[unlikely]]
        return push(onNumbers(operation));
    // With 7 below 2 on the stack, std::minus gets (7, 2) and its 5 overwrites the 7; dropping the
    // 2 then leaves the result on top.
    const double b = m_stack.back().toNumber();
    ASValue& a = m_stack[m_stack.size() - 2];
    a.setNumber(operation(a.toNumber(), b));
    a.setFlags(0);
    m_stack.pop_back();
}

// The right operand is popped in a statement of its own, because C++ does not fix the order in
// which the arguments of one call are evaluated. For 1 << 3, the 3 is on top and becomes b.
template <class Operation>
int32_t Interpreter::onInts(Operation operation)
{
    const int32_t b = pop().toInt();
    return operation(pop().toInt(), b);
}

// A case has to consume the operands of its opcode even if it ignores them, because the next
// opcode is read wherever m_pc stands afterwards.
inline void Interpreter::execute(Opcode opcode)
{
    switch (opcode)
    {
        using enum Opcode;

    case Nop:
    case Label:
    case CoerceAny: break;
    case ApplyType:
    case DebugLine:
    case DebugFile: readU30(); break;
    case Debug: skipDebug(); break;

    case Jump: branchIf(true); break;
    case IfTrue: branchIf(pop().toBool()); break;
    case IfFalse: branchIf(!pop().toBool()); break;
    case IfEqual:
    case IfStrictEqual: branchIf(popEqual()); break;
    case IfNotEqual:
    case IfStrictNotEqual: branchIf(!popEqual()); break;
    case IfLess: branchIf(onNumbers(std::less())); break;
    case IfLessEqual: branchIf(onNumbers(std::less_equal())); break;
    case IfGreater: branchIf(onNumbers(std::greater())); break;
    case IfGreaterEqual: branchIf(onNumbers(std::greater_equal())); break;
    // The negated tests are not the same as the opposite comparisons once NaN is involved: for NaN
    // and 1, IfNotLess branches, but IfGreaterEqual does not.
    case IfNotLess: branchIf(!onNumbers(std::less())); break;
    case IfNotLessEqual: branchIf(!onNumbers(std::less_equal())); break;
    case IfNotGreater: branchIf(!onNumbers(std::greater())); break;
    case IfNotGreaterEqual: branchIf(!onNumbers(std::greater_equal())); break;
    case LookupSwitch: lookupSwitch(); break;
    case ReturnVoid: finish({}); break;
    case ReturnValue: finish(pop()); break;
    case Throw: raise(pop()); break;

    case PushNull: push(nullptr); break;
    case PushUndefined: push({}); break;
    case PushTrue: push(true); break;
    case PushFalse: push(false); break;
    case PushNaN: push(getNaN()); break;
    // The cast makes the byte signed, so 0xFF pushes -1.
    case PushByte: push(static_cast<int8_t>(readU8())); break;
    case PushShort: push(static_cast<int32_t>(readU30())); break;
    case PushString: pushConstant(ConstantKind::String); break;
    case PushInt: pushConstant(ConstantKind::Int); break;
    case PushDouble: pushConstant(ConstantKind::Double); break;
    case Pop: pop(); break;
    case Dup: duplicate(); break;
    case Swap: swapTop(); break;

    case GetLocal: push(reg(readU30())); break;
    case GetLocal0:
    case GetLocal1:
    case GetLocal2:
    case GetLocal3: push(reg(distance(opcode, GetLocal0))); break;
    case SetLocal: reg(readU30()) = pop(); break;
    case SetLocal0:
    case SetLocal1:
    case SetLocal2:
    case SetLocal3: reg(distance(opcode, SetLocal0)) = pop(); break;
    case Kill: reg(readU30()).dropRefs(); break;
    case IncLocalInt: incrementRegister(); break;

    case PushScope: pushScope(); break;
    case PopScope: popScope(); break;
    case GetGlobalScope: push(m_scopes.empty() ? nullptr : m_scopes[0].get()); break;
    case GetScopeObject: getScopeObject(readU8()); break;
    case NewActivation: push(new ScriptScope(m_player)); break;
    case NewCatch: newCatch(); break;

    case FindProperty:
    case FindPropStrict: push(findProperty(readMultiname())); break;
    case GetLex: getLex(); break;
    case GetProperty: getProperty(); break;
    case SetProperty:
    case InitProperty: setProperty(); break;
    case DeleteProperty: deleteProperty(); break;
    case GetSuper: getSuper(); break;
    case SetSuper: setSuper(); break;
    case GetSlot: getSlot(); break;
    case SetSlot: setSlot(); break;
    case HasNext2: hasNext(); break;
    case NextName: nextMember(false); break;
    case NextValue: nextMember(true); break;

    case Opcode::Call: callValue(); break;
    case CallProperty: callProperty(); break;
    case CallPropVoid: callPropVoid(); break;
    // The name comes before the argument count in the code, so it is read here, before callSuper
    // builds the Call that reads the count.
    case CallSuper: callSuper(m_abc.getMultinameText(readMultiname()).c_str(), true); break;
    case CallSuperVoid: callSuper(m_abc.getMultinameText(readMultiname()).c_str(), false); break;
    case ConstructSuper: callSuper("constructor", false); break;
    case Construct: construct(); break;
    case ConstructProp: constructProp(); break;
    case NewObject: newObject(); break;
    case NewArray: newArray(); break;
    case NewFunction: newFunction(); break;
    case NewClass: newClass(); break;

    case ConvertInt: push(pop().toInt()); break;
    case ConvertUInt: push(toUnsigned(pop().toNumber())); break;
    case ConvertDouble: push(pop().toNumber()); break;
    case ConvertBool: push(pop().toBool()); break;
    case CoerceString: push(pop().toString()); break;
    case Coerce: findProperty(readMultiname()); break;
    case AsTypeLate: testType(false); break;
    case IsTypeLate: testType(true); break;

    case Negate: push(-pop().toNumber()); break;
    case Increment:
    case IncrementInt: push(pop().toNumber() + 1); break;
    case Decrement:
    case DecrementInt: push(pop().toNumber() - 1); break;
    case Not: push(!pop().toBool()); break;
    case BitNot: push(~pop().toInt()); break;
    case Add: add(); break;
    case Subtract: replaceWithNumber(std::minus()); break;
    case Multiply: replaceWithNumber(std::multiplies()); break;
    case Divide: replaceWithNumber(std::divides()); break;
    case Modulo: replaceWithNumber(modulo); break;
    case LeftShift: push(onInts(shiftLeft)); break;
    case RightShift: push(onInts(shiftRight)); break;
    case BitAnd: push(onInts(std::bit_and())); break;
    case BitOr: push(onInts(std::bit_or())); break;
    case Equals: push(popEqual()); break;
    case Less: push(onNumbers(std::less())); break;
    case LessEqual: push(onNumbers(std::less_equal())); break;
    case Greater: push(onNumbers(std::greater())); break;
    case GreaterEqual: push(onNumbers(std::greater_equal())); break;

    default: logMessage("TODO opcode 0x%02X\n", static_cast<unsigned>(opcode)); m_running = false;
    }
}

void Interpreter::run()
{
    while (m_running && m_pc < m_code.size() && !ScriptGuard::isStopped())
    {
        // Kept because m_pc moves on as operands are read. The start serves as the offset in fault
        // messages, as the base of lookupSwitch and as the mark by which jumpTo tells a backward
        // jump.
        m_instructionStart = m_pc;
        execute(static_cast<Opcode>(m_code[m_pc++]));
    }
}

// The exchange lets only the first fault through to the log. Further ones in the same instruction,
// such as more pops from an empty stack, stay silent, as does a fault after the run has ended.
void Interpreter::fault(const char* reason)
{
    if (std::exchange(m_running, false))
        logError("error: method '%s' stopped at offset %zu: %s\n", m_fn.name, m_instructionStart, reason);
}

void Interpreter::finish(ASValue result)
{
    *m_fn.result = std::move(result);
    m_running = false;
}

// Reached from readU30 for a first byte of 0x80 or more, and at the end of the code. Taking the
// bytes through readU8 makes a truncated number a fault instead of a read past the end.
uint32_t Interpreter::readLongU30()
{
    return readEncodedU32([this] { return readU8(); });
}

// The lowest byte comes first, and only the highest carries the sign. For FE FF FF, low is 254,
// middle is 255 and the last byte is -1, which together make -2. Separate statements keep the
// reads in order.
int32_t Interpreter::readS24()
{
    const int low = readU8();
    const int middle = readU8();
    return static_cast<int8_t>(readU8()) << 16 | middle << 8 | low;
}

// Indexes for nameOf and popName have to come through here, since those use them without a check
// of their own. After a fault, the caller still works with index 0 until its instruction ends.
uint32_t Interpreter::readMultiname()
{
    const uint32_t index = readU30();
    if (index < m_abc.multinames.size())
        return index;
    fault("no such name");
    return 0;
}

void Interpreter::skipDebug()
{
    for (int field = 0; field < 2; ++field)
    {
        readU8();
        readU30();
    }
}

void Interpreter::jumpTo(int64_t position)
{
    // A position equal to the size is accepted: the loop of run then ends normally, without a
    // result being written. The signed 64-bit type lets a target before the start show up as
    // negative.
    if (position < 0 || position > std::ssize(m_code))
        return fault("a branch leaves the code");
    m_pc = static_cast<size_t>(position);
    // A loop needs at least one jump backwards or onto itself, so counting those is enough for
    // ScriptGuard, and forward branches cost nothing extra. The loop of run checks isStopped
    // before the next instruction.
    if (m_pc <= m_instructionStart)
        ScriptGuard::step();
}

// The offset is read even if the branch is not taken, or its bytes would run as opcodes. It counts
// from the end of the operand: a branch at 10 ends at 14, so an offset of 6 leads to 20.
void Interpreter::branchIf(bool condition)
{
    const int32_t offset = readS24();
    if (condition)
        jumpTo(static_cast<int64_t>(m_pc) + offset);
}

// The default offset comes first, then the number of the last case, then one offset per case from
// 0 up. A negative or too large index keeps the default. Unlike in branchIf, offsets count from
// the opcode itself.
void Interpreter::lookupSwitch()
{
    constexpr size_t kOffsetSize = 3;
    int32_t offset = readS24();
    const uint32_t lastCase = readU30();
    if (const int32_t index = pop().toInt(); index >= 0 && static_cast<uint32_t>(index) <= lastCase)
    {
        // Index 2 skips 6 bytes. If that passes the end of the code, the next readU8 faults.
        m_pc += kOffsetSize * index;
        offset = readS24();
    }
    jumpTo(static_cast<int64_t>(m_instructionStart) + offset);
}

// The value is taken off the stack first, so no reference into m_stack is held while a push may
// grow it.
void Interpreter::duplicate()
{
    ASValue top = pop();
    push(top);
    push(std::move(top));
}

void Interpreter::swapTop()
{
    ASValue b = pop();
    ASValue a = pop();
    push(std::move(b));
    push(std::move(a));
}

// For a bad index, reg hands out m_invalidRegister, so the increment lands there and the method's
// own registers stay untouched.
void Interpreter::incrementRegister()
{
    ASValue& counter = reg(readU30());
    counter.setNumber(counter.toNumber() + 1);
}

void Interpreter::pushConstant(ConstantKind kind)
{
    // An undefined answer is taken to mean that the pool has no such entry.
    ASValue constant = m_abc.getDefaultValue(kind, readU30());
    if (constant.isUndefined())
        fault("no such constant");
    push(std::move(constant));
}

// A value without an object still takes up a place, as a null scope, so that pushes and pops stay
// paired; findPropertyOwner finds nothing in it.
void Interpreter::pushScope()
{
    if (m_scopes.size() < kMaxStackSize)
        m_scopes.push_back(pop().toObject());
    else
        fault("the scope stack overflows");
}

void Interpreter::popScope()
{
    if (m_scopes.empty())
        fault("the scope stack is empty");
    else
        m_scopes.pop_back();
}

// Scopes are counted from the outermost, which is 0.
void Interpreter::getScopeObject(int index)
{
    if (m_scopes.contains(index))
        push(m_scopes[index].get());
    else
        fault("no such scope");
}

// No object is made for the catch block. The innermost ScriptScope, the kind that NewActivation
// creates, serves in its place, or null if there is none. The operand is read just to get past it.
void Interpreter::newCatch()
{
    readU30();
    ASObject* activation = nullptr;
    for (int i = m_scopes.size() - 1; i >= 0 && !activation; --i)
        activation = objectCast<ScriptScope>(m_scopes[i].get());
    push(activation);
}

bool Interpreter::popEqual()
{
    const ASValue b = pop();
    return pop().equals(b);
}

void Interpreter::add()
{
    // Both types are tested first because Add also joins strings; only two numbers may take the
    // path that overwrites the left operand.
    if (m_stack.size() >= 2 && m_stack.back().isNumber() && m_stack[m_stack.size() - 2].isNumber()) [[likely]]
        return replaceWithNumber(std::plus());
    const ASValue b = pop();
    const ASValue a = pop();
    // One string is enough to join: 1 and "2" give "12", while true and 1 give 2.
    if (!a.isString() && !b.isString())
        return push(a.toNumber() + b.toNumber());
    String joined = a.toString();
    joined.append(b.toString().view());
    if (ScriptGuard::allowsString(joined.length()))
        push(std::move(joined));
}

// The type lies above the value. If it is not a class, isInstance gets null and answers false, so
// IsTypeLate pushes false and AsTypeLate pushes null.
void Interpreter::testType(bool wantsAnswer)
{
    const ASValue type = pop();
    ASValue value = pop();
    const bool matches = isInstance(value, type.to<ASClass>());
    if (wantsAnswer)
        push(matches);
    else
        push(matches ? std::move(value) : nullptr);
}

}  // namespace swfplayer
