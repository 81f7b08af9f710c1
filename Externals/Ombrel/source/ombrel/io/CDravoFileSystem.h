/*
 * Declares the file system that looks through mounted archives and then the disk, with factories
 * for the files, XML readers and writers and attribute containers that the engine uses. Archives
 * enter through the add methods, are kept in search order by the private mount step, and leave
 * through the remove methods. Lookups depend on that order, so the list must not be changed in any
 * other way.
 */
#pragma once

#include "ombrel/io/IFileSystem.h"

#include <vector>

namespace ombrel::io
{

class CZipReader;
class IArchive;

/// The file system on top of the application framework. A game may derive from it to add kinds of archive.
/// All instances share one lock and one working directory, which each new instance clears.
class CDravoFileSystem : public IFileSystem
{
public:
    CDravoFileSystem();
    ~CDravoFileSystem() override;

    // Null when neither a mount nor the disk yields the file.
    boost::intrusive_ptr<IReadFile> openFile(const std::string& name) override;
    bool fileExists(const std::string& name) const override;
    boost::intrusive_ptr<IReadFile> createMemoryFile(const void* memory, int32_t size, const std::string& name,
                                                     bool deleteWhenDropped = false) override;
    boost::intrusive_ptr<IWriteFile> createWriteFile(const std::string& name, bool append = false,
                                                     bool crcTracked = false) override;

    bool addZipArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true,
                       uint32_t poolSize = 0) override;
    bool addUnzipArchive(const std::string& folder, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addPakArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true) override;
    // Enters the records of a CRC list into the framework's list. False when the file is missing,
    // damaged or does not match the key.
    bool addFileList(const std::string& name, int32_t key) override;
    bool removeArchive(const std::string& name) override;
    void removeAllArchives() override;
    int releaseUnusedZipStreams() override;
    // Returns how many streams were released, and 0 when no mounted zip has that name.
    int releaseUnusedZipStreams(const std::string& archiveName) override;

    std::string getWorkingDirectory() const override;
    bool setWorkingDirectory(const std::string& path) override;
    // A mounted archive's own name for the file takes precedence over the path on disk.
    std::string getAbsolutePath(const std::string& name) const override;
    std::string getFileDirectory(const std::string& path) const override;
    std::string getFileBaseName(const std::string& path, bool keepExtension = true) const override;
    boost::intrusive_ptr<CDravoFileList> createFileList() const override;

    boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReader(const std::string& name) override;
    boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReader(const boost::intrusive_ptr<IReadFile>& file) override;
    boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderUTF8(const std::string& name) override;
    boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderUTF8(
        const boost::intrusive_ptr<IReadFile>& file) override;
    boost::intrusive_ptr<CXMLWriter> createXMLWriter(const std::string& name) override;
    boost::intrusive_ptr<CXMLWriter> createXMLWriter(const boost::intrusive_ptr<IWriteFile>& file) override;

    boost::intrusive_ptr<IAttributes> createEmptyAttributes(video::IVideoDriver* driver = nullptr) override;

private:
    /// In the order of searching.
    enum class EArchiveKind
    {
        // The enumerators are compared with > when mounting, so moving one changes which archive
        // wins a lookup.
        Zip,
        Pak,
        Folder,
    };

    struct SMount
    {
        // Must agree with the real type of the archive, because asZip casts on the strength of it.
        EArchiveKind kind = EArchiveKind::Zip;
        boost::intrusive_ptr<IArchive> archive;

        /// Null for the other kinds.
        CZipReader* asZip() const;
    };

    // Takes the write lock itself, so it must not be called with the shared lock held.
    void mount(EArchiveKind kind, boost::intrusive_ptr<IArchive> archive);

    std::vector<SMount> m_mounts;  ///< by kind, then by the time of mounting
};

}  // namespace ombrel::io
