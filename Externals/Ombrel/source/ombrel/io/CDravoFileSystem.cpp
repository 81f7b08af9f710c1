/*
 * Resolves file names against the mounted archives before the disk, and builds the readers,
 * writers and lists that work on the files. The mounts stay sorted by kind; a lookup walks them in
 * that order and stops at the first hit. One process-wide lock covers the mounts and the shared
 * working directory: lookups take it for reading, changes to either take it for writing. Adding a
 * zip or pak opens it through the same lookup, and takes the write lock only once its reader
 * exists.
 */
#include "ombrel/io/CDravoFileSystem.h"

#include "dravo/file/FileCrcList.h"
#include "dravo/file/Fs.h"
#include "dravo/thread/ReadWriteLock.h"
#include "ombrel/Log.h"
#include "ombrel/io/CAttributes.h"
#include "ombrel/io/CDravoFileList.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "ombrel/io/CXMLWriter.h"
#include "ombrel/io/Path.h"
#include "ombrel/io/archive/CPakReader.h"
#include "ombrel/io/archive/CUnZipReader.h"
#include "ombrel/io/archive/CZipReader.h"
#include "ombrel/io/archive/CrcListFile.h"

#include <algorithm>

namespace ombrel::io
{
namespace
{

constexpr char kSeparators[] = "/\\";

struct SSharedState
{
    dravo::ReadWriteLock lock;  ///< guards the working directory and the mounts of every file system
    std::string workingDirectory;
};

/// Never destroyed, so that it outlives every file system.
SSharedState& shared()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static auto* state = new SSharedState;
    return *state;
}

}  // namespace

CZipReader* CDravoFileSystem::SMount::asZip() const
{
    // The kind tag stands in for a runtime type check, so a mount tagged Zip must hold a
    // CZipReader.
    return kind == EArchiveKind::Zip ? static_cast<CZipReader*>(archive.get()) : nullptr;
}

CDravoFileSystem::CDravoFileSystem()
{
    // Virtual dispatch does not reach derived classes during construction; the qualified call
    // makes that plain. It takes the write lock and clears the directory for the other instances
    // too.
    CDravoFileSystem::setWorkingDirectory({});
}

CDravoFileSystem::~CDravoFileSystem() = default;

boost::intrusive_ptr<IReadFile> CDravoFileSystem::openFile(const std::string& name)
{
    // The archives guard their own streams, so one thread's inflating does not hold up another's opening.
    const dravo::ScopedReadLock lock(shared().lock);
    // The first archive that yields the file wins, so a mounted file hides one of the same name on
    // disk.
    for (const SMount& mount : m_mounts)
        if (auto file = mount.archive->openFile(name))
            return file;
    // Null when the disk has no such file that can be opened.
    return createReadFile(name);
}

bool CDravoFileSystem::fileExists(const std::string& name) const
{
    const dravo::ScopedReadLock lock(shared().lock);
    const auto hasFile = [&](const SMount& mount) { return mount.archive->findFile(name) >= 0; };
    return std::any_of(m_mounts.begin(), m_mounts.end(), hasFile) || dravo::Fs::GetInstance().Exists(name);
}

boost::intrusive_ptr<IReadFile> CDravoFileSystem::createMemoryFile(const void* memory, int32_t size,
                                                                   const std::string& name, bool deleteWhenDropped)
{
    if (!memory)
        return nullptr;
    // The block takes over the memory, so the caller must not free it afterwards. Without the flag
    // the memory stays the caller's and must outlive the file and its clones.
    if (deleteWhenDropped)
        return io::createMemoryFile(memory::Block(static_cast<uint8_t*>(const_cast<void*>(memory))), size, name);
    return io::createMemoryFile(memory, size, name);
}

boost::intrusive_ptr<IWriteFile> CDravoFileSystem::createWriteFile(const std::string& name, bool append,
                                                                   bool crcTracked)
{
    return io::createWriteFile(name, append, crcTracked);
}

void CDravoFileSystem::mount(EArchiveKind kind, boost::intrusive_ptr<IArchive> archive)
{
    const dravo::ScopedWriteLock lock(shared().lock);
    // Finds the first mount of a later kind and inserts before it. With Zip, Pak and Folder
    // mounted, a second Zip lands between the first Zip and the Pak, so among equals the one
    // mounted earlier is searched first.
    const auto place =
        std::find_if(m_mounts.begin(), m_mounts.end(), [kind](const SMount& mount) { return mount.kind > kind; });
    m_mounts.insert(place, {kind, std::move(archive)});
}

bool CDravoFileSystem::addZipArchive(const std::string& name, bool ignoreCase, bool ignorePaths, uint32_t poolSize)
{
    // The read lock taken by openFile is released before mount asks for the write lock. The name
    // goes through the mounts as well, so an archive may lie inside another one.
    const auto reader = makeCounted<CZipReader>(openFile(name), ignoreCase, ignorePaths, poolSize);
    if (reader->isValid())
        mount(EArchiveKind::Zip, reader);
    return reader->isValid();
}

bool CDravoFileSystem::addUnzipArchive(const std::string& folder, bool /*ignoreCase*/, bool /*ignorePaths*/)
{
    // The folder is mounted without a validity check, so the result says nothing about whether it
    // exists.
    mount(EArchiveKind::Folder, makeCounted<CUnZipReader>(folder));
    return true;
}

bool CDravoFileSystem::addPakArchive(const std::string& name, bool /*ignoreCase*/, bool ignorePaths)
{
    const auto reader = makeCounted<CPakReader>(openFile(name), ignorePaths);
    if (reader->isValid())
        mount(EArchiveKind::Pak, reader);
    return reader->isValid();
}

