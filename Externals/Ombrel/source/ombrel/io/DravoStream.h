#pragma once

#include <string>

namespace dravo
{
class FileStream;
}

namespace ombrel::io
{

/// Opens a framework stream with `dravo::FileFlags`, and logs a failure. With `checkCrc` the file must match the
/// framework's CRC list.
bool openDravoFileStream(dravo::FileStream& stream, const std::string& path, unsigned mode, bool checkCrc = false);

}  // namespace ombrel::io
