#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

/// How an archive compares names.
struct NameRule
{
    bool ignoreCase = true;
    bool ignorePaths = true;

    /// A name whose only separator is its first character keeps it.
    std::string Normalize(std::string_view name) const;
};

/// An archive's entries, each of which has a `name`, sorted for look-up.
template <class Entry>
class ArchiveIndex
{
public:
    explicit ArchiveIndex(NameRule rule) : m_rule(rule) {}

    void Assign(std::vector<Entry> entries)
    {
        for (Entry& entry : entries)
            entry.name = m_rule.Normalize(entry.name);
        std::ranges::stable_sort(entries, {}, &Entry::name);
        m_entries = std::move(entries);
    }

    /// The position of the entry, or -1.
    int Find(std::string_view name) const
    {
        const std::string key = m_rule.Normalize(name);
        const auto found = std::ranges::lower_bound(m_entries, key, {}, &Entry::name);
        return found != m_entries.end() && found->name == key ? static_cast<int>(found - m_entries.begin()) : -1;
    }

    const Entry& operator[](int position) const { return m_entries[position]; }

private:
    NameRule m_rule;
    std::vector<Entry> m_entries;
};
