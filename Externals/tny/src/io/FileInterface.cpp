/*
 * Implements file access over a table of callbacks, filled here with stdio and POSIX functions. A
 * file object owns its handle and passes reads, writes and seeks on to the table. Measuring and
 * whole-file reading are built on the virtual Seek, Tell and Read, so derived files get them too.
 */
#include "tny/FileInterface.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace tny
{
namespace
{

std::FILE* OpenStdio(const char* path, FileMode mode)
{
    // Indexed by the numeric value of the mode, so the order must match the enumeration's.
    constexpr const char* kModes[] = {"r", "w", "a", "r+", "w+", "a+", "rb", "wb", "ab", "r+b", "w+b", "a+b"};
    const auto index = static_cast<size_t>(mode);
    return index < std::size(kModes) ? std::fopen(path, kModes[index]) : nullptr;
}

int SeekStdio(std::FILE* file, long offset, SeekOrigin origin)
{
    switch (origin)
    {
    case SeekOrigin::Start: return std::fseek(file, offset, SEEK_SET);
    case SeekOrigin::Current: return std::fseek(file, offset, SEEK_CUR);
    case SeekOrigin::End: return std::fseek(file, offset, SEEK_END);
    }
    return -1;
}

size_t ReadAtPosix(void* buffer, size_t size, int64_t offset, std::FILE* file)
{
    size_t done = 0;
    while (done < size)
    {
        // One call may return fewer bytes than asked, so the loop goes on until the size is met,
        // the file ends or a real error occurs.
        const ssize_t count = pread(fileno(file), static_cast<char*>(buffer) + done, size - done, offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<size_t>(count);
    }
    return done;
}

std::FILE* DuplicatePosix(std::FILE* file)
{
    // Both descriptors share one file position, so the copy suits reads at offsets, not reads from
    // the current position.
    const int descriptor = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::FILE* copy = descriptor < 0 ? nullptr : fdopen(descriptor, "rb");
    // fdopen takes over the descriptor only when it succeeds.
    if (!copy && descriptor >= 0)
        close(descriptor);
    return copy;
}

}  // namespace

const FileCallbacks kFileCallbacks = {&std::fread, &std::fwrite, &SeekStdio,   &std::ftell,
                                      &OpenStdio,  &std::fclose, &ReadAtPosix, &DuplicatePosix};

FileInterface::FileInterface(std::string path, std::FILE* file) : m_path(std::move(path)), m_file(file) {}

FileInterface::~FileInterface()
{
    kFileCallbacks.close(m_file);
}

int FileInterface::Read(void* buffer, int itemSize, int count)
{
    if (!buffer || itemSize < 1 || count < 1)
        return 0;
    return static_cast<int>(kFileCallbacks.read(buffer, itemSize, count, m_file));
}

int FileInterface::Write(const void* buffer, int itemSize, int count)
{
    if (!buffer || itemSize < 1 || count < 1)
        return 0;
    return static_cast<int>(kFileCallbacks.write(buffer, itemSize, count, m_file));
}

int FileInterface::Seek(int offset, SeekOrigin origin)
{
    return kFileCallbacks.seek(m_file, offset, origin);
}

int FileInterface::Tell()
{
    const long position = kFileCallbacks.tell(m_file);
    // A position beyond an int counts as a failure; the -1 of a failed tell passes through.
    return position <= INT_MAX ? static_cast<int>(position) : -1;
}

int FileInterface::MeasureSize()
{
    const int size = Seek(0, SeekOrigin::End) == 0 ? Tell() : -1;
    // Leaves the file at its start, where ReadAll needs it.
    return Seek(0, SeekOrigin::Start) == 0 ? size : -1;
}

std::optional<std::vector<uint8_t>> FileInterface::ReadAll()
{
    const int size = MeasureSize();
    if (size < 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    // An empty file gives an empty vector, since Read returns 0 and that equals the size.
    if (Read(bytes.data(), 1, size) != size)
        return std::nullopt;
    return bytes;
}

}  // namespace tny
