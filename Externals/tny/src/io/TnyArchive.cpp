/*
 * Reads the table of contents of an archive whose entries are known only by two hashes of their
 * names. Load checks the table and its entries against the file's size and keeps them with the two
 * seeds; Find hashes a name with the same seeds and does a binary search. There can be one table
 * for full paths and one for bare file names, and the constructor's flag picks which is used.
 */
#include "io/TnyArchive.h"

#include "core/ByteReader.h"
#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>

namespace tny
{
namespace
{

constexpr std::string_view kMagic = "Tnyarch1";
constexpr int kHeaderSize = 128;
constexpr int kEntrySize = 16;

struct Header
{
    char magic[8];
    uint32_t reserved;
    uint32_t debugNameFormat;
    uint32_t entryCount;
    uint32_t debugTextSize;
    uint32_t fileNameTable;
    uint32_t fullPathTable;
    uint32_t debugTables[3];
    uint32_t seeds[2];
};
// The header is read as one block, so the struct must match the stored layout without padding.
static_assert(sizeof(Header) == 52);

uint32_t MurmurHash2(std::string_view key, uint32_t seed)
{
    constexpr uint32_t kMultiplier = 0x5bd1e995;
    constexpr int kShift = 24;

    ByteReader reader({reinterpret_cast<const uint8_t*>(key.data()), key.size()});
    uint32_t hash = seed ^ static_cast<uint32_t>(key.size());
    while (reader.Remaining() >= sizeof(uint32_t))
    {
        uint32_t word = reader.Read<uint32_t>() * kMultiplier;
        word = (word ^ (word >> kShift)) * kMultiplier;
        hash = (hash * kMultiplier) ^ word;
    }
    // One to three bytes may remain and go in together: a key of 10 bytes takes two rounds and
    // then this step.
    if (reader.Remaining() > 0)
        hash = (hash ^ reader.Read<uint32_t>()) * kMultiplier;
    hash = (hash ^ (hash >> 13)) * kMultiplier;
    return hash ^ (hash >> 15);
}

}  // namespace

bool TnyArchive::HasMagic(FileInterface& file)
{
    const auto bytes = ReadAt(file, 0, kHeaderSize);
    // A file shorter than the full header is turned down even if it starts with the magic.
    return bytes.size() == kHeaderSize && ByteReader(bytes).TakeText(kMagic.size()) == kMagic;
}

// The magic is not looked at again here, so callers ask HasMagic first.
TnyArchive::TnyArchive(FileInterface& file, bool fullPathKeys) : ArchiveInterface(file), m_fullPathKeys(fullPathKeys)
{
    m_valid = Load(file);
}

bool TnyArchive::Load(FileInterface& file)
{
    const int fileSize = file.MeasureSize();
    const auto header = ByteReader(ReadAt(file, 0, kHeaderSize)).Read<Header>();
    const uint32_t tableOffset = m_fullPathKeys ? header.fullPathTable : header.fileNameTable;
    if (tableOffset == 0)
    {
        Log(kLogAssertion, "Error: missing hash table in archive %s\n", GetPath().c_str());
        return false;
    }
    // In 32 bits, 0x10000000 entries of 16 bytes would wrap to 0 and pass the check below. A
    // failed measurement of -1 is turned down there too.
    const int64_t tableSize = int64_t{header.entryCount} * kEntrySize;
    if (tableOffset + tableSize > fileSize)
    {
        Log(kLogAssertion, "Error reading data (hash table) in archive %s\n", GetPath().c_str());
        return false;
    }

    // Both casts fit, because the sum was just held to a size that is an int.
    const auto table = ReadAt(file, static_cast<int>(tableOffset), static_cast<int>(tableSize));
    for (ByteReader reader(table); reader.Remaining() > 0;)
    {
        Entry& entry = m_entries.emplace_back();
        entry.hashes.first = reader.Read<uint32_t>();
        entry.hashes.second = reader.Read<uint32_t>();
        // The size is stored before the offset, the reverse of their order in ArchiveRange.
        entry.range.size = reader.Read<uint32_t>();
        entry.range.offset = reader.Read<uint32_t>();
        if (!entry.range.FitsIn(fileSize))
        {
            Log(kLogAssertion, "Invalid archive file %s!\n", GetPath().c_str());
            return false;
        }
    }
    m_seeds = {header.seeds[0], header.seeds[1]};
    return true;
}

std::optional<ArchiveRange> TnyArchive::Find(const std::string& path) const
{
    // Case is ignored, and without full paths the folders are dropped: "Music/A.mp3" becomes
    // "a.mp3".
    const std::string key = ToLower(m_fullPathKeys ? path : FileName(path));
    const Hashes hashes{MurmurHash2(key, m_seeds.first), MurmurHash2(key, m_seeds.second)};
    // This needs entries sorted by their hashes. Load keeps the stored order, so the archive must
    // already be sorted.
    const auto entry = std::ranges::lower_bound(m_entries, hashes, {}, &Entry::hashes);
    if (entry == m_entries.end() || entry->hashes != hashes)
        return std::nullopt;
    Log(kLogTrace, "Found file %s\n", path.c_str());
    return entry->range;
}

}  // namespace tny
