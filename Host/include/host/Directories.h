#pragma once

#include <string>

namespace host
{

enum class Directory
{
    Data,       ///< read-only: `$SPEEDHALL_DATA`, or `data-root` beside the program's folder
    Home,       ///< `$SPEEDHALL_HOME`, or `speedhall2` in the user's data directory; holds all that follow
    Documents,  ///< saves
    Library,    ///< settings
    Caches,
    Temporary,
    Music,  ///< the user's own songs
};

/// An absolute path without a trailing slash. The writable directories are created when missing.
std::string GetDirectory(Directory directory);

/// Relocate the two roots, for tests. The user defaults and the keychain follow the home directory.
void SetDataDirectory(const std::string& path);
void SetHomeDirectory(const std::string& path);

}  // namespace host
