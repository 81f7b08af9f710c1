/*
 * Maps reads and seeks in one archived file onto offsets in the whole archive. The position is
 * kept here, not in the handle.
 */
#include "io/ArchiveFile.h"

#include <algorithm>

namespace tny
{

ArchiveFile::ArchiveFile(std::string path, std::FILE* archive, ArchiveRange range)
    : FileInterface(std::move(path), archive), m_offset(range.offset), m_size(static_cast<int>(range.size))
{
}

int ArchiveFile::Read(void* buffer, int itemSize, int count)
{
    if (itemSize < 1 || m_position < 0)
        return 0;
    // Only whole items are read: with 10 bytes left and items of 4, at most 2.
    const int wanted = std::min(count, (m_size - m_position) / itemSize);
    if (!buffer || wanted < 1)
        return 0;
    const size_t bytes =
        kFileCallbacks.readAt(buffer, size_t(wanted) * itemSize, m_offset + m_position, GetFilePointer());
    const int items = static_cast<int>(bytes / itemSize);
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
        // Past the end the position stops at the end; before the start it blocks reads until
        // another seek. Both report failure.
        m_position = target < 0 ? -1 : m_size;
        return -1;
    }
    m_position = static_cast<int>(target);
    return 0;
}

}  // namespace tny
