/*
 * Builds a table of the files in a zip, so that a lookup by name gives the byte range of a stored
 * one. The constructor checks the last bytes for an index tag: if it is there, the index alone
 * fills the table, otherwise the local headers are walked from the start of the file, with the
 * central directory supplying sizes that a streamed entry leaves out. Either way entries pass
 * through one function that turns the name into a key and rejects stored ranges beyond the end of
 * the file. Compressed entries are kept too, but a lookup only logs and refuses them.
 */
#include "io/ZipArchive.h"

#include "core/ByteReader.h"
#include "tny/Log.h"
#include "tny/System.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

namespace tny
{
namespace
{

constexpr std::string_view kIndexTag = "ZET_";
constexpr int kTrailerSize = 8;
constexpr int kLocalHeaderSize = 30;
constexpr int kDescriptorSize = 12;
constexpr uint32_t kZipSignature = 0x04034b50;
constexpr uint32_t kPackSignature = 0x05044c51;
constexpr uint16_t kHasDescriptor = 1 << 3;
// A name this long or longer ends the reading in both loaders, and the entries before it are kept.
constexpr uint32_t kNameLengthLimit = 1024;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr uint32_t kDirectorySignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr int kDirectoryRecordSize = 46;
constexpr int kEndRecordSize = 22;
constexpr int kMaxCommentLength = 0xFFFF;

/// What a zip's central directory says of the entry whose local header lies at an offset.
struct DirectoryFacts
{
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
};

/// The central directory of an ordinary zip, by local header offset; empty for the engine's own zip-like archives,
/// which have none. `read` (offset, size) gives as many bytes of the archive as there are.
template <typename Read>
std::unordered_map<uint32_t, DirectoryFacts> ReadDirectory(int fileSize, Read read)
{
    std::unordered_map<uint32_t, DirectoryFacts> facts;
    // The end record can be followed by a comment of up to 65535 bytes, so it starts somewhere in
    // the last 65557 bytes.
    const int tailStart = std::max(0, fileSize - kEndRecordSize - kMaxCommentLength);
    const auto tail = read(tailStart, fileSize - tailStart);
    // Searches backwards, so the last signature in the file wins, and starts where a whole end
    // record still fits.
    for (int at = static_cast<int>(tail.size()) - kEndRecordSize; at >= 0; --at)
    {
        ByteReader end(std::span<const uint8_t>(tail).subspan(static_cast<size_t>(at)));
        if (end.Read<uint32_t>() != kEndSignature)
            continue;
        end.Skip(6);  // disk numbers and this disk's entries
        const auto count = end.Read<uint16_t>();
        const auto size = end.Read<uint32_t>();
        const auto offset = end.Read<uint32_t>();
        // The directory lies before its end record: sizes that say otherwise are not believed.
        const int64_t endOffset = tailStart + at;
        // The 64-bit sum keeps two large 32-bit fields from wrapping round to a small total.
        // Passing the test also keeps both values within the int range of the casts below.
        if (int64_t{offset} + size > endOffset)
            break;
        const auto records = read(static_cast<int>(offset), static_cast<int>(size));
        ByteReader directory(records);
        for (unsigned i = 0; i < count && directory.Read<uint32_t>() == kDirectorySignature; ++i)
        {
            directory.Skip(12);  // versions, flags, method, time and date
            DirectoryFacts entry;
            entry.crc = directory.Read<uint32_t>();
            entry.compressedSize = directory.Read<uint32_t>();
            entry.size = directory.Read<uint32_t>();
            const size_t variable =
                size_t{directory.Read<uint16_t>()} + directory.Read<uint16_t>() + directory.Read<uint16_t>();
            directory.Skip(8);  // disk and attributes
            const auto localOffset = directory.Read<uint32_t>();
            directory.Skip(variable);
            if (directory.HasOverrun())
                break;
            facts.emplace(localOffset, entry);
        }
        break;
    }
    return facts;
}

}  // namespace

ZipArchive::ZipArchive(FileInterface& file, bool caseInsensitive, bool ignorePaths)
    : ArchiveInterface(file), m_caseInsensitive(caseInsensitive), m_ignorePaths(ignorePaths),
      m_fileSize(file.MeasureSize())
{
    const auto bytes = ReadAt(file, m_fileSize - kTrailerSize, kTrailerSize);
    ByteReader trailer(bytes);
    if (trailer.TakeText(kIndexTag.size()) == kIndexTag)
    {
        m_valid = ReadIndex(file, trailer.Read<uint32_t>());
    }
    else if (m_fileSize >= 0)
    {
        ScanLocalHeaders(file);
        m_valid = true;
    }
    if (!m_valid)
        Log(kLogError, "Could not load file %s\n\n", GetPath().c_str());
}

bool ZipArchive::ReadIndex(FileInterface& file, uint32_t length)
{
    // The length covers the count, the entries and the trailer. Bounding it by the file size keeps
    // the start offset from going negative.
    if (length <= kTrailerSize || length > static_cast<uint32_t>(m_fileSize))
        return false;
    const int size = static_cast<int>(length);
    const auto index = ReadAt(file, m_fileSize - size, size - kTrailerSize);
    ByteReader reader(index);
    for (auto left = reader.Read<uint32_t>(); left > 0; --left)
    {
        const auto nameLength = reader.Read<uint32_t>();
        if (nameLength >= kNameLengthLimit)
            break;
        const std::string_view name = reader.TakeText(nameLength);
        Entry entry;
        entry.range.offset = reader.Read<uint32_t>();
        reader.Skip(sizeof(uint16_t));  // flags
        entry.compressed = reader.Read<uint16_t>() != 0;
        reader.Skip(sizeof(uint32_t));  // compressed size
        entry.range.size = reader.Read<uint32_t>();
        const auto extraLength = reader.Read<uint16_t>();
        // A read past the end fails the whole index, before the entry made from it is added.
        if (reader.HasOverrun())
            return false;
        // Works back from the data to the start of the local header. Data at 100 with a 10-byte
        // name and no extra bytes gives 100 - 30 - 10 = 60. Signed 64-bit arithmetic and the floor
        // of 0 keep a too small offset from wrapping.
        entry.headerOffset = static_cast<uint32_t>(
            std::max<int64_t>(0, int64_t{entry.range.offset} - kLocalHeaderSize - nameLength - extraLength));
        Add(name, entry);
    }
    DropOverlaps();
    return true;
}

void ZipArchive::DropOverlaps()
{
    // Holds copies of entry and key, since erasing from the map below would leave references into
    // it dangling.
    std::vector<std::pair<Entry, std::string>> stored;
    for (const auto& [key, entry] : m_entries)
        if (!entry.compressed)
            stored.emplace_back(entry, key);
    std::ranges::sort(stored, [](const auto& a, const auto& b) { return a.first.range.offset < b.first.range.offset; });
    for (size_t i = 0; i + 1 < stored.size(); ++i)
    {
        const auto& [entry, key] = stored[i];
        const auto& [next, nextKey] = stored[i + 1];
        // Only neighbours by offset are compared, and the earlier one is dropped. An entry at 100
        // of size 50 ends at 150, so a next header at 140 drops it, while one at 150 does not.
        if (int64_t{entry.range.offset} + entry.range.size > next.headerOffset)
        {
            Log(kLogError, "Archive %s: %s runs into %s\n", GetPath().c_str(), key.c_str(), nextKey.c_str());
            m_entries.erase(key);
        }
    }
}

void ZipArchive::ScanLocalHeaders(FileInterface& file)
{
    const auto directory = ReadDirectory(m_fileSize, [&](int offset, int size) { return ReadAt(file, offset, size); });
    std::vector<Scanned> scanned;
    for (int64_t position = 0; position + kLocalHeaderSize <= m_fileSize;)
    {
        const auto headerOffset = static_cast<uint32_t>(position);
        const auto bytes = ReadAt(file, static_cast<int>(position), kLocalHeaderSize);
        ByteReader header(bytes);
        const auto signature = header.Read<uint32_t>();
        header.Skip(sizeof(uint16_t));  // version
        const auto flags = header.Read<uint16_t>();
        const auto method = header.Read<uint16_t>();
        header.Skip(sizeof(uint32_t));  // time and date
        auto crc = header.Read<uint32_t>();
        auto compressedSize = header.Read<uint32_t>();
        auto size = header.Read<uint32_t>();
        const auto nameLength = header.Read<uint16_t>();
        const auto extraLength = header.Read<uint16_t>();
        // Any other signature ends the walk quietly, as the first central directory record does in
        // an ordinary zip.
        if ((signature != kZipSignature && signature != kPackSignature) || nameLength >= kNameLengthLimit)
            break;

        position += kLocalHeaderSize;
        const auto name = ReadAt(file, static_cast<int>(position), nameLength);
        position += nameLength + extraLength;
        const auto known = directory.find(headerOffset);
        int64_t descriptorAfterData = 0;
        if (flags & kHasDescriptor && known != directory.end())
        {
            // An ordinary zip written as a stream: the sizes follow the data, and the directory has them too.
            crc = known->second.crc;
            compressedSize = known->second.compressedSize;
            size = known->second.size;
            // A descriptor after the data may or may not begin with a signature, so the next four
            // bytes decide between skipping 16 and 12.
            const auto after =
                ReadAt(file, static_cast<int>(std::min<int64_t>(position + compressedSize, INT32_MAX)), 4);
            descriptorAfterData =
                ByteReader(after).Read<uint32_t>() == kDescriptorSignature ? kDescriptorSize + 4 : kDescriptorSize;
        }
        else if (flags & kHasDescriptor)
        {
            // Unlike in an ordinary zip, the descriptor comes before the data.
            const auto descriptorBytes = ReadAt(file, static_cast<int>(position), kDescriptorSize);
            ByteReader descriptor(descriptorBytes);
            crc = descriptor.Read<uint32_t>();
            compressedSize = descriptor.Read<uint32_t>();
            size = descriptor.Read<uint32_t>();
            // The data starts after the descriptor here. A header at 0 with a 5-byte name and no
            // extra bytes puts the descriptor at 35 and the data at 47; 100 bytes of data then put
            // the next header at 147.
            position += kDescriptorSize;
        }
        scanned.push_back({std::string(ByteReader(name).TakeText(nameLength)),
                           {{static_cast<uint32_t>(position), size}, method != 0, headerOffset},
                           crc});
        position += int64_t{compressedSize} + descriptorAfterData;
    }
    AddChecked(file, scanned);
}

void ZipArchive::AddChecked(FileInterface& file, const std::vector<Scanned>& entries)
{
    for (const Scanned& scanned : entries)
    {
        const ArchiveRange& range = scanned.entry.range;
        // Stored ranges that leave the file skip the CRC check, since Add rejects and logs them.
        // Compressed data is not checked because a zip's CRC covers the unpacked bytes.
        if (!scanned.entry.compressed && range.FitsIn(m_fileSize))
        {
            const auto bytes = ReadAt(file, static_cast<int>(range.offset), static_cast<int>(range.size));
            if (bytes.size() != range.size || crc32_z(0, bytes.data(), bytes.size()) != scanned.crc)
            {
                Log(kLogError, "Archive %s holds a damaged %s\n", GetPath().c_str(), scanned.name.c_str());
                continue;
            }
        }
        Add(scanned.name, scanned.entry);
    }
}

void ZipArchive::Add(std::string_view name, const Entry& entry)
{
    // Compressed entries enter without a range check, because their range is never handed out. A
    // later entry with the same key replaces an earlier one.
    if (entry.compressed || entry.range.FitsIn(m_fileSize))
        m_entries.insert_or_assign(Key(name), entry);
    else
        Log(kLogError, "Archive %s ends inside %s\n", GetPath().c_str(), std::string(name).c_str());
}

std::string ZipArchive::Key(std::string_view path) const
{
    // Both storing and looking up go through here, so the two spell a name alike. With paths
    // ignored, files of the same name in different folders share a key.
    if (m_ignorePaths)
        path = FileName(path);
    return m_caseInsensitive ? ToLower(path) : std::string(path);
}

std::optional<ArchiveRange> ZipArchive::Find(const std::string& path) const
{
    const auto found = m_entries.find(Key(path));
    if (found == m_entries.end())
        return std::nullopt;
    if (found->second.compressed)
    {
        Log(kLogError, "Archive file %s has unsupported compression method.\n", path.c_str());
        return std::nullopt;
    }
    Log(kLogTrace, "Found file %s\n", path.c_str());
    return found->second.range;
}

}  // namespace tny
