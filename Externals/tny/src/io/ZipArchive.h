#pragma once

#include "io/ArchiveInterface.h"

#include <map>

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
    };

    bool ReadIndex(FileInterface& file, uint32_t length);
    void ScanLocalHeaders(FileInterface& file);
    void Add(std::string_view name, const Entry& entry);
    std::string Key(std::string_view path) const;

    bool m_caseInsensitive;
    bool m_ignorePaths;
    int m_fileSize;
    std::map<std::string, Entry> m_entries;
};

}  // namespace tny
