#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace dravo
{

/// The CRC-32 values that `FileFlags::CheckCrc` holds files against. A dynamic entry follows what is written to its
/// file. Safe on any thread.
class FileCrcList
{
public:
    static FileCrcList& GetInstance();

    /// Adds the names of a list file that are not yet known. With `withCrc` each is followed by its decimal CRC, and
    /// is dynamic. False when the file cannot be opened.
    bool Load(std::string_view listPath, bool withCrc);
    void Clear();

    bool Contains(std::string_view path) const;
    /// True when the path is not listed, or the data match.
    bool Check(std::string_view path, const void* data, size_t size) const;
    /// Only changes a listed path.
    void Set(std::string_view path, uint32_t crc, bool dynamic);
    /// Continues a dynamic entry's CRC over more data, and saves.
    void Update(std::string_view path, const void* data, size_t size);

    void SetSavePath(std::string path);
    /// Rewrites the save file, if one is set, with the dynamic entries.
    void Save() const;

private:
    struct Entry
    {
        uint32_t crc = 0;
        bool dynamic = false;
    };

    mutable std::recursive_mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::string m_savePath;
};

}  // namespace dravo
