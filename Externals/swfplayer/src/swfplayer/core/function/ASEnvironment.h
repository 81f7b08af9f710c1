#pragma once

#include "swfplayer/core/object/ASObject.h"

#include <array>
#include <span>

namespace swfplayer
{

/// A local variable. One without a name is the barrier at the start of a call's locals.
struct FrameSlot
{
    String name;
    ASValue value;
};

struct WithStackEntry
{
    Ptr<ASObject> object;  ///< may be null
    int endPosition = 0;   ///< in the action buffer
};

/// The open `with` scopes, innermost last.
using WithStack = std::span<const WithStackEntry>;

/// What a script runs in: the value stack, on which arguments are passed, and ActionScript 1/2's registers, locals and
/// target. A movie clip owns one; a temporary one allocates nothing for a call of up to eight arguments.
class ASEnvironment
{
public:
    static constexpr int kInlineValues = 8;
    static constexpr int kGlobalRegisters = 4;

    explicit ASEnvironment(Player* player, ASObject* target = nullptr);
    ~ASEnvironment();
    ASEnvironment(const ASEnvironment&) = delete;
    ASEnvironment& operator=(const ASEnvironment&) = delete;

    /// Null once the player is gone.
    Player* getPlayer() const;

    void push(ASValue value) { stack.push_back(std::move(value)); }

    /// Undefined when the stack is empty.
    ASValue pop();
    int topIndex() const { return stack.size() - 1; }

    /// Leaves argument 0 on top. The values must not lie on this stack.
    void pushArguments(std::span<const ASValue> arguments);

    /// Register `number` of the innermost DefineFunction2 call, or null.
    ASValue* findLocalRegister(int number);

    ASObject* getTarget() const { return m_target.get(); }
    void setTarget(ASObject* target) { m_target = target; }

    /// The target when it is a display object.
    ASObject* getTargetCharacter() const;

    /// The empty string returns to `home`; a path or object that is no display object changes nothing.
    void setTargetFromValue(const ASValue& value, ASObject* home);
    ASObject* findTarget(const ASValue& value) const;
    bool getTargetMember(const String& name, ASValue& result) const;
    bool setTargetMember(const String& name, const ASValue& value) const;

    /// The index of the newest local of that name, or -1.
    int findLocal(const String& name, bool pastBarriers) const;
    void addLocal(const String& name, const ASValue& value) { locals.push_back({name, value}); }
    void pushFrameBarrier() { locals.push_back({}); }

    /// Both look only at the running function's locals.
    void declareLocal(const String& name);
    void setLocal(const String& name, const ASValue& value);

    /// A name, or a path to a variable. `scopeIndex` receives the `with` scope that had it, if one did.
    ASValue getVariable(const String& path, WithStack withStack = {}, int* scopeIndex = nullptr) const;
    void setVariable(const String& path, const ASValue& value, WithStack withStack = {});

    /// The same for a name that is never taken as a path.
    ASValue getVariableRaw(const String& name, WithStack withStack = {}, int* scopeIndex = nullptr) const;
    void setVariableRaw(const String& name, const ASValue& value, WithStack withStack = {});

    /// Splits at the last colon, or else at the last dot; false for a plain name.
    static bool parsePath(const String& path, String& targetPath, String& variable);

    /// Calls a method of the object in ActionScript 3, and a variable of this environment in ActionScript 1/2.
    ASValue callMethod(ASObject& object, const String& name, std::span<const ASValue> arguments = {});

    void thisAlive();
    void clearRefs(int collectionId);

    Array<ASValue, kInlineValues> stack;
    std::array<ASValue, kGlobalRegisters> globalRegisters;
    Array<ASValue> localRegisters;  ///< of every running DefineFunction2 call, counted from the end
    Array<FrameSlot> locals;        ///< of every running function, innermost last
    ASValue pendingException;       ///< on its way out of an ActionScript 3 method

private:
    template <class Visitor>
    void forEachValue(Visitor visit);

    ASValue getSpecialOrGlobal(const String& name) const;

    Ptr<ASObject> m_target;
    WeakPtr<Player> m_player;
};

}  // namespace swfplayer
