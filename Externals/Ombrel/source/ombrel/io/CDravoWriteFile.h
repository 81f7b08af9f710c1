#pragma once

#include "dravo/file/FileStream.h"
#include "ombrel/io/IWriteFile.h"

#include <string>

namespace ombrel::io
{

/// A file on disk. One that could not be opened stays usable and writes nothing.
class CDravoWriteFile : public IWriteFile
{
public:
    CDravoWriteFile(std::string path, bool append);

    bool isOpen() const { return m_stream.IsOpen(); }

    int32_t write(const void* buffer, uint32_t size) override;
    bool seek(int32_t position, bool relative = false) override;
    int32_t getPos() const override { return m_stream.Tell(); }
    const char* getFileName() const override { return m_path.c_str(); }
    const char* getFullPath() const override { return m_stream.GetPathAndLocation().path.c_str(); }

private:
    std::string m_path;
    dravo::FileStream m_stream;
};

/// Keeps the file's entry in the framework's CRC list, if it has one, in step with what is written.
class CCrcTrackedWriteFile : public CDravoWriteFile
{
public:
    CCrcTrackedWriteFile(std::string path, bool append);

    int32_t write(const void* buffer, uint32_t size) override;
};

}  // namespace ombrel::io
