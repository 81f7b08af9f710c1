#include "ombrel/io/DravoStream.h"

#include "dravo/file/FileStream.h"
#include "ombrel/Log.h"

namespace ombrel::io
{

bool openDravoFileStream(dravo::FileStream& stream, const std::string& path, unsigned mode, bool checkCrc)
{
    if (stream.Open(path, checkCrc ? mode | dravo::FileFlags::CheckCrc : mode))
        return true;
    logf(ELL_ERROR, "Cannot open file %s", path.c_str());
    return false;
}

}  // namespace ombrel::io
