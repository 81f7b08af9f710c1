#pragma once

#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/Opcode.h"
#include "swfplayer/avm2/as_3_function.h"

#include <span>

namespace swfplayer
{

/// One run of one ActionScript 3 method. It starts with an empty scope stack, so functions capture nothing.
///
/// Code that reaches outside its stacks, registers or pools is logged and ends there. An exception that the method does
/// not catch is left in the calling environment.
class Interpreter
{
public:
    using Registers = Array<ASValue, 8>;

    Interpreter(as_3_function& method, AbcDef& abc, Registers& registers, const FunctionCall& fn);

    void run();

private:
    static constexpr int kMaxStackSize = 0x10000;

    /// What an instruction names: a text with its id, or any other value that was computed at run time.
    struct Name
    {
        NameId id = kNoNameId;
        ASValue key;
    };

    /// A call's arguments, moved off the operand stack into an environment of their own.
    struct Call
    {
        /// Reads the argument count, and pops the arguments and the value below them.
        explicit Call(Interpreter& caller);

        ASEnvironment env;
        ASValue receiver;
    };

    // Decoding and dispatch. The one call of `execute` is inlined into the loop of `run`.
    [[gnu::always_inline]] void execute(Opcode opcode);
    void fault(const char* reason);
    void finish(ASValue result);
    uint8_t readU8()
    {
        if (m_pc < m_code.size()) [[likely]]
            return m_code[m_pc++];
        fault("the code ends inside an instruction");
        return 0;
    }

    /// Most operands are below 128, and take one byte.
    uint32_t readU30()
    {
        constexpr uint8_t kMoreBytes = 0x80;
        if (m_pc < m_code.size() && m_code[m_pc] < kMoreBytes) [[likely]]
            return m_code[m_pc++];
        return readLongU30();
    }
    uint32_t readLongU30();
    int32_t readS24();
    uint32_t readMultiname();
    void skipDebug();
    void jumpTo(int64_t position);
    void branchIf(bool condition);
    void lookupSwitch();

    // The stacks and registers. Every instruction pushes or pops, so these are inlined, and a push builds its value
    // in place.
    template <class Value = ASValue>
    [[gnu::always_inline]] void push(Value&& value)
    {
        if (m_stack.size() < kMaxStackSize) [[likely]]
            m_stack.emplace_back(std::forward<Value>(value));
        else
            fault("the stack overflows");
    }

    [[gnu::always_inline]] ASValue pop()
    {
        if (m_stack.empty()) [[unlikely]]
        {
            fault("the stack is empty");
            return {};
        }
        ASValue top = std::move(m_stack.back());
        m_stack.pop_back();
        return top;
    }

    [[gnu::always_inline]] ASValue& reg(uint32_t index)
    {
        if (m_registers.contains(static_cast<int>(index))) [[likely]]
            return m_registers[static_cast<int>(index)];
        fault("no such register");
        return m_invalidRegister;
    }

    void duplicate();
    void swapTop();
    void incrementRegister();
    void pushConstant(ConstantKind kind);
    void pushScope();
    void popScope();
    void getScopeObject(int index);
    void newCatch();

    // Operators.
    template <class Operation>
    auto onNumbers(Operation operation);
    template <class Operation>
    void replaceWithNumber(Operation operation);
    template <class Operation>
    int32_t onInts(Operation operation);
    bool popEqual();
    void add();
    void testType(bool wantsAnswer);

    // Properties.
    Name nameOf(uint32_t multiname) const;
    Name popName(uint32_t multiname);
    ASValue getProperty(const ASValue& owner, const Name& name, bool bind) const;
    ASObject* findPropertyOwner(ASObject* object, const Name& name) const;
    ASObject* findProperty(uint32_t multiname);
    void getLex();
    void getProperty();
    void setProperty();
    void deleteProperty();
    void getSuper();
    void setSuper();
    void getSlot();
    void setSlot();
    void hasNext();
    void nextMember(bool wantsValue);

    // Calls, construction and exceptions.
    ASValue invoke(Call& call, const ASValue& function, const ASValue& thisValue, const char* name);
    void finishCall(Call& call, ASValue result, bool keepsResult);
    void callValue();
    void callProperty();
    void callPropVoid();
    void callSuper(const char* name, bool keepsResult);
    void construct();
    void constructProp();
    void newObject();
    void newArray();
    void newFunction();
    void newClass();
    bool isInstance(const ASValue& value, const ASClass* type) const;
    const ExceptionInfo* findHandler(const ASValue& exception);
    void raise(ASValue exception);

    as_3_function& m_method;
    AbcDef& m_abc;
    Player* m_player = nullptr;
    Registers& m_registers;
    const FunctionCall& m_fn;
    std::span<const uint8_t> m_code;
    size_t m_pc = 0;
    size_t m_instructionStart = 0;
    bool m_running = true;
    Array<ASValue, 8> m_stack;
    Array<Ptr<ASObject>, 16> m_scopes;
    ASValue m_invalidRegister;  ///< what a faulty instruction works on until it ends
};

}  // namespace swfplayer
