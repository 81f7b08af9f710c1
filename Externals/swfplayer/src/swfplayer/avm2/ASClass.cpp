/*
 * Takes an ActionScript 3 class from its definition to its instances. A built-in class gets its
 * static members on construction; one from byte code has an instance record and is first laid out
 * by link and then initialised by runStaticInit, each once. instantiate keeps the needed order:
 * static initialiser, bare object, slots. The chain of ancestors built in the constructor serves
 * the subclass test, the static lookup, the search for super methods and the filling of slots.
 */
#include "swfplayer/avm2/ASClass.h"

#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/as_3_function.h"
#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

ASClass::ASClass(Player* player, ASClass* superclass, const String& name, InstanceCreator creator,
                 const ASValue& constructor, InstanceInfo* instanceInfo)
    : Typed(player), m_name(name), m_superclass(superclass), m_nativeCreator(creator),
      m_constructorFunction(constructor.toFunction()), m_abc(instanceInfo ? instanceInfo->abc : nullptr),
      m_instanceInfo(instanceInfo)
{
    // Starts with the class itself, so for C extends B extends A the chain is C, B, A. The plain
    // pointers hold because each class owns its superclass through m_superclass.
    for (ASClass* ancestor = this; ancestor; ancestor = ancestor->getSuperclass())
        m_chain.push_back(ancestor);
}

ASClass::ASClass(Player* player, ASClass* superclass, const NativeClass& native)
    : ASClass(player, superclass, native.name, native.creator,
              native.constructor ? ASValue(native.constructor) : ASValue())
{
    m_pooled = native.pooled;
    m_callable = native.callable;
    for (const NativeMethod& method : native.methods)
        setStaticMember(method.name, makeNativeValue(method));
    addNativeConstants(*this, native.constants);
}

ASClass::~ASClass() = default;

const String& ASClass::getPackageName() const
{
    const ASPackage* package = m_package.get();
    return package ? package->getName() : String::emptyString();
}

// Package "flash.display" and name "Sprite" give "flash.display.Sprite". The package name is
// copied first, since append changes the string it is called on.
String ASClass::getFullName() const
{
    const String& package = getPackageName();
    return package.empty() ? m_name : String(package).append(".").append(m_name.view());
}

void ASClass::setPackage(ASPackage* package)
{
    m_package = package;
}

// Each ancestor is compared first, then the chains of the interfaces it was given, so an interface
// implemented by a superclass counts too.
bool ASClass::isSubclassOf(const ASClass* other) const
{
    for (const ASClass* ancestor : m_chain)
    {
        if (ancestor == other)
            return true;
        for (const Ptr<ASClass>& implemented : ancestor->m_interfaces)
            if (std::ranges::find(implemented->m_chain, other) != implemented->m_chain.end())
                return true;
    }
    return false;
}

void ASClass::bindSymbol(SymbolDefinition* definition, int symbolId)
{
    m_symbolDefinition = definition;
    m_symbolId = symbolId;
}

void ASClass::runStaticInit()
{
    // The flag is set before anything runs, so an initialiser that leads back to this class does
    // not start it a second time. Built-in classes stop here.
    if (std::exchange(m_initialised, true) || !m_instanceInfo)
        return;
    // The layout comes first, since a superclass's initialiser may already make instances of this class.
    link();
    // The superclass goes first, so this class's initialiser can rely on inherited statics.
    if (m_superclass)
        m_superclass->runStaticInit();

    const uint32_t cinit = m_abc->classes[m_instanceInfo->index].cinit;
    if (as_3_function* initialiser = m_abc->getMethod(cinit))
        callFunction(getPlayer(), initialiser, this, {}, "StaticInit");
    // The initialiser runs only once, so its method can be let go, but not before the call above.
    m_abc->dropMethod(cinit);
    if (ScriptHost* surface = getPlayer()->getHostSurface())
        surface->onClassDefined(*this);
}

void ASClass::link()
{
    if (std::exchange(m_linked, true) || !m_instanceInfo)
        return;
    ClassInfo& statics = m_abc->classes[m_instanceInfo->index];
    // The class object is itself an object whose traits are the static ones.
    setClass(this, &statics);
    m_constructorFunction = m_abc->getMethod(m_instanceInfo->iinit);
    if (m_superclass)
    {
        // The superclass gets its constructor function in its own link, and linkSuperMethods reads
        // it, so this order matters.
        m_superclass->link();
        linkSuperMethods();
    }
    m_abc->layoutInstanceSlots(*m_instanceInfo, *this);
    m_abc->layoutClassSlots(statics);
    // Fills the static slots only, after both layouts are made. Instance slots are filled for each
    // object in initInstance.
    m_abc->initSlots(*this, statics);
}

void ASClass::linkSuperMethods()
{
    if (auto* constructor = objectCast<as_3_function>(m_constructorFunction.get()))
        constructor->setSuperMethod(m_superclass->getConstructorFunction());

    for (const Trait& trait : m_instanceInfo->traitList)
    {
        as_3_function* method = trait.isCallable() ? m_abc->getMethod(trait.index) : nullptr;
        // The chain runs from the nearest ancestor up, and the search stops changing a method once
        // it has a super method. If C and A declare a method and B between them does not, C's
        // method gets the one of A. Built-in ancestors have no traits and are passed over.
        for (const ASClass* ancestor : m_superclass->m_chain)
            if (method && !method->getSuperMethod() && ancestor->m_instanceInfo)
                method->setSuperMethod(
                    findMethodTrait(*ancestor->m_instanceInfo, m_abc->getMultinameText(trait.name), trait.type));
    }
}

