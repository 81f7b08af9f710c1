/*
 * Small helpers for the tests in this folder: a file over bytes in memory, a function that reads a
 * file to its end, and a write file that records what it is given and can pretend to be full.
 */
#pragma once

#include "ombrel/io/IReadFile.h"
#include "ombrel/io/IWriteFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::io
{

/// The bytes must outlive the file.
inline boost::intrusive_ptr<IReadFile> fileOver(std::string_view bytes, const std::string& name = "memory")
{
    return createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), name);
}

/// Nothing for a null file or a failed read.
inline std::optional<std::string> contentsOf(const boost::intrusive_ptr<IReadFile>& file)
{
    // Reads from the current position, so on a file already part read it returns just the rest. An
    // empty file gives an empty string, which differs from nothing.
    const auto bytes = file ? file->readRemaining() : std::nullopt;
    return bytes ? std::optional(std::string(bytes->begin(), bytes->end())) : std::nullopt;
}

/// Collects what is written, until it is full.
struct CRecordingFile : IWriteFile
{
    std::string bytes;
    size_t capacity = SIZE_MAX;

    int32_t write(const void* buffer, uint32_t size) override
    {
        // Set capacity no lower than what is already recorded, or this subtraction wraps round. A
        // count smaller than size tells the caller that the file is full.
        const size_t count = std::min<size_t>(size, capacity - bytes.size());
        bytes.append(static_cast<const char*>(buffer), count);
        return static_cast<int32_t>(count);
    }
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(bytes.size()); }
    const char* getFileName() const override { return "recording"; }
    const char* getFullPath() const override { return getFileName(); }
};

}  // namespace ombrel::io
