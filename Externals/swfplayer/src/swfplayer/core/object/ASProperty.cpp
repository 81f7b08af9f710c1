/*
 * Pairs an ActionScript 2 getter with its setter and runs either as a script call on a target
 * object. `get` and `set` go through `callGetter` and `callSetter`, which `ASValue` also uses for
 * accessors.
 */
#include "swfplayer/core/object/ASProperty.h"

namespace swfplayer
{

// A bound method leaves its half empty too, because `to` looks only at plain objects.
ASProperty::ASProperty(const ASValue& getter, const ASValue& setter)
    : m_getter(getter.to<ASFunction>()), m_setter(setter.to<ASFunction>())
{
}

void ASProperty::get(ASObject& target, ASValue& result) const
{
    callGetter(m_getter.get(), &target, result);
}

void ASProperty::set(ASObject& target, const ASValue& value) const
{
    callSetter(m_setter.get(), target, value);
}

void ASProperty::thisAlive() const
{
    markAlive(m_getter.get());
    markAlive(m_setter.get());
}

bool callGetter(ASFunction* getter, const ASValue& thisValue, ASValue& result)
{
    // The result stays untouched here, so callers start from an undefined one.
    if (!getter)
        return false;
    const ASObject* target = thisValue.toObject();
    result = callFunction(target ? target->getPlayer() : nullptr, getter, thisValue, {}, "get");
    // A getter that answers with a property has no value to give; following it might never end.
    if (result.isProperty())
        result.dropRefs();
    return true;
}

bool callSetter(ASFunction* setter, ASObject& target, const ASValue& value)
{
    if (setter)
        callFunction(target.getPlayer(), setter, &target, {&value, 1}, "set");
    return setter != nullptr;
}

}  // namespace swfplayer
