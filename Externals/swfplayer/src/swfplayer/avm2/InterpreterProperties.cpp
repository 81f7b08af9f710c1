/*
 * Finds, reads, writes, deletes and enumerates members for the property instructions. nameOf or
 * popName first turns a multiname into a Name, which is looked up by id and text if it is a
 * string, and by value otherwise. Names without an explicit owner go through findProperty, which
 * searches the scopes from the innermost outwards and then the package. Instructions pop in the
 * order value, run-time name, owner, and popName relies on this because it looks at the owner left
 * on top.
 */
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/ClassManager.h"
#include "swfplayer/avm2/Interpreter.h"

#include <cmath>

namespace swfplayer
{

// The index must have passed readMultiname, as multinameIds is read without a check.
Interpreter::Name Interpreter::nameOf(uint32_t multiname) const
{
    return {m_abc.multinameIds[multiname], m_abc.getMultinameText(multiname)};
}

/// A name that is computed at run time lies on the stack, above its object.
Interpreter::Name Interpreter::popName(uint32_t multiname)
{
    if (m_abc.multinames[multiname].kind != Multiname::Kind::MultinameL)
        return nameOf(multiname);
    Name name{kNoNameId, pop()};
    // With the name popped, its object is on top and is only looked at, since the caller still
    // needs it. A key that is not a string, such as an array index, keeps kNoNameId.
    if (const ASObject* object = m_stack.empty() ? nullptr : m_stack.back().toObject(); object && name.key.isString())
        name.id = object->findSlot(name.key.getString());
    return name;
}

ASValue Interpreter::getProperty(const ASValue& owner, const Name& name, bool bind) const
{
    ASValue member;
    // A named member is asked of the value itself, which need not be an object. Other keys need an
    // object, and an undefined key leaves the member undefined.
    if (name.key.isString())
        owner.getMemberById(name.id, name.key.getString(), member);
    else if (owner.toObject() && !name.key.isUndefined())
        owner.toObject()->getMemberByValue(name.key, member);

    // An accessor is not the value itself: its value is worked out for this owner.
    if (member.isProperty())
        return member.getPropertyValue(owner);
    // A method read as a value has to remember its owner, so that a later call through a variable
    // still has the right this. Calls pass false for bind, as they supply the receiver themselves.
    if (auto* method = member.to<as_3_function>(); method && bind && name.key.isString())
        member.setMethod(method, owner.toObject());
    return member;
}

ASObject* Interpreter::findPropertyOwner(ASObject* object, const Name& name) const
{
    ASValue member;
    if (!object || object->getSlotValue(name.id, name.key.getString(), member))
        return object;
    // Members of the object's class and its ancestors can be named without a qualifier, so the
    // nearest class that holds the name is the owner.
    for (ASClass* ancestor = object->getClass(); ancestor; ancestor = ancestor->getSuperclass())
        if (ancestor->getSlotValue(name.id, name.key.getString(), member))
            return ancestor;
    return nullptr;
}

/// A class is its own owner: it answers its name with itself.
ASObject* Interpreter::findProperty(uint32_t multiname)
{
    const Name name = nameOf(multiname);
    // The innermost scope wins, so a local name hides an outer one.
    for (int i = m_scopes.size() - 1; i >= 0; --i)
        if (ASObject* owner = findPropertyOwner(m_scopes[i].get(), name))
            return owner;

    // No scope holds the name, so the package of its namespace is asked, for a class first and
    // then for a member. Null means that nothing was found; no exception is raised here.
    ASPackage* package = m_abc.getClassManager().findPackage(m_abc.getMultinameNamespace(multiname), false);
    if (!package)
        return nullptr;
    if (ASClass* found = package->findClass(name.key.getString(), true))
        return found;
    return package->hasMember(name.key.getString()) ? package : nullptr;
}

void Interpreter::getLex()
{
    const uint32_t multiname = readMultiname();
    push(getProperty(findProperty(multiname), nameOf(multiname), true));
}

/// The member takes the place of its owner on the stack.
void Interpreter::getProperty()
{
    const Name name = popName(readMultiname());
    // The pop reports the empty stack, and the push then ends the instruction on the normal path.
    if (m_stack.empty()) [[unlikely]]
        return push(getProperty(pop(), name, true));
    ASValue& owner = m_stack.back();
    // The result is complete before it is assigned, so the owner stays intact while the member is
    // read.
    owner = getProperty(owner, name, true);
}

void Interpreter::setProperty()
{
    const uint32_t multiname = readMultiname();
    const ASValue value = pop();
    // The stack holds owner, key and value from the bottom up. The value has to be gone before
    // this call, or popName would take it for the key.
    const Name name = popName(multiname);
    const ASValue owner = pop();
    ASObject* object = owner.toObject();
    // A write to a value without an object is ignored. After a fault, the name or value may be a
    // placeholder and must not reach the object.
    if (!object || !m_running)
        return;
    if (name.key.isString())
        object->setSlotValue(name.id, name.key.getString(), value);
    else if (name.key.isUndefined())
        object->writeMember(name.key.toString(), value);
    else
        object->setMemberByValue(name.key, value);
}

void Interpreter::deleteProperty()
{
    const Name name = popName(readMultiname());
    const ASValue owner = pop();
    ASObject* object = owner.toObject();
    // One boolean is pushed in each case, and it is false if there is no object.
    push(object &&
         (name.key.isString() ? object->deleteMember(name.key.getString()) : object->deleteMemberByValue(name.key)));
}

void Interpreter::getSuper()
{
    const String& name = m_abc.getMultinameText(readMultiname());
    const ASValue owner = pop();
    // A super method is called on the owner as the getter. Without one, a standard member is read
    // from the owner directly, and other names give undefined, so the stack gets one value on each
    // path.
    if (ASFunction* getter = m_method.getSuperMethod())
        push(callFunction(m_player, getter, owner, {}, name.c_str()));
    else if (owner.toObject() && getStandardMemberId(name) != StandardMember::None)
        push(owner.toObject()->readMember(name));
    else
        push({});
}

void Interpreter::setSuper()
{
    const String& name = m_abc.getMultinameText(readMultiname());
    const ASValue value = pop();
    const ASValue owner = pop();
    // The setter receives a span over the local value, which lives until the call returns. Without
    // a super method, a name that is not a standard member is dropped silently.
    if (ASFunction* setter = m_method.getSuperMethod())
        callFunction(m_player, setter, owner, {&value, 1}, name.c_str());
    else if (owner.toObject() && getStandardMemberId(name) != StandardMember::None)
        owner.toObject()->writeMember(name, value);
}

void Interpreter::getSlot()
{
    const auto index = static_cast<int>(readU30());
    const ASValue owner = pop();
    ASValue value;
    // Only an object that lacks the slot is a fault; a value without an object yields undefined.
    if (owner.toObject() && !owner.toObject()->getSlot(index, value))
        fault("no such slot");
    push(std::move(value));
}

void Interpreter::setSlot()
{
    const auto index = static_cast<int>(readU30());
    const ASValue value = pop();
    const ASValue owner = pop();
    if (owner.toObject() && !owner.toObject()->setSlot(index, value))
        fault("no such slot");
}

/// The index register holds a number before the first member, and then the name of the current one.
void Interpreter::hasNext()
{
    const ASObject* object = reg(readU30()).toObject();
    ASValue& cursor = reg(readU30());
    if (!object)
        return push(false);

    const StringHash<ASValue>& members = object->getMembers();
    const bool starts = cursor.isNumber() && !std::isnan(cursor.toNumber());
    // A name that has been removed since the last step is not found, and the loop then ends
    // instead of starting over. Passing kNotFound to nextIndex asks for the first member, which
    // only a numeric cursor may do.
    int index = starts ? members.kNotFound : members.findNoCase(cursor.getString());
    if (starts || index != members.kNotFound)
        index = members.nextIndex(index);
    // With members a and b stored in that order, a cursor of 0 becomes a, then b, and then the
    // empty string together with false. The cursor is text from the first step on, so it cannot
    // restart the loop.
    cursor = index != members.kNotFound ? *members.entry(index).key : String::emptyString();
    push(index != members.kNotFound);
}

void Interpreter::nextMember(bool wantsValue)
{
    const ASValue cursor = pop();
    const ASValue owner = pop();
    if (!owner.toObject())
        return push({});

    const StringHash<ASValue>& members = owner.toObject()->getMembers();
    // The cursor holds the name that hasNext stored, so the member is looked up again. If it has
    // been removed in the meantime, the value is undefined and the name is empty.
    const int index = members.findNoCase(cursor.getString());
    if (index == members.kNotFound)
        push(wantsValue ? ASValue() : String::emptyString());
    else
        push(wantsValue ? members.entry(index).value : *members.entry(index).key);
}

}  // namespace swfplayer
