/*
 * Serves reads from a block of memory, either borrowed or shared with the clones. The position
 * stays between 0 and the size, and reading and seeking both rely on that.
 */
#include "ombrel/io/CMemoryReadFile.h"

#include <algorithm>
#include <cstring>

namespace ombrel::io
{

// A negative size is treated as an empty file.
CMemoryReadFile::CMemoryReadFile(const void* data, int32_t size, std::string name)
    : m_data(static_cast<const uint8_t*>(data)), m_size(std::max(size, 0)), m_name(std::move(name))
{
}

CMemoryReadFile::CMemoryReadFile(memory::Block block, int32_t size, std::string name)
    : CMemoryReadFile(block.get(), size, std::move(name))
{
    // The delegated constructor has already stored the raw pointer; moving the block hands over
    // ownership without moving the bytes.
    m_owner = std::move(block);
}

int32_t CMemoryReadFile::read(void* buffer, uint32_t size)
{
    // Compared in 64 bits, so a request above the int32_t range is cut rather than turned
    // negative. At position 90 of 100, a request for 20 gives 10.
    const auto count = static_cast<int32_t>(std::min<int64_t>(size, m_size - m_position));
    if (count > 0)
        std::memcpy(buffer, m_data + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

bool CMemoryReadFile::readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData)
{
    const int32_t count = seek(offset) ? read(buffer, size) : 0;
    // The callback runs before this returns. Reading nothing counts as failure, a short read does
    // not; the read also moves the file's position.
    completion(count, count == 0, this, userData);
    return true;
}

bool CMemoryReadFile::seek(int32_t position, bool relative)
{
    // The sum is made in 64 bits, so a large relative step is refused instead of wrapping round.
    const int64_t target = int64_t(position) + (relative ? m_position : 0);
    if (target < 0 || target > m_size)
        return false;
    m_position = static_cast<int32_t>(target);
    return true;
}

boost::intrusive_ptr<IReadFile> CMemoryReadFile::clone(bool keepPosition) const
{
    const auto copy = makeCounted<CMemoryReadFile>(*this);
    if (!keepPosition)
        copy->m_position = 0;
    return copy;
}

const uint8_t* CMemoryReadFile::getMemoryBuffer(int32_t* position) const
{
    if (position)
        *position = m_position;
    return m_data;
}

boost::intrusive_ptr<IReadFile> createMemoryFile(const void* data, int32_t size, const std::string& name)
{
    return makeCounted<CMemoryReadFile>(data, size, name);
}

boost::intrusive_ptr<IReadFile> createMemoryFile(memory::Block block, int32_t size, const std::string& name)
{
    return makeCounted<CMemoryReadFile>(std::move(block), size, name);
}

}  // namespace ombrel::io
