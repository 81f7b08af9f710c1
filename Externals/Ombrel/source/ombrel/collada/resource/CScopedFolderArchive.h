#pragma once

#include "ombrel/io/IFileSystem.h"

namespace ombrel::collada
{

/// Makes the file system search the directory of a file for the length of a scope.
class CScopedFolderArchive
{
public:
    CScopedFolderArchive(io::IFileSystem& fileSystem, const std::string& fileName)
        : m_fileSystem(fileSystem), m_directory(fileSystem.getFileDirectory(fileName))
    {
        if (m_directory.empty())
            return;
        if (!m_directory.ends_with('/') && !m_directory.ends_with('\\'))
            m_directory += '/';
        m_isMounted = fileSystem.addUnzipArchive(m_directory);
    }

    ~CScopedFolderArchive()
    {
        if (m_isMounted)
            m_fileSystem.removeArchive(m_directory);
    }

    CScopedFolderArchive(const CScopedFolderArchive&) = delete;
    CScopedFolderArchive& operator=(const CScopedFolderArchive&) = delete;

private:
    io::IFileSystem& m_fileSystem;
    std::string m_directory;
    bool m_isMounted = false;
};

}  // namespace ombrel::collada
