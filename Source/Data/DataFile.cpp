/*
 * Opens data files and checks how they begin. OpenDataFile takes the whole file into memory with
 * ReadWholeFile and gives back a stream only if the magic and version match; each failure is
 * logged and yields nothing. SkipVersionHeader works on an open IReadFile instead.
 */
#include "Data/DataFile.h"

#include "App/Core/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"

#include <array>

namespace
{

constexpr int kDataFileVersion = 3;

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(ombrel::io::IFileSystem& fileSystem, const std::string& name)
{
    const auto file = fileSystem.openFile(name);
    return file ? file->readRemaining() : std::nullopt;
}

void SkipVersionHeader(ombrel::io::IReadFile& file)
{
    constexpr std::array kTag{'R', 'D', 'V', 'E', 'R'};
    std::array<char, kTag.size()> tag{};
    uint16_t version = 0;
    // The version is read only after a full match of the tag, so a longer file without it stands
    // five bytes on, not seven.
    if (file.readExactly(tag.data(), tag.size()) && tag == kTag)
        file.readExactly(&version, sizeof(version));
}

std::optional<CBinaryStream> OpenDataFile(ombrel::io::IFileSystem& fileSystem, const std::string& name,
                                          DataFileMagic magic)
{
    auto bytes = ReadWholeFile(fileSystem, name);
    if (!bytes)
    {
        LogError("%s: the file cannot be read", name.c_str());
        return std::nullopt;
    }

    CBinaryStream stream(std::move(*bytes));
    stream.BeginRead();
    const size_t offset = stream.GetPosition();
    const int storedMagic = stream.ReadShort();
    const int version = stream.ReadShort();
    // Checked first, because values read past the end say nothing about the kind of file.
    if (stream.HasFailed())
        LogError("%s: the file ends early, at offset %zu", name.c_str(), stream.GetSize());
    else if (storedMagic != static_cast<int>(magic) || version != kDataFileVersion)
        LogError("%s: wrong magic or version at offset %zu", name.c_str(), offset);
    else
        return stream;
    return std::nullopt;
}
