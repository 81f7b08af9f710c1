#pragma once

#include "swfplayer/avm1/Action.h"
#include "swfplayer/avm1/ActionRecord.h"
#include "swfplayer/core/function/ASEnvironment.h"

namespace swfplayer
{

class ActionBuffer;
class SpriteInstance;

/// One run over a range of an action buffer: the actions of a frame or a button, or the body of a function.
///
/// Operands are taken off the stack before they are used, since converting or reading one may run a script on the same
/// stack. An empty stack gives undefined.
class ActionInterpreter
{
public:
    /// `result` receives what a Return action returns, and may be null.
    ActionInterpreter(ActionBuffer& buffer, Player& player, ASEnvironment& env, WithStack withStack, ASValue* result,
                      bool isFunction2);

    /// A `ScriptGuard` must stand around the call.
    void run(int start, int stop);

private:
    static constexpr int kMaxWithScopes = 8;

    /// The arguments of a call, where they lie on the stack.
    struct Arguments
    {
        int count = 0;
        int first = 0;  ///< stack index
    };

    Action fetch();
    void dispatch(Action action);

    /// A value does not take along the attributes of the member that it was read from.
    void push(ASValue value);
    ASValue pop() { return m_env.pop(); }
    double popNumber() { return pop().toNumber(); }
    int popInt() { return pop().toInt(); }
    /// Replaces the top by `operation(top)`.
    template <class Operation>
    void unary(Operation operation);
    /// Replaces the two top values by `operation(lower, top)`.
    template <class Operation>
    void binary(Operation operation);
    /// The same with both as numbers.
    template <class Operation>
    void arithmetic(Operation operation);

    String readString() { return String(m_record.readText().value_or("")); }
    WithStack getScopes() const { return {m_scopes.begin(), m_scopes.end()}; }

    // Control flow and data.
    void jump(int offset);
    void branchIf();
    void returnValue();
    void openScope();
    void pushValues();
    void pushString(uint8_t& typeByte);
    void pushLiteral();
    void pushConstant(int index);
    void pushLookedUp(const String* text, int index);
    void pushRegister(int number);
    void storeRegister(int number);
    ASValue* findRegister(int number);
    void swapTop();
    void extractString();

    // Variables, functions and objects.
    void setVariable();
    void defineLocal();
    void declareLocal();
    bool deleteVariable(const String& name);
    void defineFunction(bool isFunction2);
    bool isAlreadyDefined(const String& name) const;
    Arguments popArguments();
    ASValue call(const ASValue& function, const ASValue& thisValue, Arguments arguments, const char* name);
    void finishCall(Arguments arguments, ASValue result);
    void callFunction();
    void callMethod();
    ASValue callUnnamed(const ASValue& receiver, Arguments arguments);
    ASValue construct(const ASValue& constructor, Arguments arguments, const char* name);
    void newObject();
    void newMethod();
    void initArray();
    void initObject();
    void getMember();
    void setMember();
    void enumerate(const ASValue& value);
    void extend();
    void trace();

    // Movie clips and the host.
    SpriteInstance* getTargetClip() const;
    void controlTimeline(Action action);
    void gotoPoppedFrame();
    void getProperty();
    void setProperty();
    void cloneSprite();
    void removeSprite();
    void startDrag();
    void endDrag();
    void getUrl(bool isOnStack);

    ActionBuffer& m_buffer;
    Player& m_player;
    ASEnvironment& m_env;
    Array<WithStackEntry> m_scopes;
    Ptr<ASObject> m_entryTarget;
    ASValue* m_result = nullptr;
    ActionRecord m_record;  ///< of the running action
    int m_pc = 0;           ///< where the running action starts
    int m_next = 0;         ///< where the next one does
    int m_stop = 0;
    bool m_isFunction2 = false;
};

}  // namespace swfplayer
