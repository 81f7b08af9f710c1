#pragma once

#include "io/ArchiveInterface.h"
#include "tny/FileInterface.h"

namespace tny
{

/// A read-only window on an archive, on a handle of its own that reads at offsets, so that windows on one open archive
/// never move each other.
class ArchiveFile final : public FileInterface
{
public:
    /// Takes over `archive`.
    ArchiveFile(std::string path, std::FILE* archive, ArchiveRange range);

    int Read(void* buffer, int itemSize, int count) override;
    int Write(const void*, int, int) override { return 0; }
    int Seek(int offset, SeekOrigin origin) override;
    int Tell() override { return m_position; }
    int64_t GetStartInHandle() const override { return m_offset; }

private:
    int64_t m_offset;  ///< in the archive file
    int m_size;
    int m_position = 0;  ///< -1 after a seek before the start
};

}  // namespace tny
