#pragma once

#include "ombrel/io/IReadFile.h"

#include <memory>
#include <string>

namespace ombrel::io
{

/// A read file over a block of memory. Asynchronous reads complete before they return.
class CMemoryReadFile : public IReadFile
{
public:
    /// The memory must outlive the file and its clones.
    CMemoryReadFile(const void* data, int32_t size, std::string name);
    /// The file and its clones share the ownership of the block.
    CMemoryReadFile(memory::Block block, int32_t size, std::string name);

    using IReadFile::readAsync;
    int32_t read(void* buffer, uint32_t size) override;
    bool readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData) override;
    bool seek(int32_t position, bool relative = false) override;
    int32_t getSize() const override { return m_size; }
    int32_t getPos() const override { return m_position; }
    boost::intrusive_ptr<IReadFile> clone(bool keepPosition) const override;
    const char* getFileName() const override { return m_name.c_str(); }
    void setFileName(const std::string& name) override { m_name = name; }
    const char* getFullPath() const override { return m_name.c_str(); }
    const uint8_t* getMemoryBuffer(int32_t* position = nullptr) const override;
    bool isMemoryFile() const override { return true; }

private:
    const uint8_t* m_data = nullptr;
    std::shared_ptr<const uint8_t[]> m_owner;  ///< empty when the memory is borrowed
    int32_t m_size = 0;
    int32_t m_position = 0;
    std::string m_name;
};

}  // namespace ombrel::io
