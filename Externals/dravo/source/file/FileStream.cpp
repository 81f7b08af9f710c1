/*
 * Reads and writes files through POSIX descriptors, with a small read-ahead buffer for short
 * reads. Open resolves the path, tries the candidates in turn and may check the content against
 * FileCrcList. The stream keeps its own m_position and passes explicit offsets to pread and
 * pwrite, so ReadAt, Peek and queued reads do not move it. Size and position are kept as int,
 * which limits files to INT_MAX bytes. Close waits for queued reads before it gives up the
 * descriptor.
 */
#include "dravo/file/FileStream.h"

#include "dravo/core/Console.h"
#include "dravo/file/FileCrcList.h"
#include "dravo/file/Fs.h"
#include "file/ReadASyncThread.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dravo
{
namespace
{

/// Tried before the path itself.
constexpr std::string_view kSearchPaths[] = {"."};

// Turns "././a" into "a" but leaves "../a" alone.
std::string StripLeadingDots(std::string_view path)
{
    while (path.starts_with("./") || path.starts_with(".\\"))
        path.remove_prefix(2);
    return std::string(path);
}

int SystemOpenFlags(unsigned flags)
{
    const bool reads = flags & FileFlags::Read;
    const bool writes = flags & FileFlags::Write;
    // Writing opens for reading as well, so ReadAll also works on a stream opened only to write.
    int result = O_CLOEXEC | (writes ? O_RDWR : O_RDONLY);
    if ((flags & FileFlags::Create) || (reads && writes))
        result |= O_CREAT;
    if (flags & FileFlags::Truncate)
        result |= O_CREAT | O_TRUNC;
    return result;
}

}  // namespace

bool FileStream::Open(std::string_view path, unsigned flags)
{
    const size_t separator = path.find_last_of("/\\");
    // With TryBareName, "a/b/c.png" is first tried as "c.png" and then in full.
    if ((flags & FileFlags::TryBareName) && separator != path.npos && OpenPath(path.substr(separator + 1), flags))
        return true;
    return OpenPath(path, flags);
}

bool FileStream::OpenPath(std::string_view path, unsigned flags)
{
    Close();
    m_flags = flags;
    m_error = Error::None;
    const std::string listedPath(path);  // `path` may be a view of m_path
    m_path = StripLeadingDots(Fs::ResolvePathGlobal(path, flags));

    const auto opensUnder = [this](std::string_view root) { return OpenFile(Fs::JoinPath(root, m_path)); };
    // For "/data/a" the first attempt is ".//data/a", below the working directory, and then
    // "/data/a" itself.
    if (!std::ranges::any_of(kSearchPaths, opensUnder) && !OpenFile(m_path))
        return false;
    if (PassesCrcCheck(listedPath))
        return true;

    Console::Print("Corrupted file : %s", listedPath.c_str());
    Close();
    // Set after Close, so the caller can tell a failed check from a file that did not open.
    m_error = Error::CrcMismatch;
    return false;
}

bool FileStream::OpenFile(const std::string& path)
{
    if (!IsReadable() && !IsWritable())
        return false;
    const int descriptor = open(path.c_str(), SystemOpenFlags(m_flags), 0666);
    if (descriptor < 0)
        return false;

    struct stat status = {};
    // A directory can be opened read-only without an error, so it has to be turned away here.
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode) || status.st_size > INT_MAX)
    {
        close(descriptor);
        return false;
    }

    m_descriptor = descriptor;
    m_size = static_cast<int>(status.st_size);
    if (m_flags & FileFlags::Append)
        Seek(0, FromEnd);
    return true;
}

// Duplicated descriptors share the kernel's file offset, which does no harm because each stream
// keeps its own position. The new stream starts at 0, whatever the position of the other.
bool FileStream::OpenSameFile(const FileStream& other)
{
    Close();
    m_error = Error::None;
    const int descriptor = other.IsOpen() ? fcntl(other.m_descriptor, F_DUPFD_CLOEXEC, 0) : -1;
    if (descriptor < 0)
        return false;
    m_descriptor = descriptor;
    m_path = other.m_path;
    m_flags = other.m_flags;
    m_size = other.m_size;
    return true;
}

bool FileStream::PassesCrcCheck(std::string_view listedPath)
{
    const FileCrcList& list = FileCrcList::GetInstance();
    // The check applies only if the flag is set and the path is listed under the name the caller
    // gave, not the resolved one.
    if (!(m_flags & FileFlags::CheckCrc) || !list.Contains(listedPath))
        return true;
    // ReadAll does not move the position, so a stream opened for appending stays at its end.
    const std::string content = ReadAll();
    return list.Check(listedPath, content.data(), content.size());
}

void FileStream::Close()
{
    // Queued reads still use the descriptor and the caller's buffer, so they must end before it is
    // closed.
    WaitAsync();
    if (m_descriptor >= 0)
        close(m_descriptor);
    m_descriptor = -1;
    m_readAheadBytes = 0;
    m_size = 0;
    m_position = 0;
}

