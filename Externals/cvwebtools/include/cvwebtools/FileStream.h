#pragma once

#include <memory>

namespace dravo
{
class FileStream;
}

namespace cvwebtools
{

/// A file of the framework, for downloads written straight to disk.
class FileStream
{
public:
    /// Bits of `Open`'s flags.
    static constexpr unsigned kRead = 1;
    static constexpr unsigned kWrite = 2;              ///< created when missing, emptied
    static constexpr unsigned kInDocuments = 2u << 8;  ///< the path is below the documents folder
    static constexpr unsigned kLocationMask = 3u << 8;
    enum Origin : int
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2,
    };

    FileStream();
    /// Closes the file.
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// `kRead`, `kWrite`, `kInDocuments`; false for a null path or when the file cannot be opened.
    virtual bool Open(const char* path, unsigned flags);
    /// True when a file was open.
    virtual bool Close();
    virtual bool IsOpen() const;
    /// Bytes moved; 0 when not open.
    virtual int Read(void* buffer, int length);
    virtual int Write(const void* buffer, int length);
    /// 0 when the position moved; -1 otherwise.
    virtual int Seek(int offset, int origin);
    /// The position; -1 when not open.
    virtual long Tell() const;
    /// Bytes in the file; 0 when not open.
    virtual long GetLength() const;

private:
    std::unique_ptr<dravo::FileStream> m_file;
};

}  // namespace cvwebtools
