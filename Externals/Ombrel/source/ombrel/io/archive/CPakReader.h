#pragma once

#include "ombrel/io/IArchive.h"
#include "ombrel/io/archive/ArchiveIndex.h"

#include <vector>

namespace ombrel::io
{

struct SPakFileEntry : SArchiveEntry
{
    uint32_t offset = 0;
    uint32_t length = 0;
};

/// An uncompressed archive with a flat directory and case-sensitive names. Each open entry is a window on its own
/// clone of the archive, and outlives the reader.
class CPakReader : public IArchive
{
public:
    CPakReader(boost::intrusive_ptr<IReadFile> file, bool ignorePaths);

    /// False when the directory is damaged, which has been logged; the reader then has no entries.
    bool isValid() const { return m_valid; }

    int getFileCount() const { return static_cast<int>(m_entries.size()); }
    /// Entries are sorted by look-up name.
    const SPakFileEntry& getFileEntry(int index) const { return m_entries.at(static_cast<size_t>(index)); }

    int findFile(std::string_view name) const override;
    boost::intrusive_ptr<IReadFile> openFile(std::string_view name) override;
    std::optional<std::string> getCanonicalName(std::string_view name) const override;
    bool isNamed(std::string_view name) const override { return m_file && name == m_file->getFileName(); }

private:
    bool scan();
    bool holds(uint32_t offset, uint32_t length) const;

    const boost::intrusive_ptr<IReadFile> m_file;
    const SArchiveNaming m_naming;
    bool m_valid = false;
    std::vector<SPakFileEntry> m_entries;
};

}  // namespace ombrel::io
