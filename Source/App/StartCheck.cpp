/*
 * Runs the start-up checks in order, game data first and then the save lock, and stops at the
 * first failure. A run without data therefore never tries to take the lock.
 */
#include "App/StartCheck.h"

#include "Profile/Storage/SaveLock.h"
#include "host/Directories.h"

#include <cstdio>
#include <filesystem>

bool CheckGameCanStart()
{
    const std::string dataRoot = host::GetDirectory(host::Directory::Data);
    if (const std::string missing = FindMissingGameData(dataRoot); !missing.empty())
    {
        // The overload with an error code does not throw; a failed query counts as no data, and
        // the message then names no missing piece.
        std::error_code ignored;
        const bool hasSome = std::filesystem::exists(dataRoot + "/data", ignored);
        const std::string detail = hasSome ? " (" + missing + " is missing)" : "";
        std::fprintf(stderr, "speedhall: %s holds no game data%s; ./run builds it\n", dataRoot.c_str(), detail.c_str());
        return false;
    }
    if (const std::optional<std::string> problem = HoldSaveLock())
    {
        std::fprintf(stderr, "speedhall: %s; close that game first\n", problem->c_str());
        return false;
    }
    return true;
}
