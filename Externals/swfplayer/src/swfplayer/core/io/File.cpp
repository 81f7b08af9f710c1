/*
 * Opens files through the host and offers them under the common file interface. Callers use the
 * public read, which repeats a subclass's partial reads until the count is met or nothing more
 * comes.
 */
#include "swfplayer/core/io/File.h"

#include "dravo/file/FileStream.h"
#include "swfplayer/core/io/HostInterface.h"
#include "swfplayer/core/memory/MemBuf.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

class HostFile final : public File
{
public:
    explicit HostFile(std::unique_ptr<dravo::FileStream> stream) : m_stream(std::move(stream)) {}

    int seek(int position) override
    {
        // A position outside the file goes to its nearer end: 500 in a file of 300 bytes becomes
        // 300.
        m_stream->Seek(std::clamp(position, 0, size()));
        return tell();
    }

    int seekToEnd() override { return seek(size()); }
    int tell() const override { return static_cast<int>(m_stream->Tell()); }
    bool eof() const override { return tell() >= size(); }

private:
    int readSome(void* destination, int count) override { return m_stream->Read(destination, count); }
    int size() const { return static_cast<int>(m_stream->GetSize()); }

    std::unique_ptr<dravo::FileStream> m_stream;
};

}  // namespace

std::unique_ptr<File> File::open(const char* path, const char* mode)
{
    HostInterface* host = getHostInterface();
    // A missing host, a missing stream and one that did not open all give null.
    auto stream = host ? host->openFile(path, mode) : nullptr;
    if (!stream || !stream->IsOpen())
        return nullptr;
    return std::make_unique<HostFile>(std::move(stream));
}

int File::read(void* destination, int count)
{
    int total = 0;
    while (total < count)
    {
        // A short read does not mean the end, since a buffered file returns just what its buffer
        // still holds. Only a result below 1 ends the loop.
        const int got = readSome(static_cast<char*>(destination) + total, count - total);
        if (got < 1)
            break;
        total += got;
    }
    return total;
}

int File::readBuffer(MemBuf& buffer, int count)
{
    // A negative count asks for the buffer's whole size, and a larger one is cut to it.
    return read(buffer.data(), count < 0 ? buffer.size() : std::min(count, buffer.size()));
}

}  // namespace swfplayer
