#pragma once

#include "ombrel/io/IReadFile.h"

#include <string>

namespace ombrel::io
{

/// A window on another file. It repositions that parent before each read, so several windows may share one parent
/// on one thread. Asynchronous reads report the parent as their file.
class CRangeReadFile : public IReadFile
{
public:
    /// `start` is a position in the parent. The full path defaults to "parent's full path/name".
    CRangeReadFile(boost::intrusive_ptr<IReadFile> parent, int32_t start, int32_t length, std::string name,
                   std::string fullPath = {});

    using IReadFile::readAsync;
    int32_t read(void* buffer, uint32_t size) override;
    bool readAsync(void* buffer, uint32_t size, int32_t offset, ReadCompletion completion, void* userData) override;
    /// A relative seek stops at the end; any other position outside the window is refused.
    bool seek(int32_t position, bool relative = false) override;
    int32_t getSize() const override { return m_length; }
    int32_t getPos() const override { return m_position; }
    boost::intrusive_ptr<IReadFile> clone(bool keepPosition) const override;
    const char* getFileName() const override { return m_name.c_str(); }
    void setFileName(const std::string& name) override { m_name = name; }
    const char* getFullPath() const override { return m_fullPath.c_str(); }

protected:
    /// Ends the file's use of its parent; for destructors only.
    boost::intrusive_ptr<IReadFile> takeParent() { return std::move(m_parent); }

private:
    uint32_t clampToEnd(uint32_t size) const;

    boost::intrusive_ptr<IReadFile> m_parent;
    int32_t m_start = 0;
    int32_t m_length = 0;
    int32_t m_position = 0;  ///< within the window
    std::string m_name;
    std::string m_fullPath;
};

}  // namespace ombrel::io
