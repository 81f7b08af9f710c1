#pragma once

#include "dravo/file/Stream.h"

namespace dravo
{

/// A stream over a buffer of fixed size.
class MemoryStream final : public Stream
{
public:
    /// An owned buffer comes from `new char[]`.
    MemoryStream(void* buffer, int size, bool ownsBuffer);
    ~MemoryStream() override { Close(); }

    void Close() override;
    int Read(void* buffer, unsigned size) override;
    int Write(const void* buffer, int size) override;
    bool Seek(int offset, Whence whence = FromStart) override;
    bool IsReadable() const override { return true; }
    bool IsWritable() const override { return false; }
    bool IsOpen() const override { return m_buffer != nullptr; }

private:
    char* m_buffer = nullptr;
    bool m_ownsBuffer = false;
};

}  // namespace dravo
