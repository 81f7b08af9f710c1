/*
 * Opens a sound bank, checks its header and loads the region of chunks at its start; audio behind
 * the region is read from the file when asked for. If any of this fails, the file is dropped and
 * the stream is invalid. A parser alternates ReadChunkHeader with a Seek to the chunk's end, since
 * reading a header does not move on by itself. Damage, once noted, stays and ends the walk.
 */
#include "VSBankStream.h"

#include "tny/FileSystemInterface.h"
#include "tny/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tny::vs
{
namespace
{
constexpr std::array<std::string_view, 3> kVersions = {"0.0.1", "0.0.2", "0.0.3"};
constexpr int kFileHeaderBytes = 24;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kVersionBytes = 8;
constexpr size_t kNameBytes = 32;

std::string ReadText(ByteReader& reader, size_t bytes)
{
    // A text that fills its whole field has no terminator and is taken in full.
    const std::string_view padded = reader.TakeText(bytes);
    return std::string(padded.substr(0, padded.find('\0')));
}
}  // namespace

// m_path is declared before m_file, so it is already set when the file is opened.
VSBankStream::VSBankStream(std::string path)
    : m_path(std::move(path)), m_file(FileSystemInterface::GetInstance()->OpenFile(m_path))
{
    if (!m_file)
    {
        Log(kLogError, "Could not load file %s\n\n", m_path.c_str());
    }
    else if (!ReadRegion())
    {
        Log(kLogError, "File %s is not a valid tnvs file.\n\n", m_path.c_str());
        m_file.reset();
    }
}

bool VSBankStream::ReadRegion()
{
    m_fileSize = m_file->MeasureSize();
    std::array<uint8_t, kFileHeaderBytes> bytes{};
    ByteReader header(bytes);
    if (m_file->Read(bytes.data(), 1, kFileHeaderBytes) != kFileHeaderBytes || header.TakeText(4) != "Tnvs")
        return false;
    header.Skip(sizeof(uint32_t));

    const std::string version = ReadText(header, kVersionBytes);
    const auto known = std::find(kVersions.begin(), kVersions.end(), version);
    if (known == kVersions.end())
    {
        Log(kLogError, "Invalid version %s for tnvs file\n\n", version.c_str());
        return false;
    }
    // The index serves as the enum value, so kVersions and Version must keep the same order.
    m_version = static_cast<Version>(known - kVersions.begin());

    // The size counts from the start of the file and includes the header, which is why the region
    // is read again from 0.
    const auto regionSize = header.Read<int32_t>();
    if (regionSize < kFileHeaderBytes || regionSize > m_fileSize)
        return false;
    m_region.resize(regionSize);
    return m_file->Seek(0, SeekOrigin::Start) == 0 && m_file->Read(m_region.data(), 1, regionSize) == regionSize;
}

bool VSBankStream::ReadChunkHeader(Chunk& chunk)
{
    // Keeps an overrun of the previous chunk, which replacing m_chunk would lose. False can thus
    // mean damage as well as the end; IsDamaged tells which.
    m_damaged = IsDamaged();
    if (m_damaged || m_nextChunk + kChunkHeaderBytes > m_region.size())
        return false;

    ByteReader rest(m_region);
    rest.Skip(m_nextChunk);
    chunk.tag = rest.TakeText(4);
    m_chunk = ByteReader(rest.Take(rest.Read<uint32_t>()));
    // In a region of 100 bytes, a chunk at 24 with 12 bytes of content leaves 56, so it ends at
    // 44.
    chunk.end = m_region.size() - rest.Remaining();
    Require(!rest.HasOverrun());
    return !m_damaged;
}

float VSBankStream::ReadF32()
{
    const auto value = m_chunk.Read<float>();
    Require(std::isfinite(value));
    return std::isfinite(value) ? value : 0.0f;
}

std::string VSBankStream::ReadName()
{
    return ReadText(m_chunk, kNameBytes);
}

void VSBankStream::Seek(size_t offset)
{
    // Moving only forward keeps a walk over the chunks from looping.
    Require(offset > m_nextChunk);
    m_nextChunk = offset;
}

bool VSBankStream::Holds(const VSAudioSegment& segment) const
{
    // Summed in 64 bits, so that a huge offset cannot wrap around and seem to fit.
    return m_region.size() + uint64_t{segment.offset} + segment.size <= static_cast<uint64_t>(m_fileSize);
}

int VSBankStream::ReadSegment(const VSAudioSegment& segment, int position, void* buffer, int bytes)
{
    // The file has one position, so seek and read must happen under the same lock.
    const ScopedLock lock(m_fileMutex);
    const int offset = static_cast<int>(m_region.size() + segment.offset) + position;
    return m_file->Seek(offset, SeekOrigin::Start) == 0 ? m_file->Read(buffer, 1, bytes) : 0;
}
}  // namespace tny::vs
