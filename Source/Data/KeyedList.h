#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

/// The first element whose `member` equals `key`, or null.
template <class List, class Member, class Key>
auto* FindBy(List& list, Member member, const Key& key)
{
    const auto found = std::ranges::find(list, key, member);
    return found == list.end() ? nullptr : &*found;
}

/// The position of the first element whose `member` equals `key`, or -1.
template <class List, class Member, class Key>
int IndexBy(const List& list, Member member, const Key& key)
{
    const auto* found = FindBy(list, member, key);
    return found ? static_cast<int>(found - list.data()) : -1;
}

/// The value under `key`, or null.
template <class Value>
const Value* FindIn(const std::map<int, Value>& map, int key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

/// Null for an index outside the list.
template <class Record>
const Record* ElementAt(const std::vector<Record>& list, int index)
{
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

/// The first element for an index outside the list; null when the list is empty.
template <class Record>
const Record* ElementOrFirst(const std::vector<Record>& list, int index)
{
    const Record* element = ElementAt(list, index);
    return element ? element : ElementAt(list, 0);
}

/// The record, or for null a shared one whose numbers are 0 and whose texts and lists are empty.
template <class Record>
const Record& OrEmpty(const Record* record)
{
    static const Record empty{};
    return record ? *record : empty;
}

/// Appends a record, dropping an earlier one with the same key: in the game data the last word
/// counts.
template <class Record, class Member>
void AppendReplacing(std::vector<Record>& list, Record record, Member key)
{
    std::erase_if(list, [&](const Record& other) { return std::invoke(key, other) == std::invoke(key, record); });
    list.push_back(std::move(record));
}
