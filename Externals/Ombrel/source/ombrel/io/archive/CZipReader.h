#pragma once

#include "ombrel/io/IArchive.h"
#include "ombrel/io/archive/ArchiveIndex.h"

#include <mutex>
#include <optional>
#include <vector>

namespace ombrel::io
{

struct SZipFileHeader
{
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
};

struct SZipFileEntry : SArchiveEntry
{
    int32_t dataOffset = 0;  ///< in the archive
    SZipFileHeader header;
};

/// A zip archive without a comment. Stored entries are windows on the archive, deflated ones are inflated into
/// memory, and neither kind is handed out unless its CRC is right. Open entries outlive the reader.
class CZipReader : public IArchive
{
public:
    /// The reader moves the file's position. With a `poolSize` other than 0, stored entries borrow streams that
    /// the reader keeps open, in place of opening the archive anew.
    CZipReader(boost::intrusive_ptr<IReadFile> file, bool ignoreCase, bool ignorePaths, uint32_t poolSize = 0);

    /// Looks at the first four bytes, and restores the position.
    static bool isZipFile(IReadFile& file);

    /// False when the directory is damaged, which has been logged; the reader then has no entries.
    bool isValid() const { return m_valid; }

    int getFileCount() const { return static_cast<int>(m_entries.size()); }
    /// Entries are sorted by look-up name.
    const SZipFileEntry& getFileEntry(int index) const { return m_entries.at(static_cast<size_t>(index)); }

    int findFile(std::string_view name) const override;
    boost::intrusive_ptr<IReadFile> openFile(std::string_view name) override { return openFile(name, nullptr); }
    boost::intrusive_ptr<IReadFile> openFile(std::string_view name, int32_t* dataOffset);
    boost::intrusive_ptr<IReadFile> openFileByIndex(int index);
    std::optional<std::string> getCanonicalName(std::string_view name) const override;
    bool isNamed(std::string_view name) const override { return m_file && name == m_file->getFileName(); }

    /// While more than one pooled entry is open, closes the idle streams and returns their number.
    int releaseUnusedStreams();

private:
    friend class CZipPoolReadFile;

    bool scan();
    boost::intrusive_ptr<IReadFile> openStored(size_t index);
    boost::intrusive_ptr<IReadFile> openDeflated(const SZipFileEntry& entry);
    bool hasStoredCrc(const SZipFileEntry& entry);
    std::nullptr_t reportFault(const char* message, const SZipFileEntry& entry) const;
    boost::intrusive_ptr<IReadFile> borrowStream();
    void returnStream(boost::intrusive_ptr<IReadFile> stream);

    const boost::intrusive_ptr<IReadFile> m_file;  ///< never lent out
    const SArchiveNaming m_naming;
    const bool m_pooled = false;
    bool m_valid = false;
    std::vector<SZipFileEntry> m_entries;

    std::mutex m_mutex;            ///< guards the position of `m_file` and all below
    std::vector<bool> m_verified;  ///< per entry: its stored bytes have passed the CRC check
    std::vector<boost::intrusive_ptr<IReadFile>> m_idleStreams;
    int m_lentStreamCount = 0;
};

}  // namespace ombrel::io
