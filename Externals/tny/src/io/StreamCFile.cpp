/*
 * Streams a file from the engine's file system. The stream holds just a path and a size, which the
 * first successful opening measures and later cursors reuse. A cursor owns its open file and
 * counts the position itself, so one cursor's reads and seeks go through its own file object.
 */
#include "io/SeekTarget.h"
#include "tny/FileSystemInterface.h"
#include "tny/Log.h"
#include "tny/StreamInterface.h"

namespace tny
{
namespace
{

class StreamCFileCursor final : public StreamCursorInterface
{
public:
    StreamCFileCursor(std::unique_ptr<FileInterface> file, int size) : m_file(std::move(file)), m_size(size) {}

    int Seek(int offset, SeekOrigin origin) override
    {
        // Turned into an offset from the start before the file sees it: with 100 bytes, 10 from
        // the end becomes 90.
        const auto target = SeekTarget(offset, origin, Tell(), m_size);
        m_position = target && m_file->Seek(*target, SeekOrigin::Start) == 0 ? *target : kLost;
        return m_position == kLost ? -1 : 0;
    }

    int Read(void* buffer, int bytes) override
    {
        if (m_position == kLost)
            return 0;
        const int read = m_file->Read(buffer, 1, bytes);
        m_position += read;
        return read;
    }

    // While the cursor is lost the file's own position stands in, which gives a relative seek
    // something to count from.
    int Tell() override { return m_position == kLost ? m_file->Tell() : m_position; }
    // A lost cursor does not count as being at the end, though its reads return 0.
    bool EndOfStream() override { return m_position >= m_size; }
    int GetSize() const override { return m_size; }

private:
    /// After a failed seek nothing is read until one succeeds.
    static constexpr int kLost = -1;

    std::unique_ptr<FileInterface> m_file;
    int m_size;
    int m_position = 0;
};

/// A file of the engine's file system. Each cursor opens it anew.
class StreamCFile final : public StreamInterface
{
public:
    explicit StreamCFile(std::string path) : m_path(std::move(path)) {}

    int GetSize() const override { return m_size; }

    std::unique_ptr<StreamCursorInterface> CreateNewCursor() override
    {
        // An empty file or a failed measurement is remembered, and later calls give up here. A
        // file that could not be opened leaves the size unknown, so the next call tries again.
        if (m_size != kUnknownSize && m_size < 1)
            return nullptr;
        auto file = FileSystemInterface::GetInstance()->OpenFile(m_path);
        if (file && m_size == kUnknownSize)
            m_size = file->MeasureSize();
        if (!file || m_size < 1)
        {
            Log(kLogError, "%s could not load %s\n", "Init", m_path.c_str());
            return nullptr;
        }
        return std::make_unique<StreamCFileCursor>(std::move(file), m_size);
    }

private:
    // Must differ from the -1 of a failed measurement.
    static constexpr int kUnknownSize = -2;

    std::string m_path;
    int m_size = kUnknownSize;
};

}  // namespace

std::unique_ptr<StreamInterface> StreamCFileFactory(const StreamParams& params)
{
    const auto* path = std::get_if<std::string>(&params);
    return std::make_unique<StreamCFile>(path ? *path : std::string());
}

}  // namespace tny
