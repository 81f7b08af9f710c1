/*
 * Keeps the children of one container in drawing order, bottom first, and runs the events that
 * come with adding and removing them. The order normally follows depth, which allows binary
 * searches; reordering by hand or by distance can break it, and m_isSorted tells the searches to
 * scan instead. Adding, removing and running children can call scripts that change the same list,
 * so children are held by reference and positions are looked up again afterwards. Changes to the
 * list end in onChanged(), which drops the name table and invalidates the owner.
 */
#include "swfplayer/display/DisplayList.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/EventId.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/display/DisplayObjectContainer.h"
#include "swfplayer/display/TransformBlock.h"

#include <cstdio>

namespace swfplayer
{

/// Visits the wanted children from the bottom up. They are held meanwhile, so a visit may change the list.
template <class Filter, class Visitor>
void DisplayList::forEachHeld(Filter isWanted, Visitor visit)
{
    // The stack belongs to the player and is shared by nested visits. Each one removes only what
    // lies above its own base.
    Array<Ptr<ASObject>>& held = m_owner.getPlayer()->getKeepAliveStack();
    const int base = held.size();
    for (int i = size() - 1; i >= 0; --i)
        held.push_back(m_entries[i]);
    while (held.size() > base)
    {
        auto& child = static_cast<Character&>(*held.back());
        // An earlier visit may have removed this child or given it another parent, so both tests
        // wait until its turn. Children added meanwhile are not visited.
        if (child.getParent() == &m_owner && isWanted(child))
            visit(child);
        held.pop_back();
    }
}

int DisplayList::indexOf(const Character* character) const
{
    const auto found = std::find(m_entries.begin(), m_entries.end(), character);
    return found != m_entries.end() ? static_cast<int>(found - m_entries.begin()) : -1;
}

// Finds the first entry that is not below the depth. With depths 1, 3 and 5, depth 4 gives index 2
// and depth 9 gives 3, the end. A new entry goes beneath one of equal depth.
int DisplayList::findInsertionIndex(int depth) const
{
    const auto isBelow = [depth](const Ptr<Character>& entry) { return entry->getDepth() < depth; };
    const auto place =
        m_isSorted ? std::ranges::partition_point(m_entries, isBelow) : std::ranges::find_if_not(m_entries, isBelow);
    return static_cast<int>(place - m_entries.begin());
}

int DisplayList::indexOfDepth(int depth, int id) const
{
    for (int i = findInsertionIndex(depth); i < size(); ++i)
    {
        const Character& entry = *m_entries[i];
        if (entry.getDepth() == depth && (id == Character::kNoId || entry.getId() == id))
            return i;
        // Only a sorted list allows stopping early; in an unsorted one the depth may still follow.
        if (m_isSorted && entry.getDepth() > depth)
            break;
    }
    return -1;
}

// The table is built at the first search after a change. Among names that differ only in case, the
// lowest entry wins. It holds plain pointers, so it must be forgotten whenever an entry leaves.
Character* DisplayList::findByName(const String& name)
{
    if (!std::exchange(m_hasNameTable, true))
    {
        m_nameTable.clear();
        for (const Ptr<Character>& entry : m_entries)
            if (!entry->getName().empty() && !m_nameTable.getNoCase(entry->getName()))
                m_nameTable.add(entry->getName(), entry.get());
    }
    Character* const* found = m_nameTable.getNoCase(name);
    return found ? *found : nullptr;
}

// Cannot use the name table, which ignores case and would hide "box" behind "Box".
Character* DisplayList::findByNameExact(const String& name) const
{
    for (const Ptr<Character>& entry : m_entries)
        if (entry->getName() == name)
            return entry.get();
    return nullptr;
}

int DisplayList::getNextHighestDepth() const
{
    int highest = kFirstScriptDepth - 1;
    // In a sorted list the last entry is the highest, so only that one is read. An empty list
    // yields kFirstScriptDepth.
    for (int i = m_isSorted ? std::max(size() - 1, 0) : 0; i < size(); ++i)
        highest = std::max(highest, m_entries[i]->getDepth());
    // The limit comes before the addition, so a child at INT_MAX does not make it overflow.
    return std::min(highest, INT_MAX - 1) + 1;
}

void DisplayList::onChanged()
{
    forgetNames();
    m_owner.invalidate();
}

/// An ActionScript 3 class declares a field for each of its named children.
void DisplayList::setOwnersSlot(const String& name, const ASValue& value)
{
    if (ASValue* slot = name.empty() ? nullptr : m_owner.findSlotValue(m_owner.findSlot(name));
        slot && !slot->isAccessor())
        *slot = value;
}

void DisplayList::addDisplayObject(Character& character, const Placement& placement, bool replace)
{
    static const String kAdded = "added";
    const Ptr<Character> held = &character;
    // The index is -1 if the depth is free, and removeAt() then does nothing.
    if (replace)
        removeAt(indexOfDepth(placement.depth));

    // The parent is set before the placement, so that the placement's invalidation reaches the new
    // container.
    character.setParent(&m_owner);
    character.setPlacement(placement);
    m_entries.insert(findInsertionIndex(placement.depth), held);
    onChanged();

    if (!m_owner.getPlayer()->isAs3())
        return character.executeFrameTags(0, false);
    // The field is filled before the event, so a handler can already use it.
    setOwnersSlot(character.getName(), &character);
    character.raiseEvent(kAdded, true);
    // A handler may have removed the character or moved it elsewhere.
    if (character.getParent() == &m_owner)
        character.onStageChange(m_owner.isOnStage());
}

void DisplayList::moveDisplayObject(const Placement& placement)
{
    Character* character = findByDepth(placement.depth);
    if (m_entries.empty())
        logError("error: moveDisplayObject() -- no objects on display list\n");
    else if (!character)
        logError("error: moveDisplayObject() -- no object at depth %d\n", placement.depth);
    else if (character->followsTimeline())
        character->move(placement);
}

void DisplayList::replaceDisplayObject(Character& character, const Placement& placement)
{
    // Looked up and held before the addition, which may remove it. Its values are inherited
    // afterwards, because the addition sets missing parts to their defaults.
    const Ptr<Character> predecessor = findByDepth(placement.depth);
    addDisplayObject(character, placement);
    if (predecessor)
        character.inheritPlacement(*predecessor, placement);
}

// Handlers run while the character is still in the list. If one removes it again, the nested call
// finds the flag set, skips the events, clears the flag and finishes. The outer call then sees the
// cleared flag and returns.
void DisplayList::removeAt(int index)
{
    static const String kRemoved = "removed";
    const Ptr<Character> character = at(index);
    if (!character)
        return;

    // A handler that removes the character again only finishes the removal.
    if (!std::exchange(character->m_isBeingRemoved, true))
    {
        if (m_owner.getPlayer()->isAs3())
        {
            character->raiseEvent(kRemoved, true);
            if (character->m_isBeingRemoved)
                character->onStageChange(false);
        }
        else if (DisplayObjectContainer* container = character->asContainer())
        {
            container->getDisplayList().removeAll();
        }
        character->onEvent({EventId::KillFocus});
        character->onEvent({EventId::Unload});
    }
    if (!std::exchange(character->m_isBeingRemoved, false))
        return;

    character->onStageChange(false);
    // Handlers may have shifted the entries, so the old index counts only if the character is
    // still there.
    if (at(index) != character)
        index = indexOf(character.get());
    if (index < 0)
        return;
    m_entries.erase(index);
    // The depth is reset after the erasure, since a depth of 0 inside the list could break its
    // order.
    character->setDepth(0);
    character->setParent(nullptr);
    setOwnersSlot(character->getName(), {});
    onChanged();
}

void DisplayList::removeDisplayObject(int depth, int id)
{
    if (const int index = indexOfDepth(depth, id); index >= 0)
        removeAt(index);
    else
        logError("removeDisplayObject: no character at depth %d with id %d\n", depth, id);
}

void DisplayList::removeAll()
{
    // Removes the children one by one instead of clearing the array, so that each gets its events.
    forEachHeld([](const Character&) { return true; }, [this](const Character& child) { removeCharacter(&child); });
}

// Children that the timeline did not place stay. With depths 1 and 4 given, timeline children at
// 1, 2 and 4 lose only the one at 2.
void DisplayList::removeTimelineObjectsExcept(std::span<const int> depths)
{
    const auto isDoomed = [depths](const Character& child) {
        return child.isPlacedByTimeline() && std::ranges::find(depths, child.getDepth()) == depths.end();
    };
    forEachHeld(isDoomed, [this](const Character& child) { removeCharacter(&child); });
}

void DisplayList::changeDepth(Character& character, int depth)
{
    const int index = indexOf(&character);
    if (index < 0)
        return;
    const Ptr<Character> held = &character;
    // The character is taken out first, so that the search for its new place does not meet its own
    // entry.
    m_entries.erase(index);
    character.setDepth(depth);
    m_entries.insert(findInsertionIndex(depth), held);
    onChanged();
}

void DisplayList::swap(const Character* a, const Character* b)
{
    const int first = indexOf(a);
    const int second = indexOf(b);
    if (first < 0 || second < 0)
        return;
    // Only the positions change and the depths stay, so depths 1 and 2 become 2 and 1 and the list
    // counts as unsorted.
    m_entries[first].swap(m_entries[second]);
    onReordered();
}

// The index counts in the list without the character: moving A to 2 in A, B, C gives B, C, A.
void DisplayList::moveTo(const Character* character, int index)
{
    const int from = indexOf(character);
    if (from < 0 || !m_entries.contains(index))
        return;
    const Ptr<Character> held = m_entries[from];
    m_entries.erase(from);
    m_entries.insert(index, held);
    onReordered();
}

// Puts the farthest first, so nearer children are drawn over it; equal distances keep their order.
// Every entry must already have a transform block.
void DisplayList::sortByDistance()
{
    const auto distance = [](const Ptr<Character>& entry) { return entry->findTransformBlock()->sortDepth; };
    // An order that still holds is left alone, which spares the owner an invalidation.
    if (std::ranges::is_sorted(m_entries, std::greater(), distance))
        return;
    std::ranges::stable_sort(m_entries, std::greater(), distance);
    onReordered();
}

void DisplayList::onReordered()
{
    m_isSorted = std::ranges::is_sorted(m_entries, {}, [](const Ptr<Character>& entry) { return entry->getDepth(); });
    onChanged();
}

bool DisplayList::runActions(float seconds)
{
    bool wantsAnother = false;
    forEachHeld([](const Character& child) { return child.hasPendingActions(); },
                [&](Character& child) {
                    child.doActions(seconds);
                    // Asked after the child has run, so the result tells whether a further round
                    // is needed.
                    wantsAnother |= child.hasPendingActions();
                });
    return wantsAnother;
}

void DisplayList::notifyAll()
{
    forEachHeld([](const Character&) { return true; }, [](Character& child) { child.init(); });
}

void DisplayList::dump(const String& indentation) const
{
    std::printf("%s  *** displaylist ***\n", indentation.c_str());
    for (const Ptr<Character>& entry : m_entries)
        std::printf("%s  %s\n", indentation.c_str(), entry->getName().empty() ? "<noname>" : entry->getName().c_str());
}

}  // namespace swfplayer
