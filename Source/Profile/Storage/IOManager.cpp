/*
 * Wraps file access behind a handle that holds either an ordinary stdio stream or a SaveBuffer,
 * chosen when the file is opened. Read, Write and Close pass the call to whichever is there, and
 * the string functions build on them with a 32-bit length before the bytes. Whole files go through
 * ReadFile and ReplaceFile, which use no SaveBuffer. ReplaceFile writes a temporary file and
 * renames it, so a failed write leaves the earlier file intact.
 */
#include "Profile/Storage/IOManager.h"

#include "App/Core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace
{

constexpr uint32_t kMaxStringLength = 0x3FFFFFF;

std::atomic<IOManager::ReplaceWatcher> g_replaceWatcher = nullptr;

// Idle stands for an ordinary stream. Only the exact modes "rb" and "wb" get the buffer; a mode
// such as "ab" goes to stdio even for a save.
SaveBuffer::Mode ChooseBufferMode(const std::string& path, std::string_view mode)
{
    if (path.find("sav") == std::string::npos)
        return SaveBuffer::Mode::Idle;
    if (mode == "rb")
        return SaveBuffer::Mode::Reading;
    return mode == "wb" ? SaveBuffer::Mode::Writing : SaveBuffer::Mode::Idle;
}

bool WriteAndSync(const std::string& path, std::span<const uint8_t> bytes)
{
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (!stream)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // fflush hands the bytes to the system and fsync puts them on the disk, so the order matters.
    // The fclose below stands first in its condition so that the stream is closed after a failure
    // too.
    const bool synced = written && std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    return std::fclose(stream) == 0 && synced;
}

/// A rename survives a power cut only once the folder is on the disk too.
void SyncFolderOf(const std::string& path)
{
    if (const int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_CLOEXEC); folder >= 0)
    {
        fsync(folder);
        close(folder);
    }
}

}  // namespace

IOManager::Handle IOManager::Open(const std::string& path, const char* mode, bool useSaveBuffer)
{
    Handle file;
    const SaveBuffer::Mode bufferMode = useSaveBuffer ? ChooseBufferMode(path, mode) : SaveBuffer::Mode::Idle;
    if (bufferMode == SaveBuffer::Mode::Idle)
        file.m_stream.reset(std::fopen(path.c_str(), mode));
    else if (auto buffer = std::make_unique<SaveBuffer>(); buffer->Open(path, bufferMode))
        file.m_buffer = std::move(buffer);
    return file;
}

bool IOManager::Close(Handle& file)
{
    // Moving the handle out empties the caller's, whatever the outcome; a second Close returns
    // false.
    Handle closing = std::move(file);
    if (closing.m_buffer)
        return closing.m_buffer->Flush();
    if (!closing.m_stream)
        return false;
    // Asked before closing, because fclose need not report an error from an earlier write.
    const bool hadError = std::ferror(closing.m_stream.get()) != 0;
    return std::fclose(closing.m_stream.release()) == 0 && !hadError;
}

size_t IOManager::Read(void* destination, size_t itemSize, size_t itemCount, Handle& file)
{
    if (!destination || !file)
        return 0;
    return file.m_buffer ? file.m_buffer->Read(destination, itemSize * itemCount)
                         : std::fread(destination, itemSize, itemCount, file.m_stream.get());
}

size_t IOManager::Write(const void* source, size_t itemSize, size_t itemCount, Handle& file)
{
    if (!source || !file)
        return 0;
    return file.m_buffer ? file.m_buffer->Write(source, itemSize * itemCount)
                         : std::fwrite(source, itemSize, itemCount, file.m_stream.get());
}

bool IOManager::ReadString(std::string& text, Handle& file)
{
    uint32_t length = 0;
    if (Read(&length, 1, sizeof(length), file) != sizeof(length))
        return false;
    if (length == 0 || length > kMaxStringLength)
        return true;

    // Limits the allocation to what the file can still supply. A length of 1000 with 10 bytes left
    // allocates 10, reads 10 and fails, leaving the text unchanged.
    std::string bytes(std::min<size_t>(length, GetUnreadSize(file)), '\0');
    if (Read(bytes.data(), 1, bytes.size(), file) != length)
        return false;
    text = std::move(bytes);
    return true;
}

bool IOManager::WriteString(std::string_view text, Handle& file)
{
    const auto length = static_cast<uint32_t>(text.size());
    return Write(&length, 1, sizeof(length), file) == sizeof(length) && Write(text.data(), 1, length, file) == length;
}

uint32_t IOManager::GetSaveChecksum(const Handle& file)
{
    return file.m_buffer ? file.m_buffer->GetChecksum() : 0;
}

size_t IOManager::GetFileSize(const Handle& file)
{
    struct stat status = {};
    // Flushed first, so that bytes still in the stream's buffer count towards the size. A handle
    // with a SaveBuffer gives 0.
    if (!file.m_stream || std::fflush(file.m_stream.get()) != 0 || fstat(fileno(file.m_stream.get()), &status) != 0)
        return 0;
    return static_cast<size_t>(status.st_size);
}

size_t IOManager::GetUnreadSize(const Handle& file)
{
    if (file.m_buffer)
        return file.m_buffer->GetUnreadSize();
    const size_t size = GetFileSize(file);
    // At position 30 of 100 bytes this gives 70. If ftell fails, its -1 becomes a huge size, and
    // min turns the result into 0.
    return size == 0 ? 0 : size - std::min(size, static_cast<size_t>(std::ftell(file.m_stream.get())));
}

bool IOManager::FileExists(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0;
}

bool IOManager::IsMissing(const std::string& path)
{
    struct stat status = {};
    // Not the opposite of FileExists: when access is denied both return false, so such a file is
    // not mistaken for an absent one.
    return stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void IOManager::CreateEmptyFile(const std::string& path)
{
    Open(path, "w", false);
}

bool IOManager::ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    Handle file = Open(path, "rb", false);
    bytes.resize(GetFileSize(file));
    // An empty file succeeds with no bytes. A file that did not open also has size 0, so the
    // handle itself is tested.
    return file && Read(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool IOManager::ReplaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    // Lies in the same folder as the target, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string temporary = path + ".tmp";
    if (!WriteAndSync(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // Taken at once, since logging and removing the file can change errno.
        const int error = errno;
        LogError("%s: cannot be written: %s", path.c_str(), std::strerror(error));
        std::remove(temporary.c_str());
        errno = error;  // for the caller's message
        return false;
    }
    SyncFolderOf(path);
    // Loaded once, so that the pointer tested is the one called even if another thread changes it
    // meanwhile.
    if (const ReplaceWatcher watcher = g_replaceWatcher.load())
        watcher(path, bytes);
    return true;
}

void IOManager::SetReplaceWatcher(ReplaceWatcher watcher)
{
    g_replaceWatcher = watcher;
}
