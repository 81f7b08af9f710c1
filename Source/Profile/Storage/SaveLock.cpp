#include "Profile/Storage/SaveLock.h"

#include "Profile/Storage/FilePaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace
{

constexpr const char* kLockFileName = "game.lock";

/// A record lock belongs to the process, so each lock file is opened once and its descriptor kept open: closing any
/// descriptor of the file would drop the lock.
struct HeldLocks
{
    std::mutex mutex;
    std::set<std::string> paths;
};

HeldLocks& GetHeldLocks()
{
    static HeldLocks* const locks = new HeldLocks;  // held until the process ends
    return *locks;
}

std::string Describe(const std::string& path, const char* what)
{
    return path + ": " + what;
}

}  // namespace

std::optional<std::string> HoldSaveLock()
{
    const std::string path = GetDocumentFilePath(kLockFileName);
    HeldLocks& held = GetHeldLocks();
    const std::scoped_lock guard(held.mutex);
    if (held.paths.contains(path))
        return std::nullopt;

    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        return Describe(path, std::strerror(errno));

    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(file, F_SETLK, &lock) != 0)
    {
        const int error = errno;
        struct flock holder = {};
        holder.l_type = F_WRLCK;
        holder.l_whence = SEEK_SET;
        const bool known = fcntl(file, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
        close(file);
        if (error != EACCES && error != EAGAIN)
            return Describe(path, std::strerror(error));
        const std::string who = known ? "another game (process " + std::to_string(holder.l_pid) + ")" : "another game";
        return "the saves in " + std::filesystem::path(path).parent_path().string() + " are in use by " + who;
    }

    // The number is a hint for a person who looks; the lock is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    const bool noted = ftruncate(file, 0) == 0 && write(file, pid.data(), pid.size()) == ssize_t(pid.size());
    static_cast<void>(noted);
    held.paths.insert(path);
    return std::nullopt;
}
