#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrel::io
{

struct SCrcRecord
{
    std::string path;
    uint32_t crc = 0;
};

/// The records of a scrambled CRC list; nothing when the key is wrong or the file is damaged.
std::optional<std::vector<SCrcRecord>> parseCrcListFile(std::span<const uint8_t> bytes, int32_t key);

}  // namespace ombrel::io
