/*
 * Reduces a name to the key that entries are sorted and sought by: under both rules
 * "Maps\City/A.TXT" becomes "a.txt".
 */
#include "Data/Archives/ArchiveIndex.h"

#include "ombrel/core/Text.h"

std::string NameRule::Normalize(std::string_view name) const
{
    const size_t separator = name.find_last_of("/\\");
    if (ignorePaths && separator != name.npos && separator != 0)
        name.remove_prefix(separator + 1);
    std::string normalized(name);
    if (ignoreCase)
        ombrel::core::makeLower(normalized);
    return normalized;
}
