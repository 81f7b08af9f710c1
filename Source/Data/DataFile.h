#pragma once

#include "Data/CBinaryStream.h"

#include <optional>
#include <string>
#include <vector>

namespace ombrel::io
{
class IFileSystem;
class IReadFile;
}  // namespace ombrel::io

/// Nothing when the file cannot be opened or read to its end.
std::optional<std::vector<uint8_t>> ReadWholeFile(ombrel::io::IFileSystem& fileSystem, const std::string& name);

/// Passes the "RDVER" tag and the version with which navigation lines and sound splines begin. A file without the tag
/// still loses five bytes.
void SkipVersionHeader(ombrel::io::IReadFile& file);

/// The first 16 bits of a data file.
enum class DataFileMagic : int
{
    Records = 0x4E56,      ///< "NV": `gamedata.lvc` and a scene's objects.
    ObjectTypes = 0x474F,  ///< "GO": `gol.bin`.
};

/// A stream over the file, standing after its magic and version. Nothing, and a log line, when the
/// file is missing or of another kind.
std::optional<CBinaryStream> OpenDataFile(ombrel::io::IFileSystem& fileSystem, const std::string& name,
                                          DataFileMagic magic);
