/*
 * Opens files by name from the disk and from registered archives, in an order that the latest
 * registration sets. The calls that open files or change archives and directories take the mutex,
 * then leave the work to Open and Register, which expect it to be held. Register opens the archive
 * through Open as well, so an archive may itself lie in another one. Its file stays open, because
 * each archived file duplicates that handle.
 */
#include "tny/FileSystemInterface.h"

#include "core/Singleton.h"
#include "io/ArchiveFile.h"
#include "io/TnyArchive.h"
#include "io/ZipArchive.h"
#include "tny/Log.h"

#include <algorithm>
#include <string_view>

namespace tny
{
namespace
{

Singleton<FileSystemInterface> g_instance;

/// A name with a ".." part could reach any file of the machine from the folder that it is looked up in.
bool LeadsUpward(std::string_view path)
{
    for (size_t start = 0; start <= path.size();)
    {
        // Whole parts are compared, split at either slash, so "a/../b" is caught while "a..b"
        // passes.
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

std::unique_ptr<FileInterface> OpenOnDisk(const std::string& path, FileMode mode)
{
    std::FILE* file = kFileCallbacks.open(path.c_str(), mode);
    return file ? std::make_unique<FileInterface>(path, file) : nullptr;
}

}  // namespace

FileSystemInterface* FileSystemInterface::GetInstance()
{
    return g_instance.Get();
}

void FileSystemInterface::DestroyInstance()
{
    g_instance.Destroy();
}

FileSystemInterface::FileSystemInterface() = default;
FileSystemInterface::~FileSystemInterface() = default;

std::unique_ptr<FileInterface> FileSystemInterface::OpenFile(const std::string& path, FileMode mode)
{
    const ScopedLock lock(m_mutex);
    return Open(path, mode);
}

std::unique_ptr<FileInterface> FileSystemInterface::Open(const std::string& path, FileMode mode) const
{
    if (LeadsUpward(path))
    {
        Log(kLogError, "Refusing to open %s: the name leads out of its folder\n", path.c_str());
        return nullptr;
    }
    // Only the directory pushed last applies, and no separator is added: "music/" and "a.mp3" give
    // "music/a.mp3".
    const std::string fullPath = m_directories.empty() ? path : m_directories.back() + path;
    auto file = m_archivesFirst ? OpenInArchives(fullPath, mode) : OpenOnDisk(fullPath, mode);
    if (!file)
        file = m_archivesFirst ? OpenOnDisk(fullPath, mode) : OpenInArchives(fullPath, mode);
    return file;
}

std::unique_ptr<FileInterface> FileSystemInterface::OpenInArchives(const std::string& path, FileMode mode) const
{
    // A mode that writes would empty or damage the whole archive.
    if (mode != FileMode::Read && mode != FileMode::ReadBinary)
        return nullptr;
    // Archives are searched in the order they were added. The first that lists the name decides,
    // even if its handle cannot be duplicated.
    for (const auto& [contents, archive] : m_archives)
    {
        if (auto range = contents->Find(path))
        {
            std::FILE* handle = kFileCallbacks.duplicate(archive->GetFilePointer());
            // The entry's offset counts from the start of its archive, which may itself lie inside
            // another: entry 100 of an archive that starts at 5000 is at 5100 in the handle.
            range->offset += static_cast<uint32_t>(archive->GetStartInHandle());
            return handle ? std::make_unique<ArchiveFile>(path, handle, *range) : nullptr;
        }
    }
    return nullptr;
}

int FileSystemInterface::AddArchive(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst)
{
    const ScopedLock lock(m_mutex);
    return Register(path, caseInsensitive, ignorePaths, archivesFirst);
}

int FileSystemInterface::SetArchive(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst)
{
    const ScopedLock lock(m_mutex);
    // The old archives go before the new one is opened, so a failure leaves none registered, and
    // the new one cannot be found inside an old one.
    m_archives.clear();
    return Register(path, caseInsensitive, ignorePaths, archivesFirst);
}

int FileSystemInterface::Register(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst)
{
    auto file = Open(path, FileMode::ReadBinary);
    // Set after the open, which therefore still follows the previous order, and kept even if the
    // registration fails.
    m_archivesFirst = archivesFirst;
    if (!file)
    {
        Log(kLogError, "Could not load file %s\n\n", path.c_str());
        return -1;
    }

    std::unique_ptr<ArchiveInterface> archive;
    if (TnyArchive::HasMagic(*file))
    {
        if (!caseInsensitive)
            Log(kLogError, "Loading archive %s: TnyArchive does not support case sensitive mode\n", path.c_str());
        archive = std::make_unique<TnyArchive>(*file, !ignorePaths);
    }
    else
    {
        // Whatever lacks the magic is tried as a zip archive, and validity is checked afterwards
        // for both kinds.
        archive = std::make_unique<ZipArchive>(*file, caseInsensitive, ignorePaths);
    }
    if (!archive->IsValid())
        return -1;
    m_archives.push_back({std::move(archive), std::move(file)});
    return 0;
}

void FileSystemInterface::PushDirectory(std::string path)
{
    const ScopedLock lock(m_mutex);
    m_directories.push_back(std::move(path));
}

// Returns how many directories remain, or -1 if there was none to remove.
int FileSystemInterface::PopDirectory()
{
    const ScopedLock lock(m_mutex);
    if (m_directories.empty())
        return -1;
    m_directories.pop_back();
    return static_cast<int>(m_directories.size());
}

}  // namespace tny
