#pragma once

#include "swfplayer/core/function/ASFunction.h"

namespace swfplayer
{

/// An ActionScript 2 getter and setter. A missing half does nothing.
class ASProperty final : public RefCounted
{
public:
    /// Takes only function objects.
    ASProperty(const ASValue& getter, const ASValue& setter);

    ASFunction* getGetter() const { return m_getter.get(); }
    ASFunction* getSetter() const { return m_setter.get(); }

    void get(ASObject& target, ASValue& result) const;
    void set(ASObject& target, const ASValue& value) const;
    void thisAlive() const;

private:
    Ptr<ASFunction> m_getter;
    Ptr<ASFunction> m_setter;
};

/// Both are false without a function.
bool callGetter(ASFunction* getter, const ASValue& thisValue, ASValue& result);
bool callSetter(ASFunction* setter, ASObject& target, const ASValue& value);

}  // namespace swfplayer
