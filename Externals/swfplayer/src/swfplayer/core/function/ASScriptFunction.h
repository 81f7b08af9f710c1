#pragma once

#include "swfplayer/core/function/ASFunction.h"

#include <optional>

namespace swfplayer
{

/// ActionScript 1/2 byte code that functions share; the interpreter's action buffer derives from it.
class ActionCode : public RefCounted
{
public:
    /// Runs `length` bytes from `start`. A return action writes `result`, if one is given.
    virtual void execute(ASEnvironment& env, int start, int length, ASValue* result, WithStack withStack,
                         bool isFunction2) = 0;
};

struct FunctionParam
{
    int reg = 0;  ///< 0: a local variable, by name
    String name;
};

/// An ActionScript 1/2 function.
class ASScriptFunction final : public Typed<SWFType::ScriptFunction, ASFunction>
{
public:
    /// The flags word of DefineFunction2.
    enum Flag : uint16_t
    {
        PreloadThis = 0x0001,
        SuppressThis = 0x0002,
        PreloadArguments = 0x0004,
        SuppressArguments = 0x0008,
        PreloadSuper = 0x0010,
        SuppressSuper = 0x0020,
        PreloadRoot = 0x0040,
        PreloadParent = 0x0080,
        PreloadGlobal = 0x0100
    };

    /// `withStack` holds the scopes that are open where the function is defined. The creator fills the public fields.
    ASScriptFunction(Player* player, ActionCode& actionBuffer, int startPc, WithStack withStack = {});

    const ActionCode& getActionBuffer() const { return *m_actionBuffer; }
    int getStartPc() const { return m_startPc; }

    void call(const FunctionCall& fn) override;
    bool getMember(const String& name, ASValue& result) override;
    void markReferences() override;
    void clearRefs(int collectionId) override;

    int codeLength = 0;  ///< bytes
    Array<FunctionParam> params;
    WeakPtr<ASObject> target;  ///< the character that defined the function
    uint16_t flags = 0;
    uint8_t registerCount = 0;
    bool isFunction2 = false;

private:
    void setRegister(ASEnvironment& env, int number, ASValue value) const;
    void bindParams(const FunctionCall& fn, ASEnvironment& env) const;
    void bindImplicitLocals(const FunctionCall& fn, ASEnvironment& env, ASObject* self) const;
    void preloadRegisters(const FunctionCall& fn, ASEnvironment& env, ASObject* self);
    ASObject* findSuper(const FunctionCall& fn);

    Ptr<ActionCode> m_actionBuffer;
    Array<WithStackEntry> m_withStack;
    int m_startPc = 0;
    std::optional<int> m_superDepth;  ///< prototypes between `this` and `super`, found by the first call
};

}  // namespace swfplayer
