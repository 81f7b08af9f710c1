#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/io/IWriteFile.h"

#include <cstdint>
#include <string>

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::io
{

class CDravoFileList;
class CXMLWriter;
class IAttributes;
template <class Char>
class CXMLReaderImpl;

/// The engine's one way to files. A name is sought in the mounted zip archives, then in the pak archives, then in
/// the folder archives, each in the order of mounting, and last in the framework's locations.
/// Any thread may open files and mount archives.
class IFileSystem : public IReferenceCounted
{
public:
    /// Null when no source has the name.
    virtual boost::intrusive_ptr<IReadFile> openFile(const std::string& name) = 0;
    virtual bool fileExists(const std::string& name) const = 0;
    /// Null for null memory. With `deleteWhenDropped` the file takes over a released `memory::Block`.
    virtual boost::intrusive_ptr<IReadFile> createMemoryFile(const void* memory, int32_t size, const std::string& name,
                                                             bool deleteWhenDropped = false) = 0;
    virtual boost::intrusive_ptr<IWriteFile> createWriteFile(const std::string& name, bool append = false,
                                                             bool crcTracked = false) = 0;

    /// False when the archive cannot be opened or is damaged. With a `poolSize`, stored entries reuse streams.
    virtual bool addZipArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true,
                               uint32_t poolSize = 0) = 0;
    /// Mounts a folder. Its names must match exactly, whatever the two flags say.
    virtual bool addUnzipArchive(const std::string& folder, bool ignoreCase = true, bool ignorePaths = true) = 0;
    /// Pak names are always case-sensitive.
    virtual bool addPakArchive(const std::string& name, bool ignoreCase = true, bool ignorePaths = true) = 0;
    /// Loads the CRC lists that go with `name`; `key` unscrambles the list itself.
    virtual bool addFileList(const std::string& name, int32_t key) = 0;
    /// Unmounts the first archive of that name. Files opened from it stay readable.
    virtual bool removeArchive(const std::string& name) = 0;
    virtual void removeAllArchives() = 0;
    /// Both return the number of spare streams closed.
    virtual int releaseUnusedZipStreams() = 0;
    virtual int releaseUnusedZipStreams(const std::string& archiveName) = 0;

    virtual std::string getWorkingDirectory() const = 0;
    virtual bool setWorkingDirectory(const std::string& path) = 0;
    /// The one name that all spellings of a file share: its key in an archive, or its resolved path.
    virtual std::string getAbsolutePath(const std::string& name) const = 0;
    /// What precedes the last slash or backslash; "." without one.
    virtual std::string getFileDirectory(const std::string& path) const = 0;
    virtual std::string getFileBaseName(const std::string& path, bool keepExtension = true) const = 0;
    /// Lists the working directory.
    virtual boost::intrusive_ptr<CDravoFileList> createFileList() const = 0;

    /// The readers are null when the file is.
    virtual boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReader(const std::string& name) = 0;
    virtual boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReader(
        const boost::intrusive_ptr<IReadFile>& file) = 0;
    virtual boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderUTF8(const std::string& name) = 0;
    virtual boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderUTF8(
        const boost::intrusive_ptr<IReadFile>& file) = 0;
    virtual boost::intrusive_ptr<CXMLWriter> createXMLWriter(const std::string& name) = 0;
    virtual boost::intrusive_ptr<CXMLWriter> createXMLWriter(const boost::intrusive_ptr<IWriteFile>& file) = 0;

    /// The driver, which may be null, lets texture attributes find their textures by name.
    virtual boost::intrusive_ptr<IAttributes> createEmptyAttributes(video::IVideoDriver* driver = nullptr) = 0;
};

}  // namespace ombrel::io
