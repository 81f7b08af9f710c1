#pragma once

namespace dravo
{

/// One word of flags says how a file is opened and where its path starts.
namespace FileFlags
{
inline constexpr unsigned Read = 1;
inline constexpr unsigned Write = 2;
inline constexpr unsigned Append = 4;  ///< start at the end of the file
inline constexpr unsigned Truncate = 8;
inline constexpr unsigned Create = 16;
inline constexpr unsigned TryBareName = 128;  ///< first try the path without its directories
inline constexpr unsigned CheckCrc = 1 << 19;
inline constexpr unsigned Overwrite = Write | Truncate | Create;
}  // namespace FileFlags

namespace Location
{
inline constexpr unsigned Resources = 0;
inline constexpr unsigned Documents = 1024;
inline constexpr unsigned Temporary = 2048;
inline constexpr unsigned Home = 3072;
inline constexpr unsigned Library = 4096;
inline constexpr unsigned WorkingDirectory = 6144;
inline constexpr unsigned Mask = 7168;
}  // namespace Location

}  // namespace dravo
