#pragma once

#include "io/ArchiveInterface.h"

#include <utility>

namespace tny
{

/// The engine's own archive, which knows its files only by two hashes of their lower-case names.
class TnyArchive final : public ArchiveInterface
{
public:
    static bool HasMagic(FileInterface& file);

    TnyArchive(FileInterface& file, bool fullPathKeys);

    std::optional<ArchiveRange> Find(const std::string& path) const override;
    int GetFileCount() const override { return static_cast<int>(m_entries.size()); }
    bool IsHashed() const override { return true; }

private:
    using Hashes = std::pair<uint32_t, uint32_t>;

    struct Entry
    {
        Hashes hashes;
        ArchiveRange range;
    };

    bool Load(FileInterface& file);

    bool m_fullPathKeys;
    Hashes m_seeds;
    std::vector<Entry> m_entries;  ///< sorted by their hashes
};

}  // namespace tny