// Takes what it can from the read-ahead buffer and the rest from the file. If the file fails after
// some bytes were copied, those are returned as a short read instead of -1.
int FileStream::Read(void* buffer, unsigned size)
{
    m_error = Error::None;
    if (!IsOpen())
        return -1;
    auto* bytes = static_cast<char*>(buffer);
    const unsigned wanted = Available(size, m_position);
    const unsigned ahead = TakeReadAhead(bytes, wanted);
    m_position += static_cast<int>(ahead);
    if (ahead == wanted)
        return static_cast<int>(ahead);

    const int count = ReadFromFile(bytes + ahead, wanted - ahead);
    if (count < 0)
        return ahead == 0 ? -1 : static_cast<int>(ahead);
    m_position += count;
    return static_cast<int>(ahead) + count;
}

// With 50 bytes buffered from offset 100 and the position at 120, 20 are skipped and at most 30
// are copied. Outside the buffered range it returns 0, so Seek need not clear the buffer.
unsigned FileStream::TakeReadAhead(char* buffer, unsigned size)
{
    const long long skip = static_cast<long long>(m_position) - m_readAheadStart;
    if (skip < 0 || skip >= m_readAheadBytes)
        return 0;
    const unsigned count = std::min(size, m_readAheadBytes - static_cast<unsigned>(skip));
    std::memcpy(buffer, m_readAhead.get() + skip, count);
    return count;
}

int FileStream::ReadFromFile(char* buffer, unsigned size)
{
    // Large reads go straight to the caller's memory and leave the buffer as it is.
    if (size >= kReadAheadBytes)
        return ReadAt(buffer, size, m_position);

    if (!m_readAhead)
        m_readAhead = std::make_unique<char[]>(kReadAheadBytes);
    // Marked empty before the read, because a failed read may already have overwritten part of the
    // buffer.
    m_readAheadBytes = 0;
    const int count = ReadAt(m_readAhead.get(), kReadAheadBytes, m_position);
    if (count < 0)
        return -1;
    m_readAheadStart = m_position;
    m_readAheadBytes = static_cast<unsigned>(count);
    return static_cast<int>(TakeReadAhead(buffer, size));
}

int FileStream::Write(const void* buffer, int size)
{
    m_error = Error::None;
    // The last test keeps the new position within int.
    if (!IsOpen() || !IsWritable() || size < 0 || size > INT_MAX - m_position)
        return -1;
    // The buffered bytes may be the ones about to be overwritten.
    m_readAheadBytes = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    int done = 0;
    while (done < size)
    {
        const ssize_t count = pwrite(m_descriptor, bytes + done, size - done, off_t{m_position} + done);
        if (count < 0 && errno == EINTR)
            continue;
        // After a failure part way, earlier bytes may be in the file although the position has not
        // moved.
        if (count <= 0)
            return -1;
        done += static_cast<int>(count);
    }
    m_position += done;
    m_size = std::max(m_size, m_position);
    return done;
}

int FileStream::ReadAt(void* buffer, unsigned size, unsigned offset)
{
    if (!IsOpen())
        return -1;
    const unsigned wanted = Available(size, offset);
    unsigned done = 0;
    while (done < wanted)
    {
        const ssize_t count =
            pread(m_descriptor, static_cast<char*>(buffer) + done, wanted - done, off_t{offset} + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            Console::Print("ReadWithOffset error: %d\n", errno);
            return -1;
        }
        // The file ended early, for example because it was shortened after opening; the caller
        // gets a short count.
        if (count == 0)
            break;
        done += static_cast<unsigned>(count);
    }
    return static_cast<int>(done);
}

int FileStream::Peek(void* buffer, unsigned size)
{
    return ReadAt(buffer, size, m_position);
}

std::string FileStream::ReadAll()
{
    std::string content(m_size, '\0');
    // A short or failed read gives an empty string, never partial content, so an empty result can
    // also mean an error.
    return ReadAt(content.data(), m_size, 0) == m_size ? content : std::string();
}

// The buffer and the stream must stay alive until the callback has returned.
bool FileStream::ReadASync(void* buffer, unsigned size, unsigned offset, AsyncCallback callback, void* userData)
{
    return ReadASyncThread::GetInstance().Queue({this, callback, buffer, offset, size, userData});
}

bool FileStream::WaitAsync(int ms)
{
    return m_queuedReads == 0 || ReadASyncThread::GetInstance().WaitFor(*this, ms);
}

bool FileStream::Seek(int offset, Whence whence)
{
    m_error = Error::None;
    const long long target = SeekTarget(offset, whence);
    // A position past the end is allowed; a write there leaves a gap that reads as zeros.
    if (!IsOpen() || target < 0 || target > INT_MAX)
        return false;
    m_position = static_cast<int>(target);
    return true;
}

}  // namespace dravo
