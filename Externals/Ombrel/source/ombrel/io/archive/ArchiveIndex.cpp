/*
 * Defines how names are compared in an archive. Stored names (`split`) and requested names
 * (`makeKey`) go through the same steps, and must, or the search in `findEntry` would miss entries
 * that exist. When several entries share a key, `choosePath` decides by the folders in the
 * request.
 */
#include "ombrel/io/archive/ArchiveIndex.h"

#include "ombrel/Log.h"
#include "ombrel/core/Text.h"

namespace ombrel::io
{
namespace
{

// The length includes the separator: "ui/icon.png" gives 3, while "/icon.png" gives 0.
size_t getDirectoryLength(std::string_view path, std::string_view separators)
{
    const size_t last = path.find_last_of(separators);
    return last == std::string_view::npos || last == 0 ? 0 : last + 1;
}

}  // namespace

SArchiveEntry SArchiveNaming::split(std::string_view storedName) const
{
    // Some programs store folders with backslashes, which the format does not allow; they mean slashes.
    std::string name(storedName);
    std::ranges::replace(name, '\\', '/');
    if (ignoreCase)
        core::makeLower(name);
    const size_t directoryLength = getDirectoryLength(name, "/");
    return {name, name.substr(ignorePaths ? directoryLength : 0), name.substr(0, directoryLength)};
}

std::string SArchiveNaming::makeKey(std::string_view requestedName) const
{
    std::string key(requestedName.substr(ignorePaths ? getDirectoryLength(requestedName, "/\\") : 0));
    std::ranges::replace(key, '\\', '/');
    if (ignoreCase)
        core::makeLower(key);
    return key;
}

}  // namespace ombrel::io

namespace ombrel::io
{

// Needs at least two candidates, since the log message names the first two.
size_t SArchiveNaming::choosePath(const std::vector<const SArchiveEntry*>& candidates, std::string_view requestedName,
                                  std::string_view archiveName) const
{
    std::string path(requestedName);
    std::ranges::replace(path, '\\', '/');
    if (ignoreCase)
        core::makeLower(path);
    std::vector<size_t> matches;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const std::string_view stored = candidates[i]->name;
        // Whole folder names must match: "ui/icon.png" fits "data/ui/icon.png" but not
        // "data/gui/icon.png", where a 'g' precedes the match. Names of equal length are settled
        // by the first test, so the index stays in range.
        if (stored == path || (stored.ends_with(path) && stored[stored.size() - path.size() - 1] == '/'))
            matches.push_back(i);
    }
    if (matches.size() == 1)
        return matches.front();
    const std::string hint = std::string(requestedName) + " in " + std::string(archiveName) + " could be " +
                             candidates[0]->name + " or " + candidates[1]->name + "; the first is used";
    logWithHint("Ambiguous name in archive", hint.c_str(), ELL_WARNING);
    return 0;
}

}  // namespace ombrel::io
