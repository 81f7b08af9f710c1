#pragma once

#include "ombrel/IReferenceCounted.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ombrel::io
{

/// The contents of a directory at one moment: directories first, then files, each by name without regard to case.
/// An index beyond the count gives null, 0 or false.
class CDravoFileList : public IReferenceCounted
{
public:
    explicit CDravoFileList(const std::string& directory);

    uint32_t getFileCount() const { return static_cast<uint32_t>(m_entries.size()); }
    uint32_t getFileSize(uint32_t index) const { return index < getFileCount() ? m_entries[index].size : 0; }
    const char* getFullFileName(uint32_t index) const
    {
        return index < getFileCount() ? m_entries[index].fullName.c_str() : nullptr;
    }
    bool isDirectory(uint32_t index) const { return index < getFileCount() && m_entries[index].isDirectory; }

private:
    struct SFileEntry
    {
        std::string name;
        std::string fullName;
        uint32_t size = 0;  ///< bytes
        bool isDirectory = false;
    };

    std::vector<SFileEntry> m_entries;
};

}  // namespace ombrel::io
