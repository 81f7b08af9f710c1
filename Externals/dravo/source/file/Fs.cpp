/*
 * Turns a path plus location flags into a full path and offers basic file operations on the
 * result. Init must run first, as it fetches the root directories from the host and makes the
 * resources directory the working directory. ResolvePath picks a root through the flags and joins
 * it with relative paths. NormalizePath and the two JoinPath forms work on text alone and do not
 * look at the disk.
 */
#include "dravo/file/Fs.h"

#include "dravo/core/Globals.h"
#include "dravo/file/FileStream.h"
#include "host/Directories.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dravo
{
namespace
{

// Splits at '/' and removes "." and "..": "a/./b/../c" leaves a and c. The results are views into
// the given path, which must outlive them.
std::vector<std::string_view> FoldComponents(std::string_view path, bool absolute)
{
    std::vector<std::string_view> kept;
    while (!path.empty())
    {
        const std::string_view component = path.substr(0, path.find('/'));
        // The last component has no slash after it, so the step is limited to what is left.
        path.remove_prefix(std::min(component.size() + 1, path.size()));

        if (component.empty() || component == ".")
            continue;
        // A ".." removes the component before it. Without one it is kept in a relative path, as in
        // "../a", and dropped in an absolute one, since the root has no parent.
        if (component == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else if (component != ".." || !absolute)
            kept.push_back(component);
    }
    return kept;
}

}  // namespace

Fs& Fs::GetInstance()
{
    return GetGlobals()->GetFs();
}

void Fs::Init()
{
    m_resources = host::GetDirectory(host::Directory::Data);
    m_documents = host::GetDirectory(host::Directory::Documents);
    m_temporary = host::GetDirectory(host::Directory::Temporary);
    m_library = host::GetDirectory(host::Directory::Library);
    m_home = host::GetDirectory(host::Directory::Home);
    ChangeDir(m_resources);
}

std::string Fs::GetLocationRoot(unsigned flags) const
{
    switch (flags & Location::Mask)
    {
    case Location::Documents: return m_documents;
    case Location::Temporary: return m_temporary;
    case Location::Home: return m_home;
    case Location::Library: return m_library;
    case Location::WorkingDirectory: return GetCwd();
    // Any other location, including none at all, means resources.
    default: return m_resources;
    }
}

std::string Fs::ResolvePath(std::string_view path, unsigned flags) const
{
    const std::string root = GetLocationRoot(flags);
    const bool hasDriveLetter = path.size() > 1 && path[1] == ':';
    // Full paths pass unchanged, whatever location the flags name. So does each path if the root
    // is empty, as every string starts with an empty one.
    if (hasDriveLetter || path.starts_with(root) || path.starts_with('/'))
        return std::string(path);
    return JoinPath({root, path});
}

std::string Fs::ResolvePathGlobal(std::string_view path, unsigned flags)
{
    return GetInstance().ResolvePath(path, flags);
}

bool Fs::Exists(std::string_view path, unsigned flags) const
{
    return access(ResolvePath(path, flags).c_str(), F_OK) == 0;
}

bool Fs::Copy(std::string_view source, unsigned sourceFlags, std::string_view target, unsigned targetFlags)
{
    FileStream from(source, sourceFlags | FileFlags::Read);
    FileStream to;
    // The source is opened first, so a missing source leaves an existing target untouched.
    if (!from.IsOpen() || !to.Open(target, targetFlags | FileFlags::Overwrite))
        return false;

    char block[1024];
    int count = 0;
    while ((count = from.Read(block, sizeof block)) > 0)
    {
        // A failed write ends the copy and leaves the part written so far in the target.
        if (to.Write(block, count) != count)
            return false;
    }
    // The loop also ends on -1, a read error, which must not count as success.
    return count == 0;
}

bool Fs::MakeDir(const std::string& path)
{
    // Creates the last level only, and also returns false if the path exists already.
    return mkdir(path.c_str(), 0775) == 0;
}

bool Fs::ChangeDir(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

std::string Fs::GetCwd()
{
    std::error_code error;
    // On failure this gives an empty string instead of throwing.
    return std::filesystem::current_path(error);
}

std::string Fs::NormalizePath(std::string_view path)
{
    if (path.empty())
        return ".";

    // POSIX gives exactly two leading slashes a meaning of their own.
    const size_t slashes = std::min(path.find_first_not_of('/'), path.size());
    // "//a" keeps both slashes, while "///a" becomes "/a".
    std::string result(slashes > 2 ? 1 : slashes, '/');
    const size_t prefix = result.size();
    for (const std::string_view component : FoldComponents(path, slashes != 0))
        result.append(result.size() > prefix ? "/" : "").append(component);
    return result;
}

std::string Fs::JoinPath(std::string_view a, std::string_view b)
{
    // Only the end of a is examined, so "x" and "/y" give "x//y"; the list form below gives "x/y".
    const bool separated = a.empty() || a.back() == '/' || a.back() == '\\';
    return std::string(a).append(separated ? "" : "/").append(b);
}

std::string Fs::JoinPath(std::initializer_list<std::string_view> parts)
{
    std::string result;
    for (std::string_view part : parts)
    {
        if (result.ends_with('/') && part.starts_with('/'))
            part.remove_prefix(1);
        else if (!result.empty() && !result.ends_with('/') && !part.empty() && !part.starts_with('/'))
            result += '/';
        result += part;
    }
    // A lone "/" stays, but {"/data/", "/x/"} becomes "/data/x".
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

}  // namespace dravo
