#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tny
{

enum class SeekOrigin
{
    Start = 0,
    Current = 1,
    End = 2,
};

/// The modes of `fopen`.
enum class FileMode
{
    Read = 0,
    Write,
    Append,
    ReadUpdate,
    WriteUpdate,
    AppendUpdate,
    ReadBinary,
    WriteBinary,
    AppendBinary,
    ReadUpdateBinary,
    WriteUpdateBinary,
    AppendUpdateBinary,
};

/// All that the engine asks of the disk, so that a port replaces it in one place.
struct FileCallbacks
{
    size_t (*read)(void* buffer, size_t itemSize, size_t count, std::FILE* file);
    size_t (*write)(const void* buffer, size_t itemSize, size_t count, std::FILE* file);
    int (*seek)(std::FILE* file, long offset, SeekOrigin origin);
    long (*tell)(std::FILE* file);
    std::FILE* (*open)(const char* path, FileMode mode);
    int (*close)(std::FILE* file);
    /// Reads at `offset`, leaving the file's position alone; the byte count.
    size_t (*readAt)(void* buffer, size_t size, int64_t offset, std::FILE* file);
    /// A second handle on the file that `file` has open, whatever its path now holds; null on failure.
    std::FILE* (*duplicate)(std::FILE* file);
};

extern const FileCallbacks kFileCallbacks;

/// An open file, for one thread at a time. It is closed when destroyed, and may outlive the file system.
class FileInterface
{
public:
    /// Takes over `file`.
    FileInterface(std::string path, std::FILE* file);
    virtual ~FileInterface();
    FileInterface(const FileInterface&) = delete;
    FileInterface& operator=(const FileInterface&) = delete;

    /// Both return the number of whole items.
    virtual int Read(void* buffer, int itemSize, int count);
    virtual int Write(const void* buffer, int itemSize, int count);
    /// 0, or -1 on failure.
    virtual int Seek(int offset, SeekOrigin origin);
    virtual int Tell();
    /// Where byte 0 of this file lies in what its file pointer has open: not 0 inside an archive.
    virtual int64_t GetStartInHandle() const { return 0; }

    /// Leaves the position at the start. -1 on failure.
    int MeasureSize();
    /// The whole file, from its start.
    std::optional<std::vector<uint8_t>> ReadAll();

    const std::string& GetFilePath() const { return m_path; }
    std::FILE* GetFilePointer() const { return m_file; }

private:
    std::string m_path;
    std::FILE* m_file;
};

}  // namespace tny
