#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{

/// The names of one entry of an archive.
struct SArchiveEntry
{
    std::string name;        ///< as stored; lower case in an archive that ignores case
    std::string lookupName;  ///< `name`, without its directory in an archive that ignores paths
    std::string directory;   ///< with its closing slash; empty when there is none
};

/// How an archive compares names. A separator in the first position never counts as one.
struct SArchiveNaming
{
    bool ignoreCase = false;
    bool ignorePaths = false;

    SArchiveEntry split(std::string_view storedName) const;
    std::string makeKey(std::string_view requestedName) const;
};

/// Of entries with equal look-up names, the one stored first stays first and is the one found.
template <class Entry>
void sortEntries(std::vector<Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lookupName < b.lookupName; });
}

/// The index of the key among sorted entries, or -1.
template <class Entry>
int findEntry(const std::vector<Entry>& entries, std::string_view key)
{
    const auto found = std::partition_point(entries.begin(), entries.end(),
                                            [key](const Entry& entry) { return entry.lookupName < key; });
    return found != entries.end() && found->lookupName == key ? static_cast<int>(found - entries.begin()) : -1;
}

}  // namespace ombrel::io
