/*
 * Walks one directory through opendir and readdir, keeping the current entry in m_entry. First
 * opens the directory and moves straight to the first match; Next then moves on until it returns
 * false.
 */
#include "dravo/file/DirIterator.h"

#include "dravo/file/Fs.h"

#include <sys/stat.h>

namespace dravo
{

bool DirIterator::First(std::string_view directory, unsigned flags)
{
    m_directory = directory;
    m_flags = flags;
    m_handle.reset(opendir(Fs::ResolvePathGlobal(m_directory, flags).c_str()));
    // Next leaves m_error alone, so false with Error::None means that nothing matched, not that
    // opening failed.
    m_error = m_handle ? Error::None : Error::CannotOpen;
    return Next();
}

bool DirIterator::Next()
{
    while (const dirent* entry = m_handle ? readdir(m_handle.get()) : nullptr)
    {
        const std::string name = entry->d_name;
        struct stat status = {};
        // With flags 0 fstatat follows symbolic links: a link to a directory counts as a
        // directory, and a broken link is skipped.
        if (name == "." || name == ".." || fstatat(dirfd(m_handle.get()), entry->d_name, &status, 0) != 0)
            continue;

        const bool isDirectory = S_ISDIR(status.st_mode);
        // Whatever is not a directory counts as a file here.
        if (m_flags & (isDirectory ? kListDirectories : kListFiles))
        {
            m_entry = {name,
                       Fs::JoinPath(m_directory, name),
                       status.st_mtime,
                       status.st_atime,
                       static_cast<uint32_t>(status.st_size),
                       isDirectory};
            return true;
        }
    }
    return false;
}

}  // namespace dravo
