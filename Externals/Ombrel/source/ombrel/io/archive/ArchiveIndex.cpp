#include "ombrel/io/archive/ArchiveIndex.h"

#include "ombrel/core/Text.h"

namespace ombrel::io
{
namespace
{

size_t getDirectoryLength(std::string_view path, std::string_view separators)
{
    const size_t last = path.find_last_of(separators);
    return last == std::string_view::npos || last == 0 ? 0 : last + 1;
}

}  // namespace

SArchiveEntry SArchiveNaming::split(std::string_view storedName) const
{
    std::string name(storedName);
    if (ignoreCase)
        core::makeLower(name);
    const size_t directoryLength = getDirectoryLength(name, "/");
    return {name, name.substr(ignorePaths ? directoryLength : 0), name.substr(0, directoryLength)};
}

std::string SArchiveNaming::makeKey(std::string_view requestedName) const
{
    std::string key(requestedName.substr(ignorePaths ? getDirectoryLength(requestedName, "/\\") : 0));
    if (ignoreCase)
        core::makeLower(key);
    return key;
}

}  // namespace ombrel::io
