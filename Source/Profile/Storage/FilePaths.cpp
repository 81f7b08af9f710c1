/*
 * Joins file names to the game's folders. Joining checks nothing, so names from a server need
 * IsPlainFileName first.
 */
#include "Profile/Storage/FilePaths.h"

#include "host/Directories.h"

std::string GetDocumentFilePath(std::string_view fileName)
{
    return host::GetDirectory(host::Directory::Documents).append("/").append(fileName);
}

std::string GetCachesFilePath(std::string_view fileName)
{
    return host::GetDirectory(host::Directory::Caches).append("/").append(fileName);
}

bool IsPlainFileName(std::string_view name)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the final \0 in the searched set; a plain C string would end before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\0"sv) == name.npos;
}
