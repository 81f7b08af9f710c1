#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/Memory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::io
{

/// A source of bytes: a file on disk, an archive entry or a block of memory, of at most 2 GiB.
/// One file belongs to one thread at a time; `clone` gives another thread its own.
class IReadFile : public IReferenceCounted
{
public:
    /// Reports an asynchronous read, possibly on the framework's reading thread. `bytesRead` is -1 after an error.
    /// It must not drop the last reference to `file`.
    using ReadCompletion = void (*)(int32_t bytesRead, bool failed, IReadFile* file, void* userData);

    /// The number of bytes read: fewer than `size` at the end, -1 after an error.
    virtual int32_t read(void* buffer, uint32_t size) = 0;

    /// False when the request was refused; the completion is then never called.
    virtual bool readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData) = 0;
    bool readAsync(void* buffer, uint32_t size, ReadCompletion completion, void* userData)
    {
        return readAsync(buffer, size, getPos(), completion, userData);
    }

    virtual bool seek(int32_t position, bool relative = false) = 0;
    virtual int32_t getSize() const = 0;
    virtual int32_t getPos() const = 0;

    /// An independent reader of the same bytes.
    virtual boost::intrusive_ptr<IReadFile> clone(bool keepPosition) const = 0;

    /// The name that the file was asked for by.
    virtual const char* getFileName() const = 0;
    virtual void setFileName(const std::string& name) = 0;
    /// Where the file really lies: its resolved path, or "archive path/entry name".
    virtual const char* getFullPath() const = 0;

    /// The first byte of a file that lies in memory, otherwise null.
    virtual const uint8_t* getMemoryBuffer(int32_t* /*position*/ = nullptr) const { return nullptr; }
    virtual bool isMemoryFile() const { return false; }

    /// True when all `size` bytes were read.
    bool readExactly(void* buffer, size_t size);
    /// Everything from the current position on; nothing when the file delivers less than it promised.
    std::optional<std::vector<uint8_t>> readRemaining();
};

/// Opens a file through the framework alone, ignoring archives. Null, with a log line, when it cannot be opened.
boost::intrusive_ptr<IReadFile> createReadFile(const std::string& path);

/// A window of `length` bytes from the parent's current position, on a clone of the parent.
boost::intrusive_ptr<IReadFile> createRangeReadFile(const std::string& name, const IReadFile& parent, int32_t length);

/// The same window on the parent itself: cheaper, but all files that share a parent belong to one thread.
boost::intrusive_ptr<IReadFile> createZipPoolReadFile(const std::string& name, boost::intrusive_ptr<IReadFile> parent,
                                                      int32_t length);

/// A file over memory that must outlive it and its clones.
boost::intrusive_ptr<IReadFile> createMemoryFile(const void* data, int32_t size, const std::string& name);
/// A file that owns its memory.
boost::intrusive_ptr<IReadFile> createMemoryFile(memory::Block block, int32_t size, const std::string& name);

}  // namespace ombrel::io
