#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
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

    /// Of entries that share the requested base name, the one whose stored name ends with the requested path, or the
    /// first when none does; a request that cannot tell them apart is logged with `archiveName`.
    size_t choosePath(const std::vector<const SArchiveEntry*>& candidates, std::string_view requestedName,
                      std::string_view archiveName) const;
};

/// Of entries with equal look-up names, the one stored first stays first and is the one found.
template <class Entry>
void sortEntries(std::vector<Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lookupName < b.lookupName; });
}

/// The index of the requested name among sorted entries, or -1. Where paths are ignored, entries of one base name in
/// several folders are told apart by the path that the request gives (`SArchiveNaming::choosePath`).
template <class Entry>
int findEntry(const std::vector<Entry>& entries, const SArchiveNaming& naming, std::string_view requestedName,
              std::string_view archiveName)
{
    const std::string key = naming.makeKey(requestedName);
    const auto first = std::partition_point(entries.begin(), entries.end(),
                                            [&](const Entry& entry) { return entry.lookupName < key; });
    const auto last =
        std::partition_point(first, entries.end(), [&](const Entry& entry) { return entry.lookupName == key; });
    if (first == last)
        return -1;
    size_t chosen = 0;
    if constexpr (std::is_base_of_v<SArchiveEntry, Entry>)  // only these keep the stored path
    {
        if (last - first > 1)
        {
            std::vector<const SArchiveEntry*> candidates;
            for (auto entry = first; entry != last; ++entry)
                candidates.push_back(&*entry);
            chosen = naming.choosePath(candidates, requestedName, archiveName);
        }
    }
    return static_cast<int>(first - entries.begin() + static_cast<std::ptrdiff_t>(chosen));
}

}  // namespace ombrel::io
