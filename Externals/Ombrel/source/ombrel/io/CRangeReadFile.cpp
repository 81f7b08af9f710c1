/*
 * Presents part of a parent file as a file of its own. Positions are kept relative to the window
 * and translated by adding its start; the parent is moved only when its position differs, and
 * requests are cut at the window's end.
 */
#include "ombrel/io/CRangeReadFile.h"

#include <algorithm>
#include <limits>

namespace ombrel::io
{

// The length is limited so that start plus length fits an int32_t: a start of 2147483600 leaves at
// most 47 bytes. The parent must not be null when the full path is left empty.
CRangeReadFile::CRangeReadFile(boost::intrusive_ptr<IReadFile> parent, int32_t start, int32_t length, std::string name,
                               std::string fullPath)
    : m_parent(std::move(parent)), m_start(std::max(start, 0)),
      m_length(std::clamp(length, 0, std::numeric_limits<int32_t>::max() - m_start)), m_name(std::move(name)),
      m_fullPath(std::move(fullPath))
{
    if (m_fullPath.empty())
        m_fullPath = std::string(m_parent->getFullPath()) + '/' + m_name;
}

int32_t CRangeReadFile::read(void* buffer, uint32_t size)
{
    if (m_position == m_length)
        return 0;
    // Another window on the same parent may have moved it since the last read.
    if (m_parent->getPos() != m_start + m_position && !m_parent->seek(m_start + m_position))
        return -1;

    const int32_t count = m_parent->read(buffer, clampToEnd(size));
    // An error result of -1 leaves the position where it was.
    m_position += std::max(count, 0);
    return count;
}

bool CRangeReadFile::readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData)
{
    if (offset < 0)
        return false;
    m_position = std::min(offset, m_length);
    // At or beyond the end the read is refused, and the callback does not run.
    if (m_position == m_length)
        return false;

    const uint32_t count = clampToEnd(size);
    // The position moves on when the read is requested, by the full count, without waiting for the
    // result.
    m_position += static_cast<int32_t>(count);
    return m_parent->readAsync(buffer, count, m_start + offset, completion, userData);
}

bool CRangeReadFile::seek(int32_t position, bool relative)
{
    // In a window of 100 at position 90, a relative step of 20 stops at 100, while an absolute 110
    // is refused.
    const int64_t target = relative ? std::min<int64_t>(int64_t(m_position) + position, m_length) : position;
    if (target < 0 || target > m_length || !m_parent->seek(m_start + static_cast<int32_t>(target)))
        return false;
    m_position = static_cast<int32_t>(target);
    return true;
}

boost::intrusive_ptr<IReadFile> CRangeReadFile::clone(bool keepPosition) const
{
    // The clone gets its own parent, so its reads do not disturb this one; its first read puts
    // that parent in place.
    const auto copy = makeCounted<CRangeReadFile>(m_parent->clone(false), m_start, m_length, m_name, m_fullPath);
    if (keepPosition)
        copy->m_position = m_position;
    return copy;
}

uint32_t CRangeReadFile::clampToEnd(uint32_t size) const
{
    return std::min(size, static_cast<uint32_t>(m_length - m_position));
}

boost::intrusive_ptr<IReadFile> createRangeReadFile(const std::string& name, const IReadFile& parent, int32_t length)
{
    // The window begins at the parent's current position.
    return makeCounted<CRangeReadFile>(parent.clone(true), parent.getPos(), length, name);
}

}  // namespace ombrel::io
