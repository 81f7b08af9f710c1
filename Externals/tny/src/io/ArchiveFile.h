#pragma once

#include "io/ArchiveInterface.h"
#include "tny/FileInterface.h"

namespace tny
{

/// A read-only window on an archive, with a file pointer of its own.
class ArchiveFile final : public FileInterface
{
public:
    ArchiveFile(std::string path, std::FILE* archive, ArchiveRange range);

    int Read(void* buffer, int itemSize, int count) override;
    int Write(const void*, int, int) override { return 0; }
    int Seek(int offset, SeekOrigin origin) override;
    int Tell() override { return m_position; }

private:
    int m_offset;
    int m_size;
    int m_position = 0;  ///< -1 after a seek before the start
};

}  // namespace tny
