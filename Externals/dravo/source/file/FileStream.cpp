#include "dravo/file/FileStream.h"

#include "dravo/core/Console.h"
#include "dravo/file/FileCrcList.h"
#include "dravo/file/Fs.h"
#include "file/ReadASyncThread.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dravo
{
namespace
{

/// Tried before the path itself.
constexpr std::string_view kSearchPaths[] = {"."};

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
    if (!std::ranges::any_of(kSearchPaths, opensUnder) && !OpenFile(m_path))
        return false;
    if (PassesCrcCheck(listedPath))
        return true;

    Console::Print("Corrupted file : %s", listedPath.c_str());
    Close();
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
    if (fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode) && status.st_size <= INT_MAX)
        m_file = fdopen(descriptor, IsWritable() ? "r+b" : "rb");
    if (!m_file)
    {
        close(descriptor);
        return false;
    }

    m_size = static_cast<int>(status.st_size);
    if (m_flags & FileFlags::Append)
        Seek(0, FromEnd);
    return true;
}

bool FileStream::PassesCrcCheck(std::string_view listedPath)
{
    const FileCrcList& list = FileCrcList::GetInstance();
    if (!(m_flags & FileFlags::CheckCrc) || !list.Contains(listedPath))
        return true;
    const std::string content = ReadAll();
    return list.Check(listedPath, content.data(), content.size());
}

void FileStream::Close()
{
    WaitAsync();
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = 0;
    m_position = 0;
}

int FileStream::Read(void* buffer, unsigned size)
{
    m_error = Error::None;
    if (!m_file)
        return -1;
    const unsigned wanted = Available(size, m_position);
    if (wanted == 0)
        return 0;
    const int count = static_cast<int>(std::fread(buffer, 1, wanted, m_file));
    m_position += count;
    return count == 0 && std::ferror(m_file) ? -1 : count;
}

int FileStream::Write(const void* buffer, int size)
{
    // The C library wants a seek between a read and a write.
    if (!IsWritable() || size < 0 || size > INT_MAX - m_position || !Seek(m_position))
        return -1;
    if (size == 0)
        return 0;
    const int count = static_cast<int>(std::fwrite(buffer, 1, size, m_file));
    if (std::fflush(m_file) != 0)
        return -1;
    m_position += count;
    m_size = std::max(m_size, m_position);
    return count;
}

int FileStream::ReadAt(void* buffer, unsigned size, unsigned offset)
{
    if (!m_file)
        return -1;
    const int count = static_cast<int>(pread(fileno(m_file), buffer, Available(size, offset), offset));
    if (count < 0)
        Console::Print("ReadWithOffset error: %d\n", errno);
    return count;
}

int FileStream::Peek(void* buffer, unsigned size)
{
    return ReadAt(buffer, size, m_position);
}

std::string FileStream::ReadAll()
{
    std::string content(m_size, '\0');
    return ReadAt(content.data(), m_size, 0) == m_size ? content : std::string();
}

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
    if (!m_file || target < 0 || target > INT_MAX || std::fseek(m_file, target, SEEK_SET) != 0)
        return false;
    m_position = static_cast<int>(target);
    return true;
}

}  // namespace dravo
