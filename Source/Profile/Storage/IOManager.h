#pragma once

#include "Profile/Storage/SaveBuffer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Access to the game's own writable files, either plain or through the enciphering `SaveBuffer`.
class IOManager
{
public:
    /// An open file; false when opening failed. A buffered file that is dropped without `Close` is not written.
    class Handle
    {
    public:
        explicit operator bool() const { return m_stream || m_buffer; }

    private:
        friend class IOManager;

        std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_stream{nullptr, &std::fclose};
        std::unique_ptr<SaveBuffer> m_buffer;
    };

    IOManager() = delete;

    /// The save buffer is used when it is asked for, the path contains "sav" and the mode is "rb" or "wb". A thread
    /// must close one buffered file before it opens the next.
    static Handle Open(const std::string& path, const char* mode, bool useSaveBuffer);
    /// False when what was written did not reach the file.
    static bool Close(Handle& file);

    /// A plain file counts whole items, as the C library does; the save buffer counts bytes.
    static size_t Read(void* destination, size_t itemSize, size_t itemCount, Handle& file);
    static size_t Write(const void* source, size_t itemSize, size_t itemCount, Handle& file);

    /// A little-endian 32-bit length, then the bytes. A length of 0 or of 64 MiB and more leaves `text` as it is.
    static bool ReadString(std::string& text, Handle& file);
    static bool WriteString(std::string_view text, Handle& file);

    /// 0 for a plain file.
    static uint32_t GetSaveChecksum(const Handle& file);
    /// 0 for the save buffer.
    static size_t GetFileSize(const Handle& file);
    static size_t GetUnreadSize(const Handle& file);

    static bool FileExists(const std::string& path);
    /// True only when nothing is there; a path that cannot be looked at (its folder's permissions) is not missing.
    static bool IsMissing(const std::string& path);
    static void CreateEmptyFile(const std::string& path);
    /// The whole of a plain file.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);

    /// Writes a plain file beside `path`, syncs it and renames it, so that `path` holds either the old or the new bytes
    /// whenever the program or the machine stops. On failure `errno` says why.
    static bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

    /// Told, on the writing thread, of each file that `ReplaceFile` has put in place, with its bytes: for test
    /// programs that follow every version of a file, where a later write in the same frame would hide one.
    using ReplaceWatcher = void (*)(const std::string& path, std::span<const uint8_t> bytes);
    /// Null for none, as at start.
    static void SetReplaceWatcher(ReplaceWatcher watcher);
};
