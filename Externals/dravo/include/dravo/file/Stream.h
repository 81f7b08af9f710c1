#pragma once

namespace dravo
{

class Stream
{
public:
    enum class Error
    {
        None = 0,
        CrcMismatch = 1,
    };

    enum Whence
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2,
    };

    /// Runs on the reader thread; `result` is the byte count, or -1.
    using AsyncCallback = void (*)(int result, Stream* stream, void* userData);

    Stream() = default;
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual void Close() = 0;

    /// The transfers answer the byte count, or -1.
    virtual int Read(void* buffer, unsigned size) = 0;
    virtual int Write(const void* buffer, int size) = 0;
    /// These three leave the position alone.
    virtual int ReadAt(void* /*buffer*/, unsigned /*size*/, unsigned /*offset*/) { return 0; }
    virtual int Peek(void* /*buffer*/, unsigned /*size*/) { return 0; }
    virtual bool ReadASync(void* /*buffer*/, unsigned /*size*/, unsigned /*offset*/, AsyncCallback, void* /*userData*/)
    {
        return false;
    }

    virtual bool Seek(int offset, Whence whence = FromStart) = 0;
    virtual bool IsReadable() const = 0;
    virtual bool IsWritable() const = 0;
    virtual bool IsOpen() const = 0;

    int Tell() const { return m_position; }
    int GetSize() const { return m_size; }
    Error GetError() const { return m_error; }

protected:
    /// Where a seek would land; it may be negative.
    long long SeekTarget(int offset, Whence whence) const
    {
        return static_cast<long long>(offset) + (whence == FromStart ? 0 : whence == FromEnd ? m_size : m_position);
    }

    /// How many of `size` bytes lie between `offset` and the end.
    unsigned Available(unsigned size, unsigned offset) const
    {
        const unsigned end = static_cast<unsigned>(m_size);
        return offset >= end ? 0 : size < end - offset ? size : end - offset;
    }

    Error m_error = Error::None;
    int m_size = 0;
    int m_position = 0;
};

}  // namespace dravo
