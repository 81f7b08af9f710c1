#pragma once

#include "tny/FileInterface.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tny
{

/// One reading position in a stream, for one thread at a time. It must not outlive its stream.
class StreamCursorInterface
{
public:
    virtual ~StreamCursorInterface() = default;

    /// 0, or -1 for a place outside the stream. In files and memory, an offset from the end counts backwards.
    virtual int Seek(int offset, SeekOrigin origin) = 0;
    virtual int Tell() = 0;
    /// Returns the number of bytes read.
    virtual int Read(void* buffer, int bytes) = 0;
    /// As `Read`, but a cursor that `IsInMemory` points `buffer` at its own bytes instead of copying.
    virtual int ReadRef(uint8_t*& buffer, int bytes) { return Read(buffer, bytes); }
    virtual bool EndOfStream() = 0;
    virtual bool IsInMemory() const { return false; }
    virtual int GetSize() const = 0;
};

/// Where the bytes of a sound come from.
class StreamInterface
{
public:
    virtual ~StreamInterface() = default;

    /// In bytes. A file's size is known only once a cursor has been made.
    virtual int GetSize() const = 0;
    /// Null when the stream cannot be read.
    virtual std::unique_ptr<StreamCursorInterface> CreateNewCursor() = 0;
};

enum class StreamType
{
    None = -1,
    MemoryBuffer = 0,
    File = 1,
};

struct MemoryBufferParams
{
    std::span<uint8_t> data;
    bool copy = false;  ///< otherwise the bytes must outlive the stream, unless it adopts them
    std::shared_ptr<std::vector<uint8_t>> adopt;  ///< the owner of `data`, which the stream then keeps alive

    static MemoryBufferParams Adopt(std::vector<uint8_t> bytes);
};

/// The path of a file, or a block of memory.
using StreamParams = std::variant<std::monostate, std::string, MemoryBufferParams>;

std::unique_ptr<StreamInterface> StreamMemoryBufferFactory(const StreamParams& params);
std::unique_ptr<StreamInterface> StreamCFileFactory(const StreamParams& params);

}  // namespace tny
