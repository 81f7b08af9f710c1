#include "io/ArchiveFile.h"

#include <algorithm>

namespace tny
{

ArchiveFile::ArchiveFile(std::string path, std::FILE* archive, ArchiveRange range)
    : FileInterface(std::move(path), archive), m_offset(static_cast<int>(range.offset)),
      m_size(static_cast<int>(range.size))
{
    FileInterface::Seek(m_offset, SeekOrigin::Start);
}

int ArchiveFile::Read(void* buffer, int itemSize, int count)
{
    if (itemSize < 1 || m_position < 0)
        return 0;
    const int items = FileInterface::Read(buffer, itemSize, std::min(count, (m_size - m_position) / itemSize));
    m_position += items * itemSize;
    return items;
}

int ArchiveFile::Seek(int offset, SeekOrigin origin)
{
    int64_t target = offset;
    if (origin == SeekOrigin::Current)
        target += m_position;
    else if (origin == SeekOrigin::End)
        target += m_size;

    if (target < 0 || target > m_size)
    {
        m_position = target < 0 ? -1 : m_size;
        return -1;
    }
    const int result = FileInterface::Seek(m_offset + static_cast<int>(target), SeekOrigin::Start);
    if (result == 0)
        m_position = static_cast<int>(target);
    return result;
}

}  // namespace tny
