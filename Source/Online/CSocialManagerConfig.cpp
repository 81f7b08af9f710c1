// The social library's configuration file, read whole from the game's read-only data.

#include "Online/CSocialManager.h"

#include "dravo/file/FileFlags.h"
#include "dravo/file/Fs.h"

#include <cstdio>

std::unique_ptr<char[]> ReadConfigFile(const char* fileName)
{
    const std::string path =
        dravo::Fs::ResolvePathGlobal(fileName ? fileName : "", dravo::FileFlags::Read | dravo::Location::Resources);
    // The text ends with a zero byte whatever the file holds; a file that cannot be read is the empty text.
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file)
        return std::make_unique<char[]>(1);
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return std::make_unique<char[]>(1);
    }
    auto text = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
    if (std::fread(text.get(), 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
        text = std::make_unique<char[]>(1);
    std::fclose(file);
    return text;
}
