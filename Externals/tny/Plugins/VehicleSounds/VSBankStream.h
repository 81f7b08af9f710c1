#pragma once

#include "VSConfiguration.h"
#include "core/ByteReader.h"
#include "tny/FileInterface.h"
#include "tny/Mutex.h"

#include <memory>

namespace tny::vs
{
/// An open .tnvs file: a region of chunks, held in memory for parsing, and the audio after it, read on demand.
class VSBankStream
{
public:
    enum class Version
    {
        First,             ///< "0.0.1"
        FadeOutCurves,     ///< "0.0.2"
        StopOutsideRange,  ///< "0.0.3"
    };

    struct Chunk
    {
        std::string_view tag;
        size_t end = 0;  ///< offset of the next chunk
    };

    /// Failures are logged.
    explicit VSBankStream(std::string path);

    bool IsValid() const { return m_file != nullptr; }
    Version GetVersion() const { return m_version; }
    const std::string& Path() const { return m_path; }

    /// False at the end of the region. The reads that follow stay within the chunk.
    bool ReadChunkHeader(Chunk& chunk);
    uint32_t ReadU32() { return m_chunk.Read<uint32_t>(); }
    int32_t ReadI32() { return m_chunk.Read<int32_t>(); }
    float ReadF32();
    std::string ReadName();

    /// Goes on to the chunk at that offset, which must lie ahead.
    void Seek(size_t offset);

    /// A read beyond its chunk, a number that is none, or an unmet requirement marks the bank as damaged.
    void Require(bool condition) { m_damaged = m_damaged || !condition; }
    bool IsDamaged() const { return m_damaged || m_chunk.HasOverrun(); }

    bool Holds(const VSAudioSegment& segment) const;

    /// Reads from `position` bytes into a segment and returns the count read. Safe on any thread.
    int ReadSegment(const VSAudioSegment& segment, int position, void* buffer, int bytes);

private:
    bool ReadRegion();

    std::string m_path;
    Mutex m_fileMutex;  ///< every sound reads through the one file
    std::unique_ptr<FileInterface> m_file;
    int m_fileSize = 0;
    Version m_version = Version::First;
    std::vector<uint8_t> m_region;
    size_t m_nextChunk = 0;
    ByteReader m_chunk{{}};
    bool m_damaged = false;
};
}  // namespace tny::vs
