#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tny
{

/// Finds labels by the CRC-32 of their lower-case form. A label whose checksum is taken is hashed with one more byte.
class LabelTable
{
public:
    LabelTable() = default;
    explicit LabelTable(std::vector<std::string> labels);

    /// The label's place in the list, or -1. Case matters only between labels that differ in nothing else.
    int Find(std::string_view label) const;

private:
    struct LabelHash
    {
        uint32_t checksum = 0;
        int index = -1;
    };

    const LabelHash* FindChecksum(uint32_t checksum) const;

    std::vector<std::string> m_labels;
    std::vector<LabelHash> m_hashes;  ///< sorted by checksum
};

}  // namespace tny
