/*
 * Builds and searches a sorted list of label checksums. The constructor tries suffixes until a
 * label's checksum is free, and Find walks the same suffixes in the same order, so both depend on
 * Checksum giving the same results.
 */
#include "pack/LabelTable.h"

#include "tny/System.h"

#include <algorithm>
#include <zlib.h>

namespace tny
{
namespace
{

constexpr int kMaxSuffix = 255;

/// Suffix 0 is none.
uint32_t Checksum(std::string_view label, int suffix)
{
    std::string key = ToLower(label);
    if (suffix != 0)
        key += static_cast<char>(suffix);
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(key.data()), key.size()));
}

}  // namespace

LabelTable::LabelTable(std::vector<std::string> labels) : m_labels(std::move(labels))
{
    for (int index = 0; index < std::ssize(m_labels); ++index)
    {
        uint32_t checksum = Checksum(m_labels[index], 0);
        for (int suffix = 1; suffix <= kMaxSuffix && FindChecksum(checksum); ++suffix)
            checksum = Checksum(m_labels[index], suffix);
        // Inserting in order keeps the list sorted for the binary search that the next label
        // needs.
        m_hashes.insert(std::ranges::upper_bound(m_hashes, checksum, {}, &LabelHash::checksum), {checksum, index});
    }
}

const LabelTable::LabelHash* LabelTable::FindChecksum(uint32_t checksum) const
{
    const auto found = std::ranges::lower_bound(m_hashes, checksum, {}, &LabelHash::checksum);
    return found != m_hashes.end() && found->checksum == checksum ? &*found : nullptr;
}

int LabelTable::Find(std::string_view label) const
{
    int match = -1;
    for (int suffix = 0; suffix <= kMaxSuffix; ++suffix)
    {
        const LabelHash* entry = FindChecksum(Checksum(label, suffix));
        // The constructor would have used a free checksum, so no match can come after it.
        if (!entry)
            break;
        if (m_labels[entry->index] == label)
            return entry->index;
        // Labels "Intro" and "INTRO" share one chain: "INTRO" finds the second, "intro" the first.
        if (match < 0 && EqualsIgnoringCase(m_labels[entry->index], label))
            match = entry->index;
    }
    return match;
}

}  // namespace tny
