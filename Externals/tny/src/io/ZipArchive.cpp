#include "io/ZipArchive.h"

#include "core/ByteReader.h"
#include "tny/Log.h"
#include "tny/System.h"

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
constexpr uint32_t kNameLengthLimit = 1024;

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
        reader.Skip(sizeof(uint16_t));  // extra length
        if (reader.HasOverrun())
            return false;
        Add(name, entry);
    }
    return true;
}

void ZipArchive::ScanLocalHeaders(FileInterface& file)
{
    for (int64_t position = 0; position + kLocalHeaderSize <= m_fileSize;)
    {
        const auto bytes = ReadAt(file, static_cast<int>(position), kLocalHeaderSize);
        ByteReader header(bytes);
        const auto signature = header.Read<uint32_t>();
        header.Skip(sizeof(uint16_t));  // version
        const auto flags = header.Read<uint16_t>();
        const auto method = header.Read<uint16_t>();
        header.Skip(2 * sizeof(uint32_t));  // time and date, CRC
        auto compressedSize = header.Read<uint32_t>();
        auto size = header.Read<uint32_t>();
        const auto nameLength = header.Read<uint16_t>();
        const auto extraLength = header.Read<uint16_t>();
        if ((signature != kZipSignature && signature != kPackSignature) || nameLength >= kNameLengthLimit)
            return;

        position += kLocalHeaderSize;
        const auto name = ReadAt(file, static_cast<int>(position), nameLength);
        position += nameLength + extraLength;
        if (flags & kHasDescriptor)
        {
            // Unlike in an ordinary zip, the descriptor comes before the data.
            const auto descriptorBytes = ReadAt(file, static_cast<int>(position), kDescriptorSize);
            ByteReader descriptor(descriptorBytes);
            descriptor.Skip(sizeof(uint32_t));  // CRC
            compressedSize = descriptor.Read<uint32_t>();
            size = descriptor.Read<uint32_t>();
            position += kDescriptorSize;
        }
        Add(ByteReader(name).TakeText(nameLength), {{static_cast<uint32_t>(position), size}, method != 0});
        position += compressedSize;
    }
}

void ZipArchive::Add(std::string_view name, const Entry& entry)
{
    if (entry.compressed || entry.range.FitsIn(m_fileSize))
        m_entries.insert_or_assign(Key(name), entry);
    else
        Log(kLogError, "Archive %s ends inside %s\n", GetPath().c_str(), std::string(name).c_str());
}

std::string ZipArchive::Key(std::string_view path) const
{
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
