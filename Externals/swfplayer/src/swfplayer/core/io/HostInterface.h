#pragma once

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

/// What the player asks of the application that embeds it.
class HostInterface
{
public:
    virtual ~HostInterface() = default;

    /// Null, or a stream that is not open, when there is no such file. By default `createFileStream`.
    virtual std::unique_ptr<dravo::FileStream> openFile(const char* path, const char* mode);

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

}
