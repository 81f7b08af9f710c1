/*
 * Keeps one global host pointer, which it does not own, and opens files as dravo streams; the
 * default `openFile` forwards to `createFileStream`, which ignores the mode and only reads.
 */
#include "swfplayer/core/io/HostInterface.h"

#include "dravo/file/FileStream.h"

namespace swfplayer
{
namespace
{

HostInterface* g_host = nullptr;

}

std::unique_ptr<dravo::FileStream> HostInterface::openFile(const char* path, const char* mode)
{
    return createFileStream(path, mode);
}

HostInterface* getHostInterface()
{
    return g_host;
}

void setHostInterface(HostInterface* host)
{
    g_host = host;
}

std::unique_ptr<dravo::FileStream> createFileStream(const char* path, const char*)
{
    return std::make_unique<dravo::FileStream>(path, dravo::FileFlags::Read);
}

}  // namespace swfplayer
