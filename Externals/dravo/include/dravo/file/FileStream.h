#pragma once

#include "dravo/file/FileFlags.h"
#include "dravo/file/Stream.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace dravo
{

/// A file in one of the framework's locations. One thread uses a stream at a time; `ReadAt`, `ReadASync` and
/// `WaitAsync` are safe on any. Every transfer names its offset, so streams that share an open file never move
/// each other.
class FileStream final : public Stream
{
public:
    struct PathAndLocation
    {
        const std::string& path;  ///< resolved
        unsigned location;
    };

    FileStream() = default;
    /// `flags` combines `FileFlags` and a `Location`.
    FileStream(std::string_view path, unsigned flags) { Open(path, flags); }
    ~FileStream() override { Close(); }

    bool Open(std::string_view path, unsigned flags);
    /// Opens the file that `other` has open, at position 0 and with its flags and size, whatever that file is called
    /// by now: a file renamed over it or deleted since does not change what this stream reads.
    bool OpenSameFile(const FileStream& other);
    /// Waits for the queued reads first.
    void Close() override;

    int Read(void* buffer, unsigned size) override;
    int Write(const void* buffer, int size) override;
    int ReadAt(void* buffer, unsigned size, unsigned offset) override;
    int Peek(void* buffer, unsigned size) override;
    /// The whole file, whatever the position; empty when it cannot be read.
    std::string ReadAll();

    /// Queues a read for the reader thread, which serves all streams in order. The callback must not close the stream.
    bool ReadASync(void* buffer, unsigned size, unsigned offset, AsyncCallback callback, void* userData) override;
    /// True when no queued read of this stream remains; a negative time is no limit.
    bool WaitAsync(int ms = -1);

    bool Seek(int offset, Whence whence = FromStart) override;
    bool IsReadable() const override { return m_flags & FileFlags::Read; }
    bool IsWritable() const override { return m_flags & FileFlags::Write; }
    bool IsOpen() const override { return m_descriptor >= 0; }

    PathAndLocation GetPathAndLocation() const { return {m_path, m_flags & Location::Mask}; }

private:
    friend class ReadASyncThread;

    bool OpenPath(std::string_view path, unsigned flags);
    bool OpenFile(const std::string& path);
    bool PassesCrcCheck(std::string_view listedPath);
    /// Copies to `buffer` what the read-ahead holds of the `size` bytes at the position; answers how many.
    unsigned TakeReadAhead(char* buffer, unsigned size);
    /// The bytes at the position, reading ahead for small requests. -1 after an error.
    int ReadFromFile(char* buffer, unsigned size);

    /// Small reads are served from a block read ahead.
    static constexpr unsigned kReadAheadBytes = 4096;

    std::string m_path;
    unsigned m_flags = 0;
    std::atomic<int> m_queuedReads = 0;
    int m_descriptor = -1;                ///< -1 when closed
    std::unique_ptr<char[]> m_readAhead;  ///< kReadAheadBytes, made on the first small read
    int m_readAheadStart = 0;             ///< file offset of m_readAhead[0]
    unsigned m_readAheadBytes = 0;        ///< valid bytes of m_readAhead; 0 after a write
};

}  // namespace dravo
