#pragma once

#include "dravo/file/FileStream.h"
#include "ombrel/io/IReadFile.h"

#include <string>

namespace ombrel::io
{

/// A file on disk. One that could not be opened stays usable: it is empty and refuses to seek. Clones read the file
/// that this one opened, even after another was renamed over its path.
class CDravoReadFile : public IReadFile
{
public:
    explicit CDravoReadFile(std::string path);
    /// Waits for the asynchronous reads in flight.
    ~CDravoReadFile() override;

    bool isOpen() const { return m_stream.IsOpen(); }

    using IReadFile::readAsync;
    int32_t read(void* buffer, uint32_t size) override;
    bool readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData) override;
    bool seek(int32_t position, bool relative = false) override;
    int32_t getSize() const override { return m_stream.GetSize(); }
    int32_t getPos() const override { return m_stream.Tell(); }
    boost::intrusive_ptr<IReadFile> clone(bool keepPosition) const override;
    const char* getFileName() const override { return m_name.c_str(); }
    void setFileName(const std::string& name) override { m_name = name; }
    const char* getFullPath() const override { return m_fullPath.c_str(); }

private:
    dravo::FileStream m_stream;
    std::string m_path;  ///< as requested

    std::string m_name;
    std::string m_fullPath;
};

}  // namespace ombrel::io
