/*
 * Turns a scene file into one block of bytes that can be used in place. The file holds a header, a
 * relocation table, the resident records and the on-demand blocks, of which the image keeps the
 * header and the records. `load` reads these, appends a copy of the shared file's image, rewrites
 * pointer fields as distances and lastly checks the records from the root on. The order matters,
 * because relocation needs to know where both parts lie and the check follows the finished
 * distances.
 */
#include "ombrel/collada/resource/CSceneImage.h"

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/collada/records/SRootRecord.h"
#include "ombrel/core/Math.h"
#include "ombrel/io/IReadFile.h"

#include <cstring>

namespace ombrel::collada
{
namespace
{

constexpr uint32_t kMagic = 0x53455242;  // "BRES"
constexpr uint32_t kHeaderSize = 44;
constexpr uint32_t kSharedBase = 0x80000000;
constexpr uint16_t kRelocatedFlag = 0x8000;
constexpr int32_t kMaxDependencyLength = 256;
constexpr uint32_t kWordSize = 4;

}  // namespace

struct CSceneImage::SHeader
{
    uint32_t magic = 0;
    uint16_t reserved = 0;
    uint16_t flags = 0;
    uint32_t headerSize = 0;
    uint32_t extent = 0;  ///< Offsets further than this from the base belong to the other file of a pair.
    uint32_t relocationCount = 0;
    uint32_t base = 0;
    uint32_t relocationTable = 0;
    uint32_t stringSection = 0;
    int32_t root = 0;
    uint32_t dependency = 0;
    uint32_t trailingSize = 0;  ///< bytes of on-demand blocks
};

// Subtracts the table that the image leaves out. With a table of 40 bytes, file offset 20 stays 20
// in the header, 50 falls into the table and gives -1, and 100 becomes 60, plus `start`. An offset
// below the base wraps to a huge number and fails the size test.
int64_t CSceneImage::SAddressSpace::locate(uint32_t offset) const
{
    const uint32_t inFile = offset - base;
    if (inFile >= kHeaderSize && inFile - kHeaderSize < tableSize)
        return -1;
    const uint32_t position = inFile < kHeaderSize ? inFile : inFile - tableSize;
    return position < size ? static_cast<int64_t>(start + position) : -1;
}

const char* CSceneImage::load(io::IReadFile& file, const DependencyLookup& findDependency)
{
    SHeader header;
    static_assert(sizeof(header) == kHeaderSize);
    if (!file.seek(0) || !file.readExactly(&header, sizeof(header)) || header.magic != kMagic)
        return "it is no scene file";
    if (header.headerSize != kHeaderSize || (header.base != 0 && header.base != kSharedBase) ||
        (header.flags & kRelocatedFlag))
        return "the header is damaged";

    const int64_t tableSize = int64_t(kWordSize) * header.relocationCount;
    // A file of 10000 bytes with 100 relocations and 6000 trailing bytes has a table of 400 and an
    // image of 3600. The sum is done in 64 bits so that damaged counts give a negative size
    // instead of wrapping, and it is tested before memory is taken for either part.
    const int64_t imageSize = file.getSize() - tableSize - header.trailingSize;
    if (imageSize < kHeaderSize)
        return "the file is too short";

    std::vector<uint32_t> relocations(header.relocationCount);
    m_bytes.resize(imageSize);
    std::memcpy(m_bytes.data(), &header, sizeof(header));
    if (!file.readExactly(relocations.data(), tableSize) ||
        !file.readExactly(m_bytes.data() + kHeaderSize, imageSize - kHeaderSize))
        return "the file cannot be read";

    m_isShared = header.base == kSharedBase;
    // Taken before the shared file is appended, so the size covers only this file's own bytes.
    m_own = {header.base, static_cast<uint32_t>(tableSize), 0, m_bytes.size()};
    if (const char* fault = m_isShared ? nullptr : appendDependency(file, header, findDependency))
        return fault;
    if (const char* fault = relocate(header, relocations))
        return fault;
    return m_isShared ? nullptr : validate();
}

const char* CSceneImage::appendDependency(io::IReadFile& file, const SHeader& header,
                                          const DependencyLookup& findDependency)
{
    int32_t length = 0;
    if (!file.seek(static_cast<int32_t>(header.dependency)) || !file.readExactly(&length, sizeof(length)) ||
        length > kMaxDependencyLength)
        return "the dependency record is damaged";
    // Too short to hold a name, which means that the file depends on nothing.
    if (length < 2)
        return nullptr;

    // The name is stored padded to whole words, so a length of 9 reads 12 bytes. `c_str` below
    // cuts the padding off at the first zero.
    std::string name(core::alignUp<size_t>(length, kWordSize), '\0');
    if (!file.readExactly(name.data(), name.size()))
        return "the dependency record is damaged";

    // A missing shared file is no fault: `m_foreign` stays empty, and `relocate` deals with the
    // pointers into it.
    if (const CSceneImage* shared = findDependency(name.c_str()); shared && shared->isShared())
    {
        m_foreign = shared->m_own;
        m_foreign.start = core::alignUp<size_t>(m_bytes.size(), kWordSize);
        m_bytes.resize(m_foreign.start);
        // The copied bytes are already relocated. Their distances stay right because the whole
        // image moves as one piece.
        m_bytes.insert(m_bytes.end(), shared->m_bytes.begin(), shared->m_bytes.end());
    }
    return nullptr;
}

const char* CSceneImage::relocate(const SHeader& header, std::span<const uint32_t> entries)
{
    // The unsigned difference also sorts out offsets below the base. With base 0 and extent 5000,
    // offset 0x80000010 belongs to the other file; with base 0x80000000, offset 16 wraps and does
    // so too.
    const auto isOwn = [&](uint32_t offset) { return offset - header.base <= header.extent; };

    // The first entry is the header's field for the table itself, which is not kept.
    for (const uint32_t entry : entries.subspan(entries.empty() ? 0 : 1))
    {
        if (!isOwn(entry))
            continue;
        const int64_t field = m_own.locate(entry);
        if (field < 0 || field + kWordSize > static_cast<int64_t>(m_own.size))
            return "a relocation lies outside the image";

        uint32_t offset = 0;
        std::memcpy(&offset, &m_bytes[field], kWordSize);
        const bool isUnresolvable = !isOwn(offset) && m_foreign.size == 0;
        // With no shared file, a pointer into it is aimed at its own field, which makes the
        // distance 0 instead of refusing the scene.
        const int64_t target = isUnresolvable ? field : (isOwn(offset) ? m_own : m_foreign).locate(offset);
        if (target < 0)
            return "a pointer leads outside the image";

        // Counted from the field itself: a field at 100 with its target at 60 holds -40. This
        // keeps the image valid wherever its bytes are moved.
        const auto distance = static_cast<int32_t>(target - field);
        std::memcpy(&m_bytes[field], &distance, kWordSize);
    }
    return nullptr;
}

const char* CSceneImage::validate() const
{
    CRecordChecker check(m_bytes);
    // The header's `root` has been relocated like other pointers, so it counts from its own place
    // at byte 32. A distance of 168 puts the root record at 200.
    check.records<SRootRecord>(int64_t(offsetof(SHeader, root)) + getHeader().root);
    return check.getFault();
}

const CSceneImage::SHeader& CSceneImage::getHeader() const
{
    return *reinterpret_cast<const SHeader*>(m_bytes.data());
}

// Needs a loaded image that is not shared, because only there has `validate` checked that the
// distance leads to a root record.
const SRootRecord& CSceneImage::getRoot() const
{
    return *reinterpret_cast<const SRootRecord*>(m_bytes.data() + offsetof(SHeader, root) + getHeader().root);
}

}  // namespace ombrel::collada
