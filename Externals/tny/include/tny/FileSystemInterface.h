#pragma once

#include "tny/FileInterface.h"
#include "tny/Mutex.h"

#include <memory>
#include <string>
#include <vector>

namespace tny
{

class ArchiveInterface;

/// Finds the engine's files on disk and in sound archives. Safe on any thread.
class FileSystemInterface
{
public:
    /// Made on first use; destroyed with the engine.
    static FileSystemInterface* GetInstance();
    static void DestroyInstance();

    FileSystemInterface();
    ~FileSystemInterface();

    /// Null when the file is nowhere. The current base directory is put before `path` as it stands.
    std::unique_ptr<FileInterface> OpenFile(const std::string& path, FileMode mode = FileMode::ReadBinary);

    /// 0, or -1 when the archive cannot be read. The last `archivesFirst` given holds for all archives.
    int AddArchive(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst);
    /// Forgets the other archives first.
    int SetArchive(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst);

    void PushDirectory(std::string path);
    /// The number of directories left, or -1 when there was none.
    int PopDirectory();

private:
    std::unique_ptr<FileInterface> Open(const std::string& path, FileMode mode) const;
    std::unique_ptr<FileInterface> OpenInArchives(const std::string& path, FileMode mode) const;
    int Register(const std::string& path, bool caseInsensitive, bool ignorePaths, bool archivesFirst);

    Mutex m_mutex;
    bool m_archivesFirst = false;
    std::vector<std::string> m_directories;
    /// A registered archive keeps its file open: entries read that file, even after another is renamed over its path.
    struct MountedArchive
    {
        std::unique_ptr<ArchiveInterface> contents;
        std::unique_ptr<FileInterface> file;
    };

    std::vector<MountedArchive> m_archives;
};

}  // namespace tny
