/*
 * Indexes a pak archive once, at construction, and opens entries as windows on clones of the
 * archive file. `scan` reads the header, then the directory it points to, and checks with `holds`
 * that the directory and each entry lie within the file, so `openFile` can use the stored offsets
 * without further tests. One bad record discards the whole index.
 */
#include "ombrel/io/archive/CPakReader.h"

#include "ombrel/Log.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/CRangeReadFile.h"

#include <array>

namespace ombrel::io
{
namespace
{

constexpr size_t kHeaderSize = 12;
constexpr size_t kMagicSize = 4;
constexpr std::string_view kCheckedMagic = "PA";  ///< of "PACK"
constexpr uint32_t kRecordSize = 64;
constexpr size_t kNameSize = 56;

}  // namespace

CPakReader::CPakReader(boost::intrusive_ptr<IReadFile> file, bool ignorePaths)
    : m_file(std::move(file)), m_naming{.ignorePaths = ignorePaths}
{
    if (!m_file)
        return;

    m_valid = scan();
    if (!m_valid)
    {
        logWithHint("Damaged pak archive", m_file->getFileName(), ELL_ERROR);
        m_entries.clear();
    }
    sortEntries(m_entries);
}

bool CPakReader::scan()
{
    std::array<uint8_t, kHeaderSize> headerBytes;
    if (!m_file->seek(0) || !m_file->readExactly(headerBytes.data(), headerBytes.size()))
        return false;
    core::ByteReader header(headerBytes);
    if (!header.readText(kMagicSize).starts_with(kCheckedMagic))
        return false;
    const uint32_t directoryOffset = header.readU32();
    // An incomplete record at the end is cut off: 130 bytes become 128, two records.
    const uint32_t directoryLength = header.readU32() / kRecordSize * kRecordSize;
    if (!holds(directoryOffset, directoryLength))
        return false;

    std::vector<uint8_t> directoryBytes(directoryLength);
    if (!m_file->seek(static_cast<int32_t>(directoryOffset)) ||
        !m_file->readExactly(directoryBytes.data(), directoryLength))
        return false;
    for (core::ByteReader directory(directoryBytes); directory.getRemaining() > 0;)
    {
        // Braces evaluate their contents from left to right, which these sequential reads rely on;
        // in parentheses the order would be unspecified.
        SPakFileEntry entry{m_naming.split(directory.readText(kNameSize)), directory.readU32(), directory.readU32()};
        if (!holds(entry.offset, entry.length))
            return false;
        m_entries.push_back(std::move(entry));
    }
    return true;
}

// The sum is formed in 64 bits, since two large 32-bit values could wrap and pass. What passes
// also fits the later int32_t casts, as file sizes do.
bool CPakReader::holds(uint32_t offset, uint32_t length) const
{
    return int64_t(offset) + length <= m_file->getSize();
}

// Without a file there are no entries, so the result is -1 and `openFile` never touches the null
// `m_file`.
int CPakReader::findFile(std::string_view name) const
{
    return findEntry(m_entries, m_naming, name, m_file ? m_file->getFileName() : "");
}

boost::intrusive_ptr<IReadFile> CPakReader::openFile(std::string_view name)
{
    const int index = findFile(name);
    if (index < 0)
        return nullptr;
    const SPakFileEntry& entry = getFileEntry(index);
    return makeCounted<CRangeReadFile>(m_file->clone(false), static_cast<int32_t>(entry.offset),
                                       static_cast<int32_t>(entry.length), entry.lookupName);
}

std::optional<std::string> CPakReader::getCanonicalName(std::string_view name) const
{
    const int index = findFile(name);
    return index < 0 ? std::nullopt : std::optional(getFileEntry(index).lookupName);
}

}  // namespace ombrel::io
