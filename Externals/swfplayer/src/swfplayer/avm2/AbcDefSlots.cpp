/*
 * Decides where each trait of a class or instance lives and later stores the initial values there.
 * The layout functions map name ids to slots or method places; `initSlots` then relies on that
 * map, so layout has to come first. Each trait list is read through the unit that it belongs to,
 * because multiname indices mean something only there, while the resulting name ids hold across
 * units. The names met on the way are recorded in the target's unit, where `findNameId` looks them
 * up.
 */
#include "swfplayer/avm2/ASClass.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/as_3_function.h"

namespace swfplayer
{
namespace
{

ASValue emptyValueOf(const String& typeName)
{
    if (typeName == "Boolean")
        return false;
    if (typeName == "int" || typeName == "uint" || typeName == "Number")
        return 0;
    return nullptr;
}

}  // namespace

void AbcDef::layoutClassSlots(ClassInfo& info)
{
    // Explicit slots are taken first so that automatic ones come after them. If an explicit slot 3
    // raises the count to 4, the next automatic trait gets slot 4 and the count becomes 5.
    layoutTraits(info, info, LayoutPass::ExplicitSlots);
    layoutTraits(info, info, LayoutPass::AutomaticSlots);
}

void AbcDef::layoutInstanceSlots(InstanceInfo& info, const ASClass& classObject)
{
    const auto chain = classObject.getChain();
    // Runs through the chain from its end, so that inherited names get their places before those
    // the class adds. Classes without instance info contribute nothing.
    for (auto ancestor = chain.rbegin(); ancestor != chain.rend(); ++ancestor)
        if (const InstanceInfo* source = (*ancestor)->getInstanceInfo())
            source->abc->layoutTraits(*source, info, LayoutPass::AutomaticSlots);
}

/// The first trait of a name wins, so an override shares the place of the method that it overrides.
void AbcDef::layoutTraits(const TraitSet& source, TraitSet& target, LayoutPass pass)
{
    for (const Trait& trait : source.traitList)
    {
        const auto explicitSlot = static_cast<int>(trait.explicitSlot());
        if ((explicitSlot != 0) != (pass == LayoutPass::ExplicitSlots))
            continue;
        const NameId id = multinameIds[trait.name];
        // Methods of instances go into a table in the traits and take no slot in the object. Those
        // of a class object use ordinary slots.
        const bool isShared = trait.isCallable() && target.kind == TraitSet::Kind::Instance;
        // Also lets a getter and a setter of the same name end up in one place: the second of them
        // finds the id and adds nothing.
        if ((isShared ? target.methodIndex : target.slotIndex).get(id))
            continue;

        recordName(trait.name, *target.abc);
        if (isShared)
        {
            target.methodIndex.add(id, target.methodTable.size());
            target.methodTable.push_back({});
        }
        else
        {
            const int slot = target.slotIndex.add(id, explicitSlot != 0 ? explicitSlot : target.slotCount);
            target.slotCount = std::max(target.slotCount, slot + 1);
        }
    }
}

void AbcDef::recordName(uint32_t multiname, AbcDef& target) const
{
    // For a private name only its presence is kept, since a single entry for the text could not
    // hold the ids of several namespaces.
    if (isPrivate(multiname))
        target.m_privateNames.set(getMultinameText(multiname), true);
    else
        target.m_publicNames.set(getMultinameText(multiname), multinameIds[multiname]);
}

void AbcDef::initSlots(ASObject& object, const TraitSet& traits)
{
    // Only an object without slots is resized, so calls for further classes of the same object
    // keep the values stored before.
    if (const TraitSet* own = object.getTraits(); own && object.getSlots().empty())
    {
        object.getSlots().reserve(own->slotCount);
        object.getSlots().resize(own->slotCount);
    }

    for (const Trait& trait : traits.traitList)
    {
        if (trait.isCallable())
        {
            initCallable(object, trait);
            continue;
        }
        ASValue value;
        if (trait.isVariable())
            value = getInitialValue(trait);
        else if (trait.type == Trait::Type::Class)
            value = getClass(trait.name, false);
        if (trait.type == Trait::Type::Class && object.is(SWFType::ScriptScope))
            object.setSlot(static_cast<int>(trait.slotId), value);
        object.setSlotValue(multinameIds[trait.name], getMultinameText(trait.name), value);
    }
}

ASValue AbcDef::getInitialValue(const Trait& trait) const
{
    // A namespace constant has no value of its own here and gives null instead of the undefined of
    // `getDefaultValue`.
    if (trait.valueKind == ConstantKind::Namespace)
        return nullptr;
    ASValue value = getDefaultValue(trait.valueKind, trait.valueIndex);
    // Undefined stays if it was asked for or if the variable has no declared type, which is type
    // index 0. Otherwise the type decides: an `int` whose constant index is out of range starts as
    // 0, a `String` as null.
    if (!value.isUndefined() || trait.valueKind == ConstantKind::Undefined || trait.index == 0)
        return value;
    return emptyValueOf(getMultinameText(trait.index));
}

void AbcDef::initCallable(ASObject& object, const Trait& trait)
{
    const NameId id = multinameIds[trait.name];
    TraitSet* own = object.getTraits();
    // For an instance the place is in the method table of its traits, for other objects in their
    // own slots. A trait that was given no place is passed over.
    ASValue* place = own && own->kind == TraitSet::Kind::Instance ? own->findMethodValue(id) : object.findSlotValue(id);
    if (!place)
        return;
    as_3_function* method = getMethod(trait.index);
    // Getter and setter each fill their own half of the shared place, so their order does not
    // matter.
    if (trait.type == Trait::Type::Getter)
        place->setAccessorGetter(method);
    else if (trait.type == Trait::Type::Setter)
        place->setAccessorSetter(method);
    else
        place->setObject(method);
}

}  // namespace swfplayer
