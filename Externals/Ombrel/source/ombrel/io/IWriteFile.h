#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>
#include <string>

namespace ombrel::io
{

/// A sink of bytes. The file is closed when its last reference goes.
class IWriteFile : public IReferenceCounted
{
public:
    /// The number of bytes written; fewer than `size` is a failure.
    virtual int32_t write(const void* buffer, uint32_t size) = 0;
    virtual void flush() {}
    virtual bool seek(int32_t position, bool relative = false) = 0;
    virtual int32_t getPos() const = 0;

    /// The path as it was given.
    virtual const char* getFileName() const = 0;
    /// The path as the framework resolved it.
    virtual const char* getFullPath() const = 0;

    /// True when all `size` bytes were written.
    bool writeExactly(const void* buffer, size_t size)
    {
        return size == 0 || static_cast<size_t>(write(buffer, static_cast<uint32_t>(size))) == size;
    }
};

/// Creates or empties a file, or with `append` continues one that exists. With `crcTracked` the framework's CRC
/// list follows every write. Null when the file cannot be opened.
boost::intrusive_ptr<IWriteFile> createWriteFile(const std::string& path, bool append = false, bool crcTracked = false);

}  // namespace ombrel::io
