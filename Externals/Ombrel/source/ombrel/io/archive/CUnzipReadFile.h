#pragma once

#include "ombrel/io/CDravoReadFile.h"

namespace ombrel::io
{

/// A file of a folder archive: it answers to its name inside the folder.
class CUnzipReadFile : public CDravoReadFile
{
public:
    CUnzipReadFile(std::string path, std::string entryName)
        : CDravoReadFile(std::move(path)), m_entryName(std::move(entryName))
    {
    }

    const char* getFileName() const override { return m_entryName.c_str(); }

private:
    std::string m_entryName;
};

}  // namespace ombrel::io
