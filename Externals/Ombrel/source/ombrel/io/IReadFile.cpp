/*
 * Builds all-or-nothing reads on top of `read`, which may deliver fewer bytes than were asked for.
 */
#include "ombrel/io/IReadFile.h"

#include <algorithm>
#include <limits>

namespace ombrel::io
{

bool IReadFile::readExactly(void* buffer, size_t size)
{
    // `read` reports its count as an int32_t, so a larger size could never be confirmed.
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    return size == 0 || read(buffer, static_cast<uint32_t>(size)) == static_cast<int32_t>(size);
}

std::optional<std::vector<uint8_t>> IReadFile::readRemaining()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(getSize() - getPos(), 0)));
    if (!readExactly(bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

}  // namespace ombrel::io
