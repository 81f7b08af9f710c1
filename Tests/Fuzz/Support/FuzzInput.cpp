/*
 * Cuts a fuzz input into views of its files and hands bytes to the readers, as an engine file in
 * memory or as a real file in a folder of this process.
 */
#include "Fuzz/Support/FuzzInput.h"

#include <array>
#include <fstream>
#include <unistd.h>

namespace fuzz
{

std::vector<std::string_view> SplitFiles(std::string_view input)
{
    std::vector<std::string_view> files;
    for (size_t end; (end = input.find(kFileSeparator)) != std::string_view::npos;)
    {
        files.push_back(input.substr(0, end));
        input.remove_prefix(end + kFileSeparator.size());
    }
    // What follows the last separator is a file too, even when empty, so the list never comes back
    // empty and callers may take element 0 unchecked.
    files.push_back(input);
    return files;
}

boost::intrusive_ptr<ombrel::io::IReadFile> MemoryFile(std::string_view bytes, const std::string& name)
{
    return ombrel::io::createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), name);
}

void ReadToEnd(ombrel::io::IReadFile& file)
{
    std::array<uint8_t, 4096> chunk;
    while (file.read(chunk.data(), chunk.size()) > 0)
    {
    }
}

std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes)
{
    const std::filesystem::path path = ScratchFolder() / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a reader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("speedhall-fuzz-" + std::to_string(getpid()));
    return folder;
}

}  // namespace fuzz
