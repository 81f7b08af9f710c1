#pragma once

#include "dravo/file/FileFlags.h"

#include <cstdint>
#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>

namespace dravo
{

/// Lists a directory, in the system's order and without "." and "..".
class DirIterator
{
public:
    static constexpr unsigned kListDirectories = 128;
    static constexpr unsigned kListFiles = 256;

    enum class Error
    {
        None = 0,
        CannotOpen = 2,
    };

    struct Entry
    {
        std::string name;
        std::string path;              ///< the directory as given to `First`, joined with the name
        int64_t modificationTime = 0;  ///< seconds since 1970
        int64_t accessTime = 0;
        uint32_t size = 0;  ///< bytes
        bool isDirectory = false;
    };

    /// `flags` combines the two listing bits and a `Location`. Both answer false when there is no further entry.
    bool First(std::string_view directory, unsigned flags);
    bool Next();

    const Entry& GetEntry() const { return m_entry; }
    Error GetError() const { return m_error; }

private:
    struct Closer
    {
        void operator()(DIR* directory) const { closedir(directory); }
    };

    Entry m_entry;
    Error m_error = Error::None;
    std::string m_directory;
    unsigned m_flags = 0;
    std::unique_ptr<DIR, Closer> m_handle;
};

}  // namespace dravo
