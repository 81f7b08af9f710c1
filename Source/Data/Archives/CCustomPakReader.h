#pragma once

#include "Data/Archives/ArchiveIndex.h"
#include "ombrel/io/IReadFile.h"

#include <mutex>

struct SCustomPakFileEntry
{
    std::string name;
    int32_t offset = 0;  ///< From the start of the archive.
    int32_t size = 0;
    bool isLink = false;  ///< The data names a file outside the archives.
};

/// Reads a custom pak: a table of names followed by uncompressed data. Any thread may open entries.
class CCustomPakReader : public ombrel::IReferenceCounted
{
public:
    CCustomPakReader(boost::intrusive_ptr<ombrel::io::IReadFile> source, NameRule rule);

    /// False when the source is no pak, or its table points outside it. It then has no entries.
    bool isValid() const { return m_valid; }
    const char* getArchiveName() const { return m_source->getFileName(); }

    /// The entry's position, or -1.
    int findFile(std::string_view name) const { return m_entries.Find(name); }
    /// Null when there is no such entry, or a link leads nowhere.
    boost::intrusive_ptr<ombrel::io::IReadFile> createAndOpenFile(std::string_view name);

private:
    bool readFileTable();

    boost::intrusive_ptr<ombrel::io::IReadFile> m_source;
    std::mutex m_sourceMutex;  ///< Guards the source's position.
    ArchiveIndex<SCustomPakFileEntry> m_entries;
    bool m_valid = false;
};
