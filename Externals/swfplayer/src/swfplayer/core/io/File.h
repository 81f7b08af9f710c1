#pragma once

#include <memory>

namespace swfplayer
{

class MemBuf;

/// A source of bytes. Destroying it closes it.
class File
{
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    /// Opens through the host interface; null when that fails.
    static std::unique_ptr<File> open(const char* path, const char* mode = "rb");

    /// Reads until `count` bytes came or the data ends, and returns how many came.
    int read(void* destination, int count);

    /// Fills the buffer from its start without resizing it; -1 stands for its whole size.
    int readBuffer(MemBuf& buffer, int count = -1);

    /// Both return the position reached.
    virtual int seek(int position) = 0;
    virtual int seekToEnd() = 0;

    virtual int tell() const = 0;
    virtual bool eof() const = 0;

protected:
    /// Less than 1 at the end of the data.
    virtual int readSome(void* destination, int count) = 0;
};

/// Reads `source` 4096 bytes at a time. The source must outlive the result and stays open.
std::unique_ptr<File> createBufferedFile(File& source);

/// Inflates the zlib stream that starts at the source's position. Positions count inflated bytes, and seeking
/// backwards starts again from the beginning. Damaged data reads as the end of the file. The source must outlive the
/// result, which leaves it just behind the compressed bytes that were used.
std::unique_ptr<File> createInflateFile(File& source);

}  // namespace swfplayer
