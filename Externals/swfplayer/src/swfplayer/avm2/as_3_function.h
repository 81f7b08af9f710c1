#pragma once

#include "swfplayer/avm2/TraitSet.h"
#include "swfplayer/core/function/ASFunction.h"
#include "swfplayer/core/memory/FixedArray.h"

#include <vector>

namespace swfplayer
{

/// The default of an optional parameter.
struct OptionDetail
{
    uint32_t index = 0;
    ConstantKind kind = ConstantKind::Undefined;
};

/// Positions are byte offsets in the method's code; `from` and `to` both count as inside.
struct ExceptionInfo
{
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t target = 0;
    uint32_t type = 0;  ///< multiname; 0 stands for Object
};

/// An ActionScript 3 method. The unit's reader fills the public fields.
class as_3_function final : public Typed<SWFType::As3Function, ASFunction>
{
public:
    as_3_function(Player* player, AbcDef& abc);

    void call(const FunctionCall& fn) override;
    bool getMember(const String& name, ASValue& result) override;

    /// The method that this one overrides; for a constructor, the superclass's.
    ASFunction* getSuperMethod() const { return m_superMethod.get(); }
    void setSuperMethod(ASFunction* method) { m_superMethod = method; }

    /// From now on the callback runs in place of the code.
    void setNativeOverride(NativeCallback callback, void* userData);

    /// The built-in "call" of a method value. The bound object stays `this`, so argument 0 is dropped.
    static void nativeCall(const FunctionCall& fn);

    int paramCount = 0;
    uint32_t returnType = 0;           ///< multiname; 0 when untyped
    std::vector<uint32_t> paramNames;  ///< strings; empty unless the compiler kept them
    int maxStack = 0;                  ///< values that the code keeps on its operand stack at most
    int localCount = 0;
    int maxScopeDepth = 0;                    ///< entries of its scope stack at most
    std::vector<OptionDetail> optionDetails;  ///< of the last parameters
    FixedArray<uint8_t> code;
    FixedArray<ExceptionInfo> exceptions;

private:
    void execute(const FunctionCall& fn, AbcDef& abc);

    WeakPtr<AbcDef> m_abc;
    WeakPtr<ASFunction> m_superMethod;
    Ptr<ASFunction> m_nativeOverride;
};

/// Gives a method that the object's own class declares a native implementation; false when there is no such method.
bool bindNativeMethod(const ASObject* object, const String& name, NativeCallback callback, void* userData = nullptr);

}  // namespace swfplayer
