/*
 * Reads, writes, checks and removes small files whole, logging what goes wrong instead of
 * reporting it to the caller.
 */
#include "GameOptions/FileHelpers.h"

#include "GameOptions/Log.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

std::string FileManager::readFile(const std::string& path)
{
    GO::Print("FileManager::readFile Reading file: %s", path.c_str());
    std::ifstream file(path, std::ios::binary);
    std::string text;
    // The zero byte as delimiter makes one call take all lines; a file that did not open leaves
    // the text empty.
    std::getline(file, text, '\0');
    return text;
}

void FileManager::saveFile(const std::string& path, const std::string& text)
{
    GO::Print("FileManager::saveFile Saving file: %s", path.c_str());
    // Opening truncates, so the old content is replaced, and the temporary stream closes at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

bool FileManager::fileExists(const std::string& path)
{
    const bool exists = std::ifstream(path).is_open();
    GO::Print("FileManager::fileExists File exists %s: %s", exists ? "true" : "false", path.c_str());
    return exists;
}

void Utilities::deleteFile(const std::string& path)
{
    if (std::remove(path.c_str()) == 0)
        GO::Print("Utilities::deleteFile File deleted: %s", path.c_str());
    else
        GO::Print("Utilities::deleteFile Error deleting file: %s", path.c_str());
}

void Utilities::createFolderStructure(const std::string& path)
{
    // Also fails when the folder already exists, which changes nothing.
    if (mkdir(path.c_str(), 0777) != 0)
        GO::Print("Utilities::createFolderStructure() mkdir failed: %s", path.c_str());
}
