#pragma once

#include "ombrel/video/texture/TexturePtr.h"

#include <memory>

namespace dravo
{
class FileStream;
}

namespace swfplayer
{

enum class LogLevel
{
    Message = 0,
    Error = 1
};

/// The size that a movie expects of a picture. A host whose image fills only a part of its texture says so here.
struct TextureSize
{
    int width = 0;
    int height = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

/// What the player asks of the application that embeds it.
class HostInterface
{
public:
    virtual ~HostInterface() = default;

    /// Null, or a stream that is not open, when there is no such file. By default `createFileStream`.
    virtual std::unique_ptr<dravo::FileStream> openFile(const char* path, const char* mode);

    /// The picture of that file or exported name; null when the host has none.
    virtual ombrel::video::TexturePtr loadTexture(const char* /*name*/) { return nullptr; }
    virtual ombrel::video::TexturePtr loadTexture(const char* name, TextureSize&) { return loadTexture(name); }

    /// `text` carries its own line end.
    virtual void log(LogLevel level, const char* text) = 0;
};

/// Null while the player is not initialised.
HostInterface* getHostInterface();
void setHostInterface(HostInterface* host);

/// Opens the path for reading, whatever the mode. The caller asks the stream whether it is open.
std::unique_ptr<dravo::FileStream> createFileStream(const char* path, const char* mode);

/// The platform as scripts know it.
constexpr const char* getPlatformName()
{
    return "IPHONE";
}

}  // namespace swfplayer
