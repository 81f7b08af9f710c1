/*
 * Searches laid-out traits: names by a linear scan that compares slot texts, methods by hash
 * through an index into the method table.
 */
#include "swfplayer/avm2/TraitSet.h"

#include "swfplayer/avm2/AbcDef.h"

namespace swfplayer
{

NameId TraitSet::findNameId(const String& text) const
{
    for (const auto& slot : slotIndex)
        if (abc->getNameText(slot.key) == text)
            return slot.key;
    return kNoNameId;
}

ASValue* TraitSet::findMethodValue(NameId id)
{
    const int* index = methodIndex.get(id);
    return index ? &methodTable[*index] : nullptr;
}

}  // namespace swfplayer
