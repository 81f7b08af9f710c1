#include "cvwebtools/FileStream.h"

#include "dravo/file/FileStream.h"

namespace cvwebtools
{
namespace
{

/// The value of the location bits that names the documents folder.
constexpr unsigned kDocumentsLocationValue = 2u << 8;

}  // namespace

FileStream::FileStream() : m_file(std::make_unique<dravo::FileStream>()) {}

FileStream::~FileStream()
{
    if (m_file && m_file->IsOpen())
        m_file->Close();
}

bool FileStream::Open(const char* path, unsigned flags)
{
    if (!path || !m_file)
        return false;
    unsigned frameworkFlags = 0;
    if (flags & kRead)
        frameworkFlags |= dravo::FileFlags::Read;
    if (flags & kWrite)
        frameworkFlags |= dravo::FileFlags::Write | dravo::FileFlags::Create | dravo::FileFlags::Truncate;
    if ((flags & kLocationMask) == kDocumentsLocationValue)
        frameworkFlags |= dravo::Location::Documents;
    return m_file->Open(path, frameworkFlags);
}

bool FileStream::Close()
{
    if (!IsOpen())
        return false;
    m_file->Close();
    return true;
}

bool FileStream::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

int FileStream::Read(void* buffer, int length)
{
    return IsOpen() && length > 0 ? m_file->Read(buffer, static_cast<unsigned>(length)) : 0;
}

int FileStream::Write(const void* buffer, int length)
{
    return IsOpen() && length > 0 ? m_file->Write(buffer, length) : 0;
}

int FileStream::Seek(int offset, int origin)
{
    if (!m_file || origin < FromStart || origin > FromEnd)
        return -1;
    return m_file->Seek(offset, static_cast<dravo::Stream::Whence>(origin)) ? 0 : -1;
}

long FileStream::Tell() const
{
    return IsOpen() ? m_file->Tell() : -1;
}

long FileStream::GetLength() const
{
    return IsOpen() ? m_file->GetSize() : 0;
}

}  // namespace cvwebtools
