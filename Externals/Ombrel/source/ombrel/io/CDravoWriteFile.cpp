/*
 * Writes files on disk through a framework stream, and in the tracked variant feeds the same bytes
 * to the framework's CRC list. The factory picks the variant and turns a file that failed to open
 * into null.
 */
#include "ombrel/io/CDravoWriteFile.h"

#include "dravo/file/FileCrcList.h"
#include "ombrel/io/DravoStream.h"

namespace ombrel::io
{

CDravoWriteFile::CDravoWriteFile(std::string path, bool append) : m_path(std::move(path))
{
    using namespace dravo::FileFlags;
    if (!m_path.empty())
        openDravoFileStream(m_stream, m_path, append ? Write | Append : Overwrite);
}

int32_t CDravoWriteFile::write(const void* buffer, uint32_t size)
{
    return isOpen() ? m_stream.Write(buffer, static_cast<int>(size)) : 0;
}

bool CDravoWriteFile::seek(int32_t position, bool relative)
{
    return isOpen() && m_stream.Seek(position, relative ? dravo::Stream::FromCurrent : dravo::Stream::FromStart);
}

CCrcTrackedWriteFile::CCrcTrackedWriteFile(std::string path, bool append) : CDravoWriteFile(std::move(path), append)
{
    // A file that starts afresh starts its checksum at 0 too. An appended one keeps its entry, so
    // that the checksum goes on from the existing contents.
    if (isOpen() && !append)
        dravo::FileCrcList::GetInstance().Set(getFileName(), 0, true);
}

int32_t CCrcTrackedWriteFile::write(const void* buffer, uint32_t size)
{
    const int32_t written = CDravoWriteFile::write(buffer, size);
    // Only the bytes that were really written count, so a partial or failed write does not put the
    // entry ahead of the file.
    if (written > 0)
        dravo::FileCrcList::GetInstance().Update(getFileName(), buffer, static_cast<size_t>(written));
    return written;
}

boost::intrusive_ptr<IWriteFile> createWriteFile(const std::string& path, bool append, bool crcTracked)
{
    const boost::intrusive_ptr<CDravoWriteFile> file =
        crcTracked ? new CCrcTrackedWriteFile(path, append) : new CDravoWriteFile(path, append);
    return file->isOpen() ? file : nullptr;
}

}  // namespace ombrel::io
