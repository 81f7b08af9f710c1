#pragma once

#include "ombrel/io/IReadFile.h"
#include "ombrel/io/archive/ArchiveIndex.h"

#include <mutex>
#include <optional>

struct SCustomScrambledZipEntry
{
    std::string lookupName;
    int32_t dataOffset = 0;
    uint32_t uncompressedSize = 0;
    uint32_t packedSize = 0;
    bool deflated = false;
};

/// Reads a zip whose local headers are scrambled. Any thread may open entries.
class CScrambledZipReader : public ombrel::IReferenceCounted
{
public:
    /// By the file's first bytes; its position is kept.
    static bool isScrambledZipFile(ombrel::io::IReadFile& file);

    /// A damaged record is logged and ends the list of entries.
    CScrambledZipReader(boost::intrusive_ptr<ombrel::io::IReadFile> file, ombrel::io::SArchiveNaming naming);

    const char* getArchiveName() const { return m_file->getFileName(); }

    /// The entry's position, or -1.
    int findFile(std::string_view name) const
    {
        return ombrel::io::findEntry(m_entries, m_naming, name, getArchiveName());
    }
    /// The whole entry, in memory. Null when it is absent or damaged.
    boost::intrusive_ptr<ombrel::io::IReadFile> openFile(std::string_view name);
    /// `position` is one that findFile() gave.
    boost::intrusive_ptr<ombrel::io::IReadFile> openFileByIndex(int position);

private:
    void readEntries();
    /// Reads what follows a record's magic, and moves past its data.
    std::optional<SCustomScrambledZipEntry> readEntryHeader();
    bool readAt(int32_t offset, uint8_t* buffer, uint32_t size);

    boost::intrusive_ptr<ombrel::io::IReadFile> m_file;
    std::mutex m_fileMutex;  ///< Guards the file's position.
    ombrel::io::SArchiveNaming m_naming;
    std::vector<SCustomScrambledZipEntry> m_entries;  ///< Sorted by name.
    std::string m_keyText;
};
