#pragma once

#include "swfplayer/display/Character.h"

namespace swfplayer
{

/// The children of a container in drawing order. That is the order of their depths, until ActionScript 3 reorders
/// them. Adding and removing run event handlers, which may change the list again.
class DisplayList
{
public:
    explicit DisplayList(Character& owner) : m_owner(owner) {}

    int size() const { return m_entries.size(); }
    /// Null outside the list.
    Character* at(int index) const { return m_entries.contains(index) ? m_entries[index].get() : nullptr; }
    std::span<const Ptr<Character>> getEntries() const { return {m_entries.begin(), m_entries.end()}; }

    /// -1 when it is not listed.
    int indexOf(const Character* character) const;
    Character* findByDepth(int depth) const { return at(indexOfDepth(depth)); }
    /// The first of that name, ignoring letter case.
    Character* findByName(const String& name);
    Character* findByNameExact(const String& name) const;
    /// Above every depth in use, and at least `kFirstScriptDepth`.
    int getNextHighestDepth() const;

    /// Makes the owner the character's parent. With `replace` it first removes what stands at that depth.
    void addDisplayObject(Character& character, const Placement& placement, bool replace = true);
    void moveDisplayObject(const Placement& placement);
    /// The character keeps its predecessor's transforms and effect where the placement has none.
    void replaceDisplayObject(Character& character, const Placement& placement);

    /// An index outside the list is ignored.
    void removeAt(int index);
    void removeCharacter(const Character* character) { removeAt(indexOf(character)); }
    /// `Character::kNoId` matches every character.
    void removeDisplayObject(int depth, int id);
    void removeAll();
    void removeTimelineObjects() { removeTimelineObjectsExcept({}); }
    /// Removes what the timeline placed, except at these depths.
    void removeTimelineObjectsExcept(std::span<const int> depths);

    /// None of these four raises events, and only the first changes a depth.
    void changeDepth(Character& character, int depth);
    void swap(const Character* a, const Character* b);
    void moveTo(const Character* character, int index);
    /// Largest first, by `TransformBlock::sortDepth`, which every child must have.
    void sortByDistance();

    /// Gives the children with pending actions their frame step; true when any wants another.
    bool runActions(float seconds);
    /// Runs the one-time initialisation of the children, from the bottom up.
    void notifyAll();
    void display();
    void dump(const String& indentation) const;

    /// A child's name has changed.
    void forgetNames() { m_hasNameTable = false; }

private:
    template <class Filter, class Visitor>
    void forEachHeld(Filter isWanted, Visitor visit);
    int findInsertionIndex(int depth) const;
    int indexOfDepth(int depth, int id = Character::kNoId) const;
    void setOwnersSlot(const String& name, const ASValue& value);
    void onChanged();
    void onReordered();

    Character& m_owner;
    Array<Ptr<Character>> m_entries;
    StringHash<Character*, String> m_nameTable;  ///< built by the first look-up after a change
    bool m_hasNameTable = false;
    bool m_isSorted = true;  ///< by depth
};

}  // namespace swfplayer