bool CDravoFileSystem::addFileList(const std::string& name, int32_t key)
{
    auto& crcList = dravo::FileCrcList::GetInstance();
    // Both side files are loaded before the main list is opened, and stay loaded when that list
    // turns out to be missing or damaged.
    crcList.Load(name + ".crc", false);
    crcList.Load(name + ".dyn.crc", true);

    const auto file = openFile(name);
    if (!file)
        return false;
    // Unreadable contents and a failed parse both end as an empty optional, and so share one error
    // path. A list that could not be opened returned above without a log entry.
    const auto bytes = file->readRemaining();
    const auto records = bytes ? parseCrcListFile(*bytes, key) : std::nullopt;
    if (!records)
    {
        logWithHint("Damaged CRC list, or wrong key", name.c_str(), ELL_ERROR);
        return false;
    }

    // Reached only after the whole file has parsed, so a damaged list adds none of its records.
    for (const SCrcRecord& record : *records)
        crcList.Set(record.path, record.crc, false);
    return true;
}

bool CDravoFileSystem::removeArchive(const std::string& name)
{
    const dravo::ScopedWriteLock lock(shared().lock);
    // Only the first match in search order goes; a second archive with the same name needs another
    // call.
    const auto found = std::find_if(m_mounts.begin(), m_mounts.end(),
                                    [&](const SMount& mount) { return mount.archive->isNamed(name); });
    if (found == m_mounts.end())
        return false;
    m_mounts.erase(found);
    return true;
}

void CDravoFileSystem::removeAllArchives()
{
    const dravo::ScopedWriteLock lock(shared().lock);
    m_mounts.clear();
}

int CDravoFileSystem::releaseUnusedZipStreams()
{
    // A read lock is enough, because the list of mounts itself does not change.
    const dravo::ScopedReadLock lock(shared().lock);
    int released = 0;
    for (const SMount& mount : m_mounts)
        if (CZipReader* zip = mount.asZip())
            released += zip->releaseUnusedStreams();
    return released;
}

int CDravoFileSystem::releaseUnusedZipStreams(const std::string& archiveName)
{
    const dravo::ScopedReadLock lock(shared().lock);
    // Stops at the first zip of that name. Mounts of other kinds are skipped even when their name
    // matches.
    for (const SMount& mount : m_mounts)
        if (CZipReader* zip = mount.asZip(); zip && zip->isNamed(archiveName))
            return zip->releaseUnusedStreams();
    return 0;
}

std::string CDravoFileSystem::getWorkingDirectory() const
{
    const dravo::ScopedReadLock lock(shared().lock);
    // The string is copied while the lock is held, so the caller's value is unaffected by a later
    // change of directory.
    return shared().workingDirectory;
}

bool CDravoFileSystem::setWorkingDirectory(const std::string& path)
{
    const dravo::ScopedWriteLock lock(shared().lock);
    shared().workingDirectory = path;
    return true;
}

std::string CDravoFileSystem::getAbsolutePath(const std::string& name) const
{
    const std::string normalized = normalizePath(name);
    const dravo::ScopedReadLock lock(shared().lock);
    // The first archive that knows the name supplies its own spelling of it; only a name unknown
    // to them is resolved as a disk path.
    for (const SMount& mount : m_mounts)
        if (auto canonical = mount.archive->getCanonicalName(normalized))
            return std::move(*canonical);
    return resolvePath(normalized);
}

std::string CDravoFileSystem::getFileDirectory(const std::string& path) const
{
    const size_t separator = path.find_last_of(kSeparators);
    // "data/a.txt" gives "data", "a.txt" gives "." and "/a.txt" gives an empty string.
    return separator == std::string::npos ? "." : path.substr(0, separator);
}

std::string CDravoFileSystem::getFileBaseName(const std::string& path, bool keepExtension) const
{
    const size_t separator = path.find_last_of(kSeparators);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // Cuts at the last dot: "a.tar.gz" becomes "a.tar". Without a dot rfind returns npos and the
    // name stays whole; ".cfg" becomes empty.
    return keepExtension ? name : name.substr(0, name.rfind('.'));
}

boost::intrusive_ptr<CDravoFileList> CDravoFileSystem::createFileList() const
{
    // The lock is already released when the directory is scanned, so a slow disk does not hold up
    // other threads.
    return makeCounted<CDravoFileList>(getWorkingDirectory());
}

boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> CDravoFileSystem::createXMLReader(const std::string& name)
{
    // A file that cannot be opened arrives as null and gives a null reader.
    return createXMLReader(openFile(name));
}

boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> CDravoFileSystem::createXMLReader(
    const boost::intrusive_ptr<IReadFile>& file)
{
    return createXMLReaderWide(file.get());
}

boost::intrusive_ptr<CXMLReaderImpl<char>> CDravoFileSystem::createXMLReaderUTF8(const std::string& name)
{
    return createXMLReaderUTF8(openFile(name));
}

boost::intrusive_ptr<CXMLReaderImpl<char>> CDravoFileSystem::createXMLReaderUTF8(
    const boost::intrusive_ptr<IReadFile>& file)
{
    return createXMLReaderChar(file.get());
}

boost::intrusive_ptr<CXMLWriter> CDravoFileSystem::createXMLWriter(const std::string& name)
{
    return createXMLWriter(createWriteFile(name));
}

boost::intrusive_ptr<CXMLWriter> CDravoFileSystem::createXMLWriter(const boost::intrusive_ptr<IWriteFile>& file)
{
    return makeCounted<CXMLWriter>(file);
}

boost::intrusive_ptr<IAttributes> CDravoFileSystem::createEmptyAttributes(video::IVideoDriver* driver)
{
    return makeCounted<CAttributes>(driver);
}

}  // namespace ombrel::io
