/*
 * Reads a pak's table once, in the constructor, and then opens entries as ranges of the archive.
 * Each row is checked against the file before the sorted table is kept, so createAndOpenFile() can
 * use offsets and sizes without testing them again. The table does not change afterwards and needs
 * no lock; the source's position is shared and does.
 */
#include "Data/Archives/CCustomPakReader.h"

#include "Data/CBinaryStream.h"
#include "ombrel/core/ByteReader.h"

using boost::intrusive_ptr;
using ombrel::core::ByteReader;
using ombrel::io::IReadFile;

namespace
{

constexpr int64_t kHeaderSize = 16;
constexpr int64_t kRowSize = 16;
constexpr int kLinkFlag = 0x10000;
/// A pak has no signature of its own, and a plain zip could pass for an empty one.
constexpr int kZipSignature = 0x504B0304;

/// Empty when the file does not hold that many bytes.
std::vector<uint8_t> ReadBlock(IReadFile& file, int64_t size)
{
    // The size can come from the file, so it is compared with the bytes left before memory is
    // allocated for it.
    if (size > file.getSize() - file.getPos())
        return {};
    std::vector<uint8_t> block(size);
    if (!file.readExactly(block.data(), block.size()))
        block.clear();
    return block;
}

intrusive_ptr<IReadFile> FollowLink(IReadFile& link)
{
    // The link's data is a 16-bit length followed by the path. The target is wrapped with the
    // link's own name and the target's full size.
    const auto bytes = ReadBlock(link, link.getSize());
    ByteReader reader(bytes);
    const std::string path(reader.readText(reader.readU16()));
    auto target = reader.ok() ? ombrel::io::createReadFile(path) : nullptr;
    return target ? ombrel::io::createZipPoolReadFile(link.getFileName(), target, target->getSize()) : nullptr;
}

}  // namespace

CCustomPakReader::CCustomPakReader(intrusive_ptr<IReadFile> source, ombrel::io::SArchiveNaming naming)
    : m_source(std::move(source)), m_naming(naming)
{
    m_valid = m_source && readFileTable();
}

intrusive_ptr<IReadFile> CCustomPakReader::createAndOpenFile(std::string_view name)
{
    const int position = findFile(name);
    if (position < 0)
        return nullptr;

    const SCustomPakFileEntry& entry = m_entries[position];
    intrusive_ptr<IReadFile> file;
    {
        // The entry reads through a clone of the source, so it is free of other threads' reads.
        const std::scoped_lock lock(m_sourceMutex);
        // The range is given no offset and starts where this seek leaves the source, so both steps
        // need the same lock.
        if (m_source->seek(entry.offset))
            file = ombrel::io::createRangeReadFile(entry.lookupName, *m_source, entry.size);
    }
    return file && entry.isLink ? FollowLink(*file) : file;
}

bool CCustomPakReader::readFileTable()
{
    int unused = 0, namesEnd = 0, namesStart = 0, count = 0;
    CBinaryStream header(ReadBlock(*m_source, kHeaderSize));
    header.Read(unused, namesEnd, namesStart, count);
    if (header.HasFailed() || unused == kZipSignature)
        return false;
    // A pak without entries is valid; look-ups in it find nothing.
    if (count < 1)
        return true;

    CBinaryStream table(ReadBlock(*m_source, kRowSize * count));
    // The names follow the rows directly. The two header values serve only for the block's size:
    // 1100 and 1000 give 100 bytes.
    const auto names = ReadBlock(*m_source, std::max<int64_t>(int64_t{namesEnd} - namesStart, 0));
    std::vector<SCustomPakFileEntry> entries;
    for (int i = 0; i < count; ++i)
    {
        int offset = 0, size = 0, nameOffset = 0, flags = 0;
        table.Read(offset, size, nameOffset, flags);
        ByteReader nameReader(names);
        nameReader.seek(static_cast<uint32_t>(nameOffset));
        const std::string_view name = nameReader.readCString();
        // Subtracting avoids a sum that could overflow: in a file of 1000 bytes, offset 900 allows
        // a size of up to 100. An offset past the end gives a negative limit, which no size meets.
        if (table.HasFailed() || !nameReader.ok() || offset < 0 || size < 0 || size > m_source->getSize() - offset)
            return false;
        entries.push_back({m_naming.makeKey(name), offset, size, (flags & kLinkFlag) != 0});
    }
    ombrel::io::sortEntries(entries);
    m_entries = std::move(entries);
    return true;
}
