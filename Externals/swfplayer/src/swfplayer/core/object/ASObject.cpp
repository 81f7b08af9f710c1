/*
 * Implements the script object: named members, numbered slots, a prototype and a constructor.
 * Access by name tries the standard members first, then `getMember` or `setMember`; a read goes on
 * to the class and the prototype, while `setMember` looks only in the object's own table. Access
 * by slot id tries the slots, then the method values shared through the traits, and then falls
 * back to the name. The collector works through `thisAlive`, `markReferences` and `clearRefs`.
 */
#include "swfplayer/core/object/ASObject.h"

#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/builtins/ObjectNatives.h"
#include "swfplayer/core/function/ASCppFunction.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/object/ASProperty.h"
#include "swfplayer/core/player/EventId.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/core/player/Player.h"

#include <cstdio>

namespace swfplayer
{
namespace
{

/// The first slash; without one, the first dot that no other dot follows.
size_t findPathSeparator(std::string_view path)
{
    // A slash wins even over an earlier dot: "a.b/c" gives 3.
    if (const size_t slash = path.find('/'); slash != path.npos)
        return slash;
    // Two dots in a row are skipped as a pair: in "a..b.c" the dot at 1 is passed over and the one
    // at 4 is returned.
    for (size_t dot = path.find('.'); dot != path.npos; dot = path.find('.', dot + 2))
        if (!path.substr(dot + 1).starts_with('.'))
            return dot;
    return path.npos;
}

const char* describeObject(const ASValue& value)
{
    const ASObject* object = value.toObject();
    if (object && object->is(SWFType::ScriptFunction))
        return "ASScriptFunction";
    if (object && object->is(SWFType::As3Function))
        return "as_3_function";
    return value.isFunction() ? "ASCppFunction" : "ASObject";
}

void dumpMember(const String& indentation, const String& name, const ASValue& value)
{
    std::printf("%s%s: ", indentation.c_str(), name.c_str());
    // Tested first, so that a property is shown by its getter and setter and the getter is not
    // called.
    if (const ASProperty* property = value.getProperty())
        std::printf("<ASProperty 0x%p, target 0x%p, getter 0x%p, setter 0x%p>\n", static_cast<const void*>(property),
                    static_cast<void*>(value.getPropertyTarget()), static_cast<void*>(property->getGetter()),
                    static_cast<void*>(property->getSetter()));
    else if (value.isObject() || value.isMethod())
        std::printf("<%s 0x%p>\n", describeObject(value), static_cast<void*>(value.toObject()));
    else
        std::printf("%s\n", value.toCString());
}

}  // namespace

ASObject::ASObject(Player* player) : m_player(player)
{
    if (player)
        player->addToHeap(*this);
}

ASObject::~ASObject() = default;

String ASObject::toString() const
{
    return String::format("[object %s]", m_class ? m_class->getName().c_str() : "Object");
}

double ASObject::toNumber() const
{
    return ASValue(toString()).toNumber();
}

void ASObject::construct()
{
    if (m_class && m_class->getConstructorFunction())
        callFunction(m_player, m_class->getConstructorFunction(), this, {}, "<constructor>");
}

bool ASObject::getMember(const String& name, ASValue& result)
{
    // The order decides which member hides another: built-in, own, static of the class, then
    // prototype.
    if (getBuiltinMember(BuiltinTable::Object, name, &result))
        return true;
    if (const ASValue* member = m_members.getNoCase(name))
    {
        result = *member;
    }
    else if (m_class && m_class->getStaticMember(name, result))
    {
        return true;
    }
    else
    {
        ASObject* proto = getProto();
        if (!proto)
            return false;
        // The prototype does its own full lookup, so this climbs the whole chain. A guard that
        // reads false ends the climb as if the member did not exist.
        if (const ScriptGuard guard; !guard || !proto->readMember(name, result))
            return false;
    }
    // Each level of the climb sets the target again on the way back, and the object that was asked
    // first does so last. An inherited getter or setter thus works on that object and not on the
    // prototype that holds it.
    result.setPropertyTarget(this);
    return true;
}

bool ASObject::setMember(const String& name, const ASValue& value)
{
    if (const ASValue* member = m_members.getNoCase(name); member && member->isProperty())
    {
        // The table entry is read again through `readMember`, because `getMember` binds the
        // property to this object before its setter is used.
        ASValue property;
        readMember(name, property);
        property.setPropertyValue(value);
        return true;
    }

    // Both steps may run a script that changes the table, so the entry is looked up after them.
    ASValue stored = value;
    onMemberSet(name, stored);
    // A read-only member keeps its value, yet the call still returns true. A new key is interned
    // before it enters the table.
    if (ASValue* member = m_members.getNoCase(name); !member)
        m_members.add(m_player ? m_player->internString(name) : internGlobalString(name), std::move(stored));
    else if (!(member->getFlags() & ASValue::kReadOnly))
        *member = std::move(stored);
    return true;
}

// Touches only the object's own table, so a prototype's member of the same name can show through
// afterwards.
bool ASObject::deleteMember(const String& name)
{
    const int index = m_members.findNoCase(name);
    m_members.erase(index);
    return index != m_members.kNotFound;
}

uint32_t ASObject::getIdentity()
{
    static uint32_t lastIdentity = 0;
    // 0 means that no number was given yet. Numbers are handed out on first request, starting at
    // 1, from one counter for all objects.
    if (m_identity == 0)
        m_identity = ++lastIdentity;
    return m_identity;
}

bool ASObject::getMemberByValue(const ASValue& key, ASValue& result)
{
    return readMember(key.toString(), result);
}

bool ASObject::setMemberByValue(const ASValue& key, const ASValue& value)
{
    return writeMember(key.toString(), value);
}

bool ASObject::deleteMemberByValue(const ASValue& key)
{
    return deleteMember(key.toString());
}

bool ASObject::readMember(const String& name, ASValue& result)
{
    // A standard member that `getStandardMember` declines is still looked up as an ordinary one.
    const StandardMember id = getStandardMemberId(name);
    return (id != StandardMember::None && getStandardMember(id, result)) || getMember(name, result);
}

ASValue ASObject::readMember(const String& name)
{
    ASValue result;
    readMember(name, result);
    // Unlike the overload above, which hands out the property itself, this one runs the getter and
    // returns its value.
    return result.isProperty() ? result.getPropertyValue(this) : std::move(result);
}

bool ASObject::writeMember(const String& name, const ASValue& value)
{
    return writeMember(getStandardMemberId(name), name, value);
}

/// The member is the one that the name stands for.
bool ASObject::writeMember(StandardMember member, const String& name, const ASValue& value)
{
    return (member != StandardMember::None && setStandardMember(member, value)) || setMember(name, value);
}

void ASObject::setMemberByName(const String& name, ASValue value)
{
    // `value` is the function's own copy, so the flag that hides the member from `enumerate` does
    // not reach the caller's value.
    value.setFlags(ASValue::kDontEnumerate);
    writeMember(name, value);
}

// True means that a handler was found and called, whatever it returned. A player that runs AS3
// does not look for handlers by name here.
bool ASObject::onEvent(const EventId& event)
{
    if (m_player && m_player->isAs3())
        return false;
    ASValue handler;
    if (!readMember(getEventName(event), handler))
        return false;
    callFunction(m_player, handler, this, event.arguments, "???");
    return true;
}

void ASObject::enumerate(Array<ASValue>& names)
{
    for (const auto& member : m_members)
        if (!(member.value.getFlags() & ASValue::kDontEnumerate))
            names.push_back(*member.key);
}

void ASObject::copyTo(ASObject& other)
{
    // Goes through `writeMember`, so the setters and standard members of `other` take effect
    // instead of being overwritten in its table.
    for (const auto& member : m_members)
        other.writeMember(*member.key, ASValue(member.value));
}

void ASObject::dump(const String& indentation) const
{
    const ScriptGuard guard;
    const String deeper = String(indentation).append("  ");
    std::printf("%s*** object 0x%p ***\n", deeper.c_str(), static_cast<const void*>(this));
    for (const auto& member : m_members)
        dumpMember(deeper, *member.key, member.value);
    // The guard limits only the climb to the prototype; the object's own members are printed
    // either way.
    if (m_proto && guard)
        m_proto->dump(deeper);
}

ASObject* ASObject::getGlobal() const
{
    return m_player ? m_player->getGlobal() : nullptr;
}

void ASObject::setConstructor(const ASValue& constructor)
{
    m_constructor = constructor.toFunction();
}

bool ASObject::getConstructor(ASValue& constructor) const
{
    if (m_constructor)
        constructor.setObject(m_constructor.get());
    return m_constructor != nullptr;
}

// An empty path gives this object, and a step that finds no object gives null. For "/a/b" the
// leading slash switches to the root, "a" is read there, and "b" is read from the result.
ASObject* ASObject::findTarget(const char* path)
{
    // A counted reference, because reading a member may run a script that drops the last other
    // reference to the object being searched.
    Ptr<ASObject> object = this;
    for (std::string_view rest = path; object && !rest.empty();)
    {
        if (rest.front() == '/')
        {
            object = object->m_player ? object->m_player->getRootObject() : nullptr;
            rest.remove_prefix(1);
            continue;
        }
        const size_t separator = findPathSeparator(rest);
        ASValue member;
        object->readMember(String(rest.substr(0, separator)), member);
        object = member.toObject();
        rest.remove_prefix(separator == rest.npos ? rest.size() : separator + 1);
    }
    return object.get();
}

ASObject* ASObject::resolveTarget(const ASValue& value)
{
    return value.isString() ? findTarget(value.toCString()) : value.toObject();
}

// Gives the object a fresh prototype of its own and copies the members of the class prototype into
// the object itself. The returned prototype belongs to this object.
ASObject* ASObject::attachClass(const ASValue& constructor)
{
    m_proto = new ASObject(m_player);
    m_proto->m_owner = m_owner;

    ASValue prototypeValue;
    if (ASObject* function = constructor.toObject())
        function->readMember("prototype", prototypeValue);
    if (ASObject* classPrototype = prototypeValue.toObject())
    {
        // `copyTo` overwrites members of the same name, so the object's own values are saved first
        // and put back afterwards.
        const StringHash<ASValue> saved = m_members;
        classPrototype->copyTo(*this);
        restoreMembers(saved);
        // Lets `isInstanceOf` carry on to the base class: if B's prototype was constructed by A,
        // the new prototype names A as its constructor while the object names B.
        m_proto->m_constructor = classPrototype->m_constructor;
    }
    setConstructor(constructor);
    return m_proto.get();
}

void ASObject::restoreMembers(const StringHash<ASValue>& saved)
{
    for (const auto& own : saved)
    {
        ASValue current;
        readMember(*own.key, current);
        // The class prototype may have put a property where the object had a plain value; that
        // value then goes to the setter and the property stays. Otherwise only a changed value is
        // written: own x = 5 overwritten with 1 is set back to 5, while an equal one causes no
        // write.
        if (current.isProperty() && !own.value.isProperty())
            current.setPropertyValue(own.value);
        else if (current.notEquals(own.value))
            writeMember(*own.key, own.value);
    }
}

bool ASObject::hasConstructor(const ASObject& function) const
{
    const auto* native = objectCast<const ASCppFunction>(&function);
    if (!native)
        return m_constructor == &function && !function.is(SWFType::Class);
    // An object without a constructor counts as made by the native Object constructor.
    if (!m_constructor)
        return native->getCallback() == asObjectConstructor;
    // Native functions are compared by callback, since two function objects may wrap the same one.
    // Script functions, above, have to be the same object.
    const auto* own = objectCast<const ASCppFunction>(m_constructor.get());
    return own && own->getCallback() == native->getCallback();
}

bool ASObject::isInstanceOf(const ASObject* classObject) const
{
    // Each level of the recursion through constructors and prototypes takes its own guard, and one
    // that reads false answers false.
    const ScriptGuard guard;
    if (!classObject || !guard)
        return false;
    if ((this == classObject && is(SWFType::Function)) || hasConstructor(*classObject))
        return true;
    if (m_constructor)
    {
        // A class object is not itself the function that constructs its instances, so that
        // function is tried as well.
        const auto* type = objectCast<const ASClass>(classObject);
        if (m_constructor->isInstanceOf(classObject) ||
            (type && m_constructor->isInstanceOf(type->getConstructorFunction())))
            return true;
    }
    if (m_class && m_class->getInstanceInfo() && m_class->isSubclassOf(classObject->m_class))
        return true;
    return getProto() && getProto()->isInstanceOf(classObject);
}

void ASObject::setClass(ASClass* classObject, TraitSet* traits)
{
    m_class = classObject;
    m_traits = traits;
}

NameId ASObject::findSlot(const String& name) const
{
    return m_traits ? m_traits->abc->findNameId(*m_traits, name) : kNoNameId;
}

ASValue* ASObject::findSlotValue(NameId id)
{
    const int* index = m_traits ? m_traits->slotIndex.get(id) : nullptr;
    // The traits may name a slot that this object's array does not hold, hence the second check.
    return index && m_slots.contains(*index) ? &m_slots[*index] : nullptr;
}

bool ASObject::getSlotValue(NameId id, const String& name, ASValue& result)
{
    if (const ASValue* slot = findSlotValue(id))
    {
        if (slot->isAccessor())
            slot->accessorGet(*this, result);
        else
            result = *slot;
        return true;
    }
    if (const ASValue* shared = m_traits ? m_traits->findMethodValue(id) : nullptr; shared && !shared->isUndefined())
    {
        if (!shared->isAccessor())
        {
            result = *shared;
            return true;
        }
        // A shared accessor that yields no value lets the search go on by name. An accessor in the
        // object's own slot ends it either way.
        if (shared->accessorGet(*this, result))
            return true;
    }
    return readMember(name, result);
}

bool ASObject::setSlotValue(NameId id, const String& name, const ASValue& value)
{
    if (ASValue* slot = findSlotValue(id))
    {
        if (slot->isAccessor())
            slot->accessorSet(*this, value);
        else
            *slot = value;
        return true;
    }
    if (ASValue* shared = m_traits ? m_traits->findMethodValue(id) : nullptr; shared && !shared->isUndefined())
    {
        if (!shared->isAccessor())
        {
            *shared = value;
            return true;
        }
        if (shared->accessorSet(*this, value))
            return true;
    }
    // The class manager already knows which standard member an id stands for, which saves looking
    // it up by text. Without a player, or for an unknown id, the name decides.
    ClassManager* names = m_player ? &m_player->getClassManager() : nullptr;
    if (names && names->hasName(id))
        return writeMember(names->getStandardMember(id), name, value);
    return writeMember(name, value);
}

// Access by index does not run accessors: it copies the slot as it is. A missing slot leaves
// `result` untouched.
bool ASObject::getSlot(int index, ASValue& result) const
{
    if (m_slots.contains(index))
        result = m_slots[index];
    return m_slots.contains(index);
}

bool ASObject::setSlot(int index, const ASValue& value)
{
    if (m_slots.contains(index))
        m_slots[index] = value;
    return m_slots.contains(index);
}

void ASObject::thisAlive()
{
    // With collection 7 running, an object marked 6 is passed on and one marked 7 is skipped.
    // Without this check, objects that refer to each other would be marked over and over.
    if (m_player && m_mark < m_player->getCollectionId())
        m_player->mark(*this);
}

// Visits the same references as `clearRefs`, so a new counted reference in this class has to be
// added to both.
void ASObject::markReferences()
{
    for (const auto& member : m_members)
        member.value.thisAlive();
    for (const ASValue& slot : m_slots)
        slot.thisAlive();
    markAlive(m_proto.get());
    markAlive(m_constructor.get());
}

// Counting alone cannot free objects that refer to each other. Dropping the references to those
// that the given collection did not reach breaks such cycles, and the counts can then fall to 0.
void ASObject::clearRefs(int collectionId)
{
    for (auto& member : m_members)
        member.value.clearRefs(collectionId);
    for (ASValue& slot : m_slots)
        slot.clearRefs(collectionId);
    clearIfUnreached(m_proto, collectionId);
    clearIfUnreached(m_constructor, collectionId);
}

}  // namespace swfplayer
