/*
 * Reads a zip archive's directory once, at construction, and then opens entries by name or index.
 * `scan` starts from the end record at the tail of the file, walks the central directory and
 * checks each record against the local header it points to; one bad record rejects the whole
 * archive. Stored entries become windows on the archive, using pooled streams or fresh clones,
 * while deflated ones are unpacked into memory files. Opening reads through `m_file`, whose
 * position is shared, so those reads and the lending of streams happen under `m_mutex`.
 */
#include "ombrel/io/archive/CZipReader.h"

#include "ombrel/Log.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/archive/CZipPoolReadFile.h"
#include "ombrel/io/archive/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

namespace ombrel::io
{
namespace
{

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kDirectorySignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
// These sizes cover the fixed part of each record, signature included; names, extra fields and
// comments come on top.
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kZip64EndRecordSize = 56;
constexpr uint32_t kZip64LocatorSize = 20;
constexpr uint32_t kMaxCommentLength = 0xFFFF;
constexpr uint16_t kZip64ExtraTag = 0x0001;
/// A 16- or 32-bit field with all bits set says that the zip64 records hold the value.
constexpr uint16_t kZip64Count = 0xFFFF;
constexpr uint32_t kZip64Value = 0xFFFFFFFF;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagSizesFollowData = 1 << 3;

constexpr uint32_t kCrcChunkSize = 16384;

/// Empty when the range does not lie within the file.
std::vector<uint8_t> readRange(IReadFile& file, int64_t offset, int64_t size)
{
    // The sum is formed in 64 bits, so 32-bit fields cannot make it wrap. A range that passes also
    // has an offset that fits the cast, because `getSize` is itself an int32_t.
    if (offset < 0 || size < 0 || offset + size > file.getSize() || !file.seek(static_cast<int32_t>(offset)))
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.readExactly(bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}

/// The fields that the local header and the directory record have in common.
SZipFileHeader readHeader(core::ByteReader& reader)
{
    SZipFileHeader header;
    // The reader must stand just behind the signature or, in a directory record, behind the extra
    // version field that the local header lacks.
    reader.skip(2);  // version needed
    header.flags = reader.readU16();
    header.method = reader.readU16();
    reader.skip(4);  // time and date
    header.crc = reader.readU32();
    header.compressedSize = reader.readU32();
    header.uncompressedSize = reader.readU32();
    return header;
}

// `name` is a view, not a copy, so the directory's bytes must outlive the record, as they do in
// `scan`.
struct SDirectoryRecord
{
    SZipFileHeader header;
    uint32_t localHeaderOffset = 0;
    std::span<const uint8_t> name;
};

/// Replaces the fields that say that their value lies in the zip64 extra field by that value, in the field's order.
/// False when the extra field lacks one, or a value does not fit 32 bits.
bool readZip64Values(std::span<const uint8_t> extra, std::initializer_list<uint32_t*> fields)
{
    // Without a marked field the extra data is not needed, so a missing zip64 block is no error.
    if (std::ranges::none_of(fields, [](const uint32_t* field) { return *field == kZip64Value; }))
        return true;
    for (core::ByteReader blocks(extra); blocks.holds(4);)
    {
        const uint16_t tag = blocks.readU16();
        core::ByteReader block(blocks.readBytes(blocks.readU16()));
        if (!blocks.ok() || tag != kZip64ExtraTag)
            continue;
        for (uint32_t* field : fields)
        {
            // The block holds values for marked fields alone. If only the offset is marked, the
            // first eight bytes are the offset, so an unmarked field must not consume any.
            if (*field != kZip64Value)
                continue;
            const auto value = block.read<uint64_t>();
            if (!block.ok() || value > std::numeric_limits<uint32_t>::max())
                return false;
            *field = static_cast<uint32_t>(value);
        }
        return true;
    }
    return false;
}

std::optional<SDirectoryRecord> readDirectoryRecord(core::ByteReader& directory)
{
    if (directory.readU32() != kDirectorySignature)
        return std::nullopt;

    SDirectoryRecord record;
    directory.skip(2);  // version made by
    record.header = readHeader(directory);
    const size_t nameLength = directory.readU16();
    const size_t extraLength = directory.readU16();
    const size_t commentLength = directory.readU16();
    directory.skip(8);  // disk number and attributes
    record.localHeaderOffset = directory.readU32();
    record.name = directory.readBytes(nameLength);
    const auto extra = directory.readBytes(extraLength);
    // The list runs uncompressed size, compressed size, offset, as the zip64 block stores them,
    // although the record itself has the compressed size first.
    if (!directory.skip(commentLength) ||
        !readZip64Values(extra,
                         {&record.header.uncompressedSize, &record.header.compressedSize, &record.localHeaderOffset}))
        return std::nullopt;
    return record;
}

/// Where the end record starts: the last 22 bytes, or as many bytes earlier as the archive's comment is long.
std::optional<int64_t> findEndRecord(IReadFile& file)
{
    const int64_t size = file.getSize();
    // The comment's length is a 16-bit field, so the end record starts at most 65535 + 22 bytes
    // before the end. In a file of 100000 bytes the search reaches back to offset 34443.
    const int64_t earliest = std::max<int64_t>(0, size - kEndRecordSize - kMaxCommentLength);
    const auto tail = readRange(file, earliest, size - earliest);
    // A signature counts only if the comment length behind it reaches exactly to the end of the
    // file. With a 10-byte comment the match lies 32 bytes before the end, and 32 - 22 is 10.
    // Chance signatures inside the comment are passed over unless their length fits too.
    for (int64_t at = int64_t(tail.size()) - kEndRecordSize; at >= 0; --at)
    {
        core::ByteReader record(std::span<const uint8_t>(tail).subspan(static_cast<size_t>(at)));
        if (record.readU32() != kEndSignature || !record.skip(16))
            continue;
        if (record.readU16() == tail.size() - static_cast<size_t>(at) - kEndRecordSize)
            return earliest + at;
    }
    return std::nullopt;
}

/// The entry count and where the central directory starts and ends.
struct SDirectoryPlace
{
    uint64_t entryCount = 0;
    int64_t offset = 0;
    int64_t end = 0;
};

/// An archive with more entries or bytes than its end record can count keeps the true figures in a zip64 end record,
/// which a locator just before the end record points to.
std::optional<SDirectoryPlace> readZip64End(IReadFile& file, int64_t endOffset)
{
    const auto locatorBytes = readRange(file, endOffset - kZip64LocatorSize, kZip64LocatorSize);
    core::ByteReader locator(locatorBytes);
    if (locator.readU32() != kZip64LocatorSignature || !locator.skip(4))
        return std::nullopt;
    const auto recordOffset = locator.read<uint64_t>();
    // The bound also keeps the later cast to int64_t from turning a huge value negative.
    if (!locator.ok() || recordOffset > uint64_t(endOffset))
        return std::nullopt;

    const auto recordBytes = readRange(file, int64_t(recordOffset), kZip64EndRecordSize);
    core::ByteReader record(recordBytes);
    if (record.readU32() != kZip64EndSignature || !record.skip(8 + 4 + 8 + 8))  // size, versions, disks, this disk's
        return std::nullopt;
    SDirectoryPlace place;
    place.entryCount = record.read<uint64_t>();
    record.skip(8);  // directory size
    const auto directoryOffset = record.read<uint64_t>();
    // The directory must not start behind the zip64 record, or its length in `scan` would be
    // negative.
    if (!record.ok() || directoryOffset > recordOffset)
        return std::nullopt;
    place.offset = int64_t(directoryOffset);
    place.end = int64_t(recordOffset);
    return place;
}

std::optional<SZipFileEntry> readLocalEntry(IReadFile& file, const SDirectoryRecord& record,
                                            const SArchiveNaming& naming)
{
    const auto bytes = readRange(file, record.localHeaderOffset, kLocalHeaderSize + record.name.size());
    core::ByteReader local(bytes);
    if (local.readU32() != kLocalSignature)
        return std::nullopt;

    // Sizes that follow the data, or that lie in zip64 fields, are taken from the directory, which has them.
    SZipFileHeader header = readHeader(local);
    if (header.flags & kFlagSizesFollowData || header.compressedSize == kZip64Value ||
        header.uncompressedSize == kZip64Value)
        header = record.header;
    const size_t nameLength = local.readU16();
    const size_t extraLength = local.readU16();
    const auto name = local.readBytes(nameLength);
    // `bytes` holds the 30-byte header and the name, so adding the local extra length leads to the
    // data: offset 100, a 5-byte name and 28 extra bytes give 163. The directory's extra length
    // may differ and must not be used here.
    const int64_t dataOffset = record.localHeaderOffset + int64_t(bytes.size() + extraLength);

    const bool agrees = std::equal(name.begin(), name.end(), record.name.begin(), record.name.end());
    // File positions and sizes are int32_t. The first test settles that `dataOffset` fits, the
    // second that the unpacked size does.
    const bool fits = dataOffset + header.compressedSize <= file.getSize() &&
                      header.uncompressedSize <= uint32_t(std::numeric_limits<int32_t>::max());
    if (!agrees || !fits)
        return std::nullopt;
    return SZipFileEntry{naming.split(std::string(name.begin(), name.end())), static_cast<int32_t>(dataOffset), header};
}

}  // namespace

CZipReader::CZipReader(boost::intrusive_ptr<IReadFile> file, bool ignoreCase, bool ignorePaths, uint32_t poolSize)
    : m_file(std::move(file)), m_naming{ignoreCase, ignorePaths}, m_pooled(poolSize != 0)
{
    if (!m_file)
        return;

    m_valid = scan();
    if (!m_valid)
    {
        logWithHint("Damaged zip archive", m_file->getFileName(), ELL_ERROR);
        m_entries.clear();
    }
    // `findEntry` searches by halving and needs this order. `m_verified` is indexed like the
    // sorted entries, so they must not be reordered later.
    sortEntries(m_entries);
    m_verified.resize(m_entries.size());
    // The pool size is a reservation, not a limit: `borrowStream` clones whenever no idle stream
    // is left.
    m_idleStreams.reserve(poolSize);
}

bool CZipReader::isZipFile(IReadFile& file)
{
    // Reading moves the position, so it is put back for the caller. Only the first four bytes are
    // compared; the archive may still prove damaged when it is scanned.
    const int32_t position = file.getPos();
    const auto start = readRange(file, 0, sizeof(kLocalSignature));
    file.seek(position);
    return core::ByteReader(start).readU32() == kLocalSignature;
}

bool CZipReader::scan()
{
    const std::optional<int64_t> endOffset = findEndRecord(*m_file);
    if (!endOffset)
        return false;
    const auto endBytes = readRange(*m_file, *endOffset, kEndRecordSize);
    core::ByteReader end(endBytes);
    end.skip(4 + 6);  // signature, disk numbers and the entries on this disk
    SDirectoryPlace place{end.readU16(), 0, *endOffset};
    end.skip(4);  // directory size
    place.offset = end.readU32();
    if (place.entryCount == kZip64Count || place.offset == kZip64Value)
    {
        const std::optional<SDirectoryPlace> zip64 = readZip64End(*m_file, *endOffset);
        if (!zip64)
            return false;
        place = *zip64;
    }

    const auto directoryBytes = readRange(*m_file, place.offset, place.end - place.offset);
    core::ByteReader directory(directoryBytes);
    if (place.entryCount > directoryBytes.size())  // every record takes bytes
        return false;
    for (uint64_t i = 0; i < place.entryCount; ++i)
    {
        const auto record = readDirectoryRecord(directory);
        auto entry = record ? readLocalEntry(*m_file, *record, m_naming) : std::nullopt;
        if (!entry)
            return false;
        m_entries.push_back(std::move(*entry));
    }
    // For example, a 16-bit count that wrapped would give 65537 entries as 1.
    return directory.readU32() != kDirectorySignature;  // one more record means that the count is wrong
}

int CZipReader::findFile(std::string_view name) const
{
    return findEntry(m_entries, m_naming, name, m_file ? m_file->getFileName() : "");
}

std::optional<std::string> CZipReader::getCanonicalName(std::string_view name) const
{
    const int index = findFile(name);
    return index < 0 ? std::nullopt : std::optional(getFileEntry(index).lookupName);
}

boost::intrusive_ptr<IReadFile> CZipReader::openFile(std::string_view name, int32_t* dataOffset)
{
    const int index = findFile(name);
    // `dataOffset` stays untouched when the name is not found.
    if (index >= 0 && dataOffset)
        *dataOffset = getFileEntry(index).dataOffset;
    return openFileByIndex(index);
}

boost::intrusive_ptr<IReadFile> CZipReader::openFileByIndex(int index)
{
    if (index < 0 || index >= getFileCount())
        return nullptr;

    const SZipFileEntry& entry = getFileEntry(index);
    switch (entry.header.method)
    {
    case kMethodStored: return openStored(static_cast<size_t>(index));
    case kMethodDeflated: return openDeflated(entry);
    default: return reportFault("file has unsupported compression method.", entry);
    }
}

boost::intrusive_ptr<IReadFile> CZipReader::openStored(size_t index)
{
    const SZipFileEntry& entry = m_entries[index];
    const auto size = static_cast<int32_t>(entry.header.uncompressedSize);

    // The lock covers the CRC pass, which moves the position of the shared `m_file`, as well as
    // `m_verified`, the cloning and the pool.
    const std::scoped_lock lock(m_mutex);
    // The CRC pass reads the whole entry, so its success is remembered; a damaged entry is never
    // marked and is checked anew at each attempt.
    if (!m_verified[index] && !hasStoredCrc(entry))
        return reportFault("Damaged zip entry", entry);
    m_verified[index] = true;

    // Passing `this` as the lender lets the file hand its stream back when it is destroyed, and
    // keeps this reader alive until then.
    if (m_pooled)
        return makeCounted<CZipPoolReadFile>(borrowStream(), entry.dataOffset, size, entry.lookupName, this);
    return makeCounted<CRangeReadFile>(m_file->clone(false), entry.dataOffset, size, entry.lookupName);
}

// The caller must hold `m_mutex`, since this moves the shared file's position.
bool CZipReader::hasStoredCrc(const SZipFileEntry& entry)
{
    if (!m_file->seek(entry.dataOffset))
        return false;

    std::array<uint8_t, kCrcChunkSize> chunk;
    uLong crc = 0;
    // The CRC is carried from chunk to chunk: 40000 bytes are read as 16384, 16384 and 7232. An
    // empty entry skips the loop and must have a recorded CRC of 0.
    for (uint32_t remaining = entry.header.uncompressedSize; remaining > 0;)
    {
        const uint32_t count = std::min(remaining, kCrcChunkSize);
        if (!m_file->readExactly(chunk.data(), count))
            return false;
        crc = crc32(crc, chunk.data(), count);
        remaining -= count;
    }
    return crc == entry.header.crc;
}

boost::intrusive_ptr<IReadFile> CZipReader::openDeflated(const SZipFileEntry& entry)
{
    const uint32_t size = entry.header.uncompressedSize;
    // The size comes from the archive, so it is tested against the compressed size before that
    // much memory is allocated.
    if (!isPlausibleInflatedSize(size, entry.header.compressedSize))
        return reportFault("Error decompressing", entry);
    memory::Block output = memory::allocateBlock(size);
    if (!output)
        return reportFault("Not enough memory for decompressing", entry);

    // Only the read needs the lock; inflating works on local buffers, so other threads can open
    // entries meanwhile.
    std::unique_lock lock(m_mutex);
    const auto input = readRange(*m_file, entry.dataOffset, entry.header.compressedSize);
    lock.unlock();

    if (!inflateRaw(input, {output.get(), size}))
        return reportFault("Error decompressing", entry);
    if (crc32(0, output.get(), size) != entry.header.crc)
        return reportFault("Damaged zip entry", entry);
    return createMemoryFile(std::move(output), static_cast<int32_t>(size), entry.name);
}

// Returns null so that callers can log and fail in one statement.
std::nullptr_t CZipReader::reportFault(const char* message, const SZipFileEntry& entry) const
{
    logWithHint(message, (entry.lookupName + " in " + m_file->getFileName()).c_str(), ELL_ERROR);
    return nullptr;
}

// `openStored` calls this with `m_mutex` held, which protects the count and the idle list.
boost::intrusive_ptr<IReadFile> CZipReader::borrowStream()
{
    ++m_lentStreamCount;
    if (m_idleStreams.empty())
        return m_file->clone(false);
    auto stream = std::move(m_idleStreams.back());
    m_idleStreams.pop_back();
    return stream;
}

// Runs from the destructor of a pooled file, on whichever thread drops it, and so takes the lock
// itself.
void CZipReader::returnStream(boost::intrusive_ptr<IReadFile> stream)
{
    const std::scoped_lock lock(m_mutex);
    --m_lentStreamCount;
    m_idleStreams.push_back(std::move(stream));
}

int CZipReader::releaseUnusedStreams()
{
    const std::scoped_lock lock(m_mutex);
    if (m_lentStreamCount <= 1)
        return 0;
    const auto released = static_cast<int>(m_idleStreams.size());
    m_idleStreams.clear();
    return released;
}

}  // namespace ombrel::io
