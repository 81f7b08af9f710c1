#pragma once

#include "io/ArchiveInterface.h"

#include <map>
#include <string>
#include <vector>

namespace tny
{

/// The stored files of a zip, found through a "ZET_" index at its end or else by walking its local headers.
class ZipArchive final : public ArchiveInterface
{
public:
    ZipArchive(FileInterface& file, bool caseInsensitive, bool ignorePaths);

    std::optional<ArchiveRange> Find(const std::string& path) const override;
    int GetFileCount() const override { return static_cast<int>(m_entries.size()); }
    bool IsHashed() const override { return false; }

private:
    struct Entry
    {
        ArchiveRange range;
        bool compressed = false;
        uint32_t headerOffset = 0;  ///< where its local header starts, before its name and extra bytes
    };

    /// An entry as its local header and the directory describe it, before it is checked.
    struct Scanned
    {
        std::string name;
        Entry entry;
        uint32_t crc = 0;
    };

    bool ReadIndex(FileInterface& file, uint32_t length);
    void ScanLocalHeaders(FileInterface& file);
    /// Keeps the stored entries whose bytes match their CRC.
    void AddChecked(FileInterface& file, const std::vector<Scanned>& entries);
    void Add(std::string_view name, const Entry& entry);
    /// Drops entries whose bytes run into the next entry's, which they would hand out as their own.
    void DropOverlaps();
    std::string Key(std::string_view path) const;

    bool m_caseInsensitive;
    bool m_ignorePaths;
    int m_fileSize;
    std::map<std::string, Entry> m_entries;
};

}  // namespace tny
