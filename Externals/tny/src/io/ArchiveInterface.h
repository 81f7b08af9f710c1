#pragma once

#include "tny/FileInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tny
{

/// Where a file's bytes lie in its archive.
struct ArchiveRange
{
    uint32_t offset = 0;
    uint32_t size = 0;

    bool FitsIn(int64_t archiveSize) const { return int64_t{offset} + size <= archiveSize; }
};

/// The table of contents of a sound archive.
class ArchiveInterface
{
public:
    virtual ~ArchiveInterface() = default;

    virtual std::optional<ArchiveRange> Find(const std::string& path) const = 0;
    virtual int GetFileCount() const = 0;
    /// True when entries are found by the hashes of their names, which the archive does not keep.
    virtual bool IsHashed() const = 0;

    const std::string& GetPath() const { return m_path; }
    bool IsValid() const { return m_valid; }

protected:
    explicit ArchiveInterface(const FileInterface& file) : m_path(file.GetFilePath()) {}

    static std::string_view FileName(std::string_view path) { return path.substr(path.find_last_of("/\\") + 1); }

    /// As many of the bytes at `offset` as the file has.
    static std::vector<uint8_t> ReadAt(FileInterface& file, int offset, int size)
    {
        std::vector<uint8_t> bytes(size);
        bytes.resize(file.Seek(offset, SeekOrigin::Start) == 0 ? file.Read(bytes.data(), 1, size) : 0);
        return bytes;
    }

    bool m_valid = false;

private:
    std::string m_path;
};

}  // namespace tny
