/*
 * Keeps the classes and functions of a package in two separate tables and finds them by name for
 * scripts. Built-in ones come in through defineClasses and defineFunctions, and registerClass adds
 * a finished class and tells it which package it is in. Looking a class up as a member also runs
 * its static initialiser, so a plain lookup can run script code.
 */
#include "swfplayer/avm2/ASPackage.h"

#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

ASClass* ASPackage::findClass(const String& name, bool runInitialiser) const
{
    const Ptr<ASClass>* entry = m_classes.get(name);
    ASClass* found = entry ? entry->get() : nullptr;
    if (found && runInitialiser)
        found->runStaticInit();
    return found;
}

void ASPackage::registerClass(ASClass& added)
{
    // The package owns the class, while the class refers back only weakly, so the two do not keep
    // each other alive.
    m_classes.set(getPlayer()->internString(added.getName()), &added);
    added.setPackage(this);
}

ASClass& ASPackage::defineClass(const NativeClass& native)
{
    ASClass* base = nullptr;
    if (native.base)
    {
        const auto [package, name] = splitQualifiedName(native.base);
        // A base in this package is taken from its own table, any other from the class manager;
        // both ways it is initialised before the subclass is made.
        base = package == m_name ? findClass(name, true) : getPlayer()->getClassManager().getClass(package, name, true);
        assert(base);
    }
    auto* defined = new ASClass(getPlayer(), base, native);
    registerClass(*defined);
    return *defined;
}

void ASPackage::defineClasses(std::span<const NativeClass> natives)
{
    for (const NativeClass& native : natives)
        defineClass(native);
}

void ASPackage::defineFunctions(NativeMethods functions)
{
    for (const NativeMethod& function : functions)
        setMember(function.name, makeNativeValue(function));
}

bool ASPackage::getMember(const String& name, ASValue& result)
{
    // A class hides a function of the same name.
    if (ASClass* found = findClass(name, true))
        result.setObject(found);
    else if (const ASValue* function = m_functions.get(name))
        result = *function;
    else
        return false;
    return true;
}

bool ASPackage::setMember(const String& name, const ASValue& value)
{
    // Only the function table is written, so setting the name of a class does not replace that
    // class for getMember.
    m_functions.set(getPlayer()->internString(name), value);
    return true;
}

String ASPackage::toString() const
{
    return String::format("[package %s]", m_name.c_str());
}

void ASPackage::markReferences()
{
    ASObject::markReferences();
    for (const auto& entry : m_classes)
        entry.value->thisAlive();
    for (const auto& entry : m_functions)
        entry.value.thisAlive();
}

void ASPackage::clearRefs(int collectionId)
{
    ASObject::clearRefs(collectionId);
    for (auto& entry : m_functions)
        entry.value.clearRefs(collectionId);
}

}  // namespace swfplayer
