/*
 * Walks the archive's records from the start of the file, unscrambles their headers and builds a
 * sorted table from which entries are later read whole into memory. The walk runs in the
 * constructor, before other threads can have the reader, and so takes no lock. Later reads go
 * through readAt(), which guards the file's position. Only headers are scrambled, not the data,
 * and the first record must be read first because its length completes the key for them all.
 */
#include "Data/Archives/CScrambledZipReader.h"

#include "App/Core/Log.h"
#include "ombrel/Log.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/archive/Inflate.h"

#include <limits>

using boost::intrusive_ptr;
using ombrel::io::IReadFile;

namespace
{

constexpr std::string_view kRecordMagic = "SB";
// Begins an archive without records. It passes isScrambledZipFile(), but the walk in readEntries()
// finds no record magic and leaves the table empty.
constexpr std::string_view kEmptyArchive = "SEND";
/// The key is this followed by the length of the archive's first header, in decimal.
constexpr char kKeyPrefix[] = "speedhall2:";

constexpr size_t kMaxHeaderSize = 1088;
constexpr size_t kMaxNameLength = 1027;
// createMemoryFile() is given the size as an int32_t, so a larger entry is refused while its
// header is parsed.
constexpr uint32_t kMaxFileSize = std::numeric_limits<int32_t>::max();
constexpr uint16_t kHasDescriptor = 0x8;
constexpr uint16_t kMethodDeflate = 8;

bool ReadMagic(IReadFile& file, std::string_view magic)
{
    std::string found(magic.size(), '\0');
    return file.readExactly(found.data(), found.size()) && found == magic;
}

void ReadSizes(ombrel::core::ByteReader& header, SCustomScrambledZipEntry& entry)
{
    header.readU32();  // CRC-32
    entry.packedSize = header.readU32();
    entry.uncompressedSize = header.readU32();
}

// The fields must be read in this order. They are not checked one by one; ok() at the end answers
// for the whole header.
std::optional<SCustomScrambledZipEntry> ParseHeader(ombrel::core::ByteReader header)
{
    SCustomScrambledZipEntry entry;
    header.readU16();  // Version needed to extract
    const uint16_t flags = header.readU16();
    entry.deflated = header.readU16() == kMethodDeflate;
    header.readU32();  // Time and date
    ReadSizes(header, entry);
    const uint16_t nameLength = header.readU16();
    const uint16_t extraLength = header.readU16();
    entry.lookupName = header.readText(nameLength);
    header.skip(extraLength);
    // With this flag a second set of sizes stands inside the header, after the extra field, and
    // replaces the first. In an ordinary zip the descriptor comes after the data.
    if (flags & kHasDescriptor)
        ReadSizes(header, entry);

    // openFileByIndex() allocates the uncompressed size, so it has to be believable. A stored
    // entry is read by that size and must not reach past its packed bytes.
    const bool plausible = entry.deflated
                               ? ombrel::io::isPlausibleInflatedSize(entry.uncompressedSize, entry.packedSize)
                               : entry.uncompressedSize <= entry.packedSize;
    if (!header.ok() || nameLength > kMaxNameLength || !plausible || entry.uncompressedSize > kMaxFileSize)
        return std::nullopt;
    return entry;
}

}  // namespace

bool CScrambledZipReader::isScrambledZipFile(IReadFile& file)
{
    const int32_t position = file.getPos();
    // The seek is repeated for each magic, since the first comparison has already moved the
    // position.
    const auto startsWith = [&](std::string_view magic) { return file.seek(0) && ReadMagic(file, magic); };
    const bool scrambled = startsWith(kRecordMagic) || startsWith(kEmptyArchive);
    file.seek(position);
    return scrambled;
}

CScrambledZipReader::CScrambledZipReader(intrusive_ptr<IReadFile> file, ombrel::io::SArchiveNaming naming)
    : m_file(std::move(file)), m_naming(naming)
{
    readEntries();
}