// Names are compared as text because an index into the multinames has a meaning only within its
// own AbcDef, and an ancestor may come from another. The type keeps a getter from being paired
// with a setter.
as_3_function* ASClass::findMethodTrait(const TraitSet& traits, const String& name, Trait::Type type)
{
    const AbcDef& abc = *traits.abc;
    for (const Trait& trait : traits.traitList)
        if (trait.type == type && !abc.isPrivate(trait.name) && abc.getMultinameText(trait.name) == name)
            return abc.getMethod(trait.index);
    return nullptr;
}

// A static method is tried first, then the instance methods that this class itself declares; those
// of superclasses are not searched.
bool ASClass::setNativeMethod(const String& name, NativeCallback callback, void* userData)
{
    if (bindNativeMethod(this, name, callback, userData))
        return true;
    as_3_function* method = m_instanceInfo ? findMethodTrait(*m_instanceInfo, name, Trait::Type::Method) : nullptr;
    if (method)
        method->setNativeOverride(callback, userData);
    return method != nullptr;
}

ASObject* ASClass::createInstance(Player* player)
{
    // A bound symbol goes before the native creator. Once the symbol's definition is gone, the
    // weak pointer is null and the creator is used again.
    if (SymbolDefinition* definition = m_symbolDefinition.get())
        return definition->createSymbolInstance(getPlayer(), m_symbolId);
    if (!m_nativeCreator)
        return nullptr;
    return m_pooled ? takeFromPool(player) : m_nativeCreator(player);
}

// An instance is free when the pool holds its only reference. With counts of 2, 1 and 3 the search
// from the end stops at index 1 and swaps it with index 2; a new instance is pushed to the end as
// well, so both ways the result is the last entry. An empty pool starts at -1 and goes straight to
// making one.
ASObject* ASClass::takeFromPool(Player* player)
{
    int unused = m_instancePool.size() - 1;
    while (unused >= 0 && m_instancePool[unused]->getRefCount() > 1)
        --unused;
    if (unused >= 0)
    {
        std::swap(m_instancePool[unused], m_instancePool.back());
    }
    else
    {
        m_instancePool.push_back(m_nativeCreator(player));
        // The pool owns its instances in place of the player's heap, which is why clearRefs has to
        // visit them itself.
        player->removeFromHeap(*m_instancePool.back());
    }
    m_instancePool.back()->setMark(player->getCollectionId());
    return m_instancePool.back().get();
}

void ASClass::initInstance(ASObject& object)
{
    // An object that already has traits keeps its slot values; filling them again would reset
    // them.
    if (object.getTraits())
        return;
    link();
    object.setClass(this, m_instanceInfo);
    // Walks the chain backwards, from the topmost superclass down, so inherited slots are filled
    // before those of this class.
    for (auto ancestor = m_chain.rbegin(); ancestor != m_chain.rend(); ++ancestor)
        if (const InstanceInfo* info = (*ancestor)->m_instanceInfo)
            info->abc->initSlots(object, *info);
}

ASObject* ASClass::instantiate()
{
    runStaticInit();
    ASObject* instance = createInstance(getPlayer());
    if (instance)
        initInstance(*instance);
    return instance;
}

void ASClass::setStaticMember(const String& name, const ASValue& value)
{
    m_staticMembers.set(getPlayer()->internString(name), value);
}

bool ASClass::getStaticMember(const String& name, ASValue& result) const
{
    // The nearest class wins, so a subclass can hide a static member of its superclass.
    for (const ASClass* ancestor : m_chain)
    {
        if (const ASValue* member = ancestor->m_staticMembers.get(name))
        {
            result = *member;
            return true;
        }
    }
    return false;
}

void ASClass::call(const FunctionCall& fn)
{
    // A class without a constructor does nothing here and leaves the result as it was. Without an
    // environment the arguments start at index 0.
    if (m_constructorFunction)
        *fn.result = call_method(m_constructorFunction.get(), fn.env, fn.thisObject, fn.nargs,
                                 fn.env ? fn.env->topIndex() : 0, m_name.c_str());
}

String ASClass::toString() const
{
    return String::format("<class %s>", m_name.c_str());
}

bool ASClass::getMember(const String& name, ASValue& result)
{
    // Inside the class its own name leads to the class itself, ahead of any member of that name.
    if (name != m_name)
        return ASObject::getMember(name, result);
    result.setObject(this);
    return true;
}

// The base class does not know these fields, so what only they refer to must be marked here to
// survive a collection.
void ASClass::markReferences()
{
    ASFunction::markReferences();
    markAlive(m_constructorFunction.get());
    for (const auto& member : m_staticMembers)
        member.value.thisAlive();
    if (m_instanceInfo)
        for (const ASValue& method : m_instanceInfo->methodTable)
            method.thisAlive();
}

void ASClass::clearRefs(int collectionId)
{
    ASFunction::clearRefs(collectionId);
    for (auto& member : m_staticMembers)
        member.value.clearRefs(collectionId);
    if (m_instanceInfo)
        for (ASValue& method : m_instanceInfo->methodTable)
            method.clearRefs(collectionId);
    // The collector does not list these.
    for (const Ptr<ASObject>& instance : m_instancePool)
        instance->clearRefs(collectionId);
}

}  // namespace swfplayer
