#pragma once

#include "ombrel/io/IReadFile.h"
#include "ombrel/io/archive/ArchiveIndex.h"

#include <mutex>

struct SCustomPakFileEntry
{
    std::string lookupName;
    int32_t offset = 0;  ///< From the start of the archive.
    int32_t size = 0;
    bool isLink = false;  ///< The data names a file outside the archives.
};

/// Reads a custom pak: a table of names followed by uncompressed data. Any thread may open entries.
class CCustomPakReader : public ombrel::IReferenceCounted
{
public:
    CCustomPakReader(boost::intrusive_ptr<ombrel::io::IReadFile> source, ombrel::io::SArchiveNaming naming);

    /// False when the source is no pak, or its table points outside it. It then has no entries.
    bool isValid() const { return m_valid; }
    const char* getArchiveName() const { return m_source->getFileName(); }

    /// The entry's position, or -1.
    int findFile(std::string_view name) const
    {
        return ombrel::io::findEntry(m_entries, m_naming, name, getArchiveName());
    }
    /// Null when there is no such entry, or a link leads nowhere.
    boost::intrusive_ptr<ombrel::io::IReadFile> createAndOpenFile(std::string_view name);

private:
    bool readFileTable();

    boost::intrusive_ptr<ombrel::io::IReadFile> m_source;
    std::mutex m_sourceMutex;  ///< Guards the source's position.
    ombrel::io::SArchiveNaming m_naming;
    std::vector<SCustomPakFileEntry> m_entries;  ///< Sorted by name.
    bool m_valid = false;
};
