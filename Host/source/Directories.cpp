/*
 * Turns a Directory value into an absolute path under one of two roots, data and home. The roots
 * are found at the first request, from environment variables or fallbacks, and the setters can
 * replace them later. One mutex guards both. The data root is returned as it is, while a folder
 * under home is created when it is asked for.
 */
#include "host/Directories.h"

#include "host/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace host
{
namespace
{

namespace fs = std::filesystem;

fs::path FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Absolute(const fs::path& path)
{
    // Normalising folds dots but keeps a trailing slash, which is cut here because callers append
    // "/name": "/srv/a/../data/" becomes "/srv/data". A lone "/" stays.
    std::error_code error;
    std::string result = fs::absolute(path, error).lexically_normal();
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

fs::path FindData()
{
    // A variable that is set but empty counts as unset.
    if (fs::path path = FromEnvironment("SPEEDHALL_DATA"); !path.empty())
        return path;
    std::error_code error;
    // A program at /opt/game/bin/run gives /opt/game/bin/../data-root, which Absolute folds to
    // /opt/game/data-root.
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "../data-root";
}

fs::path FindHome()
{
    if (fs::path path = FromEnvironment("SPEEDHALL_HOME"); !path.empty())
        return path;
    const fs::path userData = FromEnvironment("XDG_DATA_HOME");
    return (userData.empty() ? FromEnvironment("HOME") / ".local/share" : userData) / "speedhall2";
}

struct Roots
{
    std::mutex mutex;
    std::string data = Absolute(FindData());
    std::string home = Absolute(FindHome());
};

Roots& GetRoots()
{
    static Roots* const roots = new Roots;  // threads may still ask while the process exits
    return *roots;
}

const char* PathInHome(Directory directory)
{
    switch (directory)
    {
    case Directory::Documents: return "/Documents";
    case Directory::Library: return "/Library";
    case Directory::Caches: return "/Library/Caches";
    case Directory::Temporary: return "/tmp";
    case Directory::Music: return "/Music";
    default: return "";
    }
}

}  // namespace

std::string GetDirectory(Directory directory)
{
    Roots& roots = GetRoots();
    const std::scoped_lock lock(roots.mutex);
    if (directory == Directory::Data)
        return roots.data;

    std::string path = roots.home + PathInHome(directory);
    std::error_code error;
    // A folder that already exists is no error. After a failure the path is still returned, so the
    // caller meets the problem when it opens a file there. The lock is held while logging, so the
    // logger must not ask for a directory.
    fs::create_directories(path, error);
    if (error)
        LogFormat(LogLevel::Error, "host", "cannot create %s: %s", path.c_str(), error.message().c_str());
    return path;
}

void SetDataDirectory(const std::string& path)
{
    const std::scoped_lock lock(GetRoots().mutex);
    GetRoots().data = Absolute(path);
}

void SetHomeDirectory(const std::string& path)
{
    const std::scoped_lock lock(GetRoots().mutex);
    GetRoots().home = Absolute(path);
}

}  // namespace host