intrusive_ptr<IReadFile> CScrambledZipReader::openFile(std::string_view name)
{
    const int position = findFile(name);
    return position < 0 ? nullptr : openFileByIndex(position);
}

intrusive_ptr<IReadFile> CScrambledZipReader::openFileByIndex(int position)
{
    const SCustomScrambledZipEntry& entry = m_entries[position];
    ombrel::memory::Block block = ombrel::memory::allocateBlock(entry.uncompressedSize);
    if (!block)
    {
        ombrel::logWithHint("Not enough memory for decompressing", entry.lookupName.c_str(), ombrel::ELL_ERROR);
        return nullptr;
    }

    std::vector<uint8_t> packed(entry.deflated ? entry.packedSize : 0);
    // A deflated entry is read into `packed` and inflated after readAt() has released the lock, so
    // threads can inflate at once. A stored entry goes straight into the block.
    const bool whole = entry.deflated ? readAt(entry.dataOffset, packed.data(), entry.packedSize) &&
                                            ombrel::io::inflateRaw(packed, {block.get(), entry.uncompressedSize})
                                      : readAt(entry.dataOffset, block.get(), entry.uncompressedSize);
    if (!whole)
    {
        ombrel::logWithHint("Error decompressing", entry.lookupName.c_str(), ombrel::ELL_ERROR);
        return nullptr;
    }
    return ombrel::io::createMemoryFile(std::move(block), static_cast<int32_t>(entry.uncompressedSize),
                                        entry.lookupName);
}

void CScrambledZipReader::readEntries()
{
    std::vector<SCustomScrambledZipEntry> entries;
    m_file->seek(0);
    // readEntryHeader() stops just past a record's data, where the next magic should be. Other
    // bytes or the end of the file end the walk normally, and entries found before a damaged
    // record are kept.
    for (int32_t offset = 0; ReadMagic(*m_file, kRecordMagic); offset = m_file->getPos())
    {
        auto entry = readEntryHeader();
        if (!entry)
        {
            LogError("%s: the record at offset %d is damaged", getArchiveName(), offset);
            break;
        }
        entries.push_back(std::move(*entry));
    }
    ombrel::io::sortEntries(entries);
    m_entries = std::move(entries);
}

std::optional<SCustomScrambledZipEntry> CScrambledZipReader::readEntryHeader()
{
    uint16_t size = 0;
    uint8_t header[kMaxHeaderSize];
    // The length is checked against the buffer before the header is read into it.
    if (!m_file->readExactly(&size, sizeof size) || size > kMaxHeaderSize || !m_file->readExactly(header, size))
        return std::nullopt;

    // Set by the first record alone; later headers use the same text even when their lengths
    // differ.
    if (m_keyText.empty())
        m_keyText = kKeyPrefix + std::to_string(size);
    // The key repeats, and starts anew with each header. A first header of 52 bytes makes a text
    // of 13 characters, so byte 13 is combined with character 0 again.
    for (size_t i = 0; i < size; ++i)
        header[i] ^= static_cast<uint8_t>(m_keyText[i % m_keyText.size()]);

    auto entry = ParseHeader({header, size});
    // The data must fit in what is left of the file. This also keeps the packed size in range for
    // the cast in the seek below.
    if (!entry || entry->packedSize > static_cast<uint32_t>(m_file->getSize() - m_file->getPos()))
        return std::nullopt;
    entry->lookupName = m_naming.makeKey(entry->lookupName);
    // Noted before the seek, while the position is still at the start of the data.
    entry->dataOffset = m_file->getPos();
    m_file->seek(static_cast<int32_t>(entry->packedSize), true);
    return entry;
}

bool CScrambledZipReader::readAt(int32_t offset, uint8_t* buffer, uint32_t size)
{
    // Seek and read share one lock; otherwise another thread could move the position between them.
    const std::scoped_lock lock(m_fileMutex);
    return m_file->seek(offset) && m_file->readExactly(buffer, size);
}
