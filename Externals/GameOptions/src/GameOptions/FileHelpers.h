#pragma once

#include <string>

// The library's small state files. A failure is a log line, and for a read the empty text.

class FileManager
{
public:
    /// Up to the first zero byte.
    static std::string readFile(const std::string& path);
    static void saveFile(const std::string& path, const std::string& text);
    static bool fileExists(const std::string& path);
};

class Utilities
{
public:
    static void deleteFile(const std::string& path);
    /// One level only: the parent must exist.
    static void createFolderStructure(const std::string& path);
};
