#pragma once

#include <algorithm>
#include <functional>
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
