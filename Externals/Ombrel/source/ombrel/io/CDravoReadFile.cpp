/*
 * Reads files on disk through a framework stream, at once or asynchronously. An asynchronous read
 * carries a pooled descriptor with the caller's callback; the stream hands it to completeRead,
 * which reports to the caller and returns it to the pool. The descriptor holds the file as a plain
 * pointer, which stays valid because destruction waits for the reads in flight.
 */
#include "ombrel/io/CDravoReadFile.h"

#include "ombrel/io/DravoStream.h"

#include <boost/pool/object_pool.hpp>

#include <mutex>

namespace ombrel::io
{
namespace
{

/// One asynchronous read in flight.
struct SAsyncReadDesc
{
    IReadFile* file = nullptr;
    IReadFile::ReadCompletion completion = nullptr;
    void* userData = nullptr;
    uint32_t size = 0;
};

// Descriptors are taken on the requesting thread and may come back on the reading thread, and
// boost's object_pool does no locking of its own, hence the mutex.
class CDescriptorPool
{
public:
    /// Never destroyed: the reading thread outlives static objects.
    static CDescriptorPool& getInstance()
    {
        static auto* instance = new CDescriptorPool;
        return *instance;
    }

    SAsyncReadDesc* take(const SAsyncReadDesc& contents)
    {
        const std::scoped_lock lock(m_mutex);
        return m_pool.construct(contents);
    }

    void giveBack(SAsyncReadDesc* descriptor)
    {
        const std::scoped_lock lock(m_mutex);
        m_pool.destroy(descriptor);
    }

private:
    std::mutex m_mutex;
    boost::object_pool<SAsyncReadDesc> m_pool;
};

void completeRead(int bytesRead, dravo::Stream*, void* userData)
{
    auto* request = static_cast<SAsyncReadDesc*>(userData);
    // A short read counts as a failure: 60 bytes of 100 set the flag. Both sides are widened so
    // that a result of -1 cannot equal a size of 4294967295.
    request->completion(bytesRead, int64_t(bytesRead) != int64_t(request->size), request->file, request->userData);
    CDescriptorPool::getInstance().giveBack(request);
}

}  // namespace

CDravoReadFile::CDravoReadFile(std::string path) : m_name(std::move(path))
{
    if (!m_name.empty() && openDravoFileStream(m_stream, m_name, dravo::FileFlags::Read))
        m_fullPath = m_stream.GetPathAndLocation().path;
}

CDravoReadFile::~CDravoReadFile()
{
    // Must come before the members go, since completions still pass this object to their
    // callbacks.
    m_stream.Close();
}

int32_t CDravoReadFile::read(void* buffer, uint32_t size)
{
    return isOpen() ? m_stream.Read(buffer, size) : 0;
}

bool CDravoReadFile::readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData)
{
    if (!isOpen() || offset < 0)
        return false;

    SAsyncReadDesc* request = CDescriptorPool::getInstance().take({this, completion, userData, size});
    const bool accepted = m_stream.ReadASync(buffer, size, static_cast<unsigned>(offset), &completeRead, request);
    // An accepted descriptor belongs to completeRead and may already be gone, so it is touched
    // here only after a refusal.
    if (!accepted)
        CDescriptorPool::getInstance().giveBack(request);
    return accepted;
}

bool CDravoReadFile::seek(int32_t position, bool relative)
{
    return isOpen() && m_stream.Seek(position, relative ? dravo::Stream::FromCurrent : dravo::Stream::FromStart);
}

boost::intrusive_ptr<IReadFile> CDravoReadFile::clone(bool keepPosition) const
{
    // Opening the path again could find another file: the data build renames new archives over old ones.
    const auto copy = makeCounted<CDravoReadFile>(std::string());
    // The empty path kept the constructor from opening anything; the name is filled in afterwards,
    // and the stream is attached to the file already open.
    copy->m_name = m_name;
    if (isOpen() && copy->m_stream.OpenSameFile(m_stream))
        copy->m_fullPath = m_fullPath;
    if (keepPosition)
        copy->seek(getPos());
    return copy;
}

boost::intrusive_ptr<IReadFile> createReadFile(const std::string& path)
{
    const auto file = makeCounted<CDravoReadFile>(path);
    return file->isOpen() ? file : nullptr;
}

}  // namespace ombrel::io
