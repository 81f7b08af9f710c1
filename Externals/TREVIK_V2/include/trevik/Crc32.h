#pragma once

#include <cstddef>
#include <cstdint>

namespace trevik
{

/// Advances a running CRC-32 (reflected polynomial 0xEDB88320, no final complement) over the bytes. Null bytes
/// are reported as a library error and give 0.
uint32_t Crc32Update(uint32_t running, const void* bytes, size_t length);

/// The standard CRC-32 of the bytes, the value that zlib's crc32 gives; "123456789" gives 0xCBF43926.
uint32_t Crc32(const void* bytes, size_t length);

}  // namespace trevik
