#pragma once

#include "ombrel/video/texture/TexturePtr.h"
#include "swfplayer/core/strings/String.h"

#include <memory>

namespace dravo
{
class FileStream;
}

namespace swfplayer
{

class EditTextCharacter;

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

struct FontRequest
{
    String name;
    bool bold = false;
    bool italic = false;
};

struct FontFile
{
    String path;
    bool loadWholeFile = true;  ///< false lets a bitmap font read each glyph when it is needed
};

/// What the player asks of the application that embeds it.
class HostInterface
{
public:
    virtual ~HostInterface() = default;

    /// Null, or a stream that is not open, when there is no such file. By default `createFileStream`.
    virtual std::unique_ptr<dravo::FileStream> openFile(const char* path, const char* mode);

    /// False when the font has no file. A path that contains ".fnt" is a bitmap font; FreeType reads any other.
    virtual bool getFontFile(const FontRequest&, FontFile&) { return false; }

    /// The picture of that file or exported name; null when the host has none.
    virtual ombrel::video::TexturePtr loadTexture(const char* /*name*/) { return nullptr; }
    virtual ombrel::video::TexturePtr loadTexture(const char* name, TextureSize&) { return loadTexture(name); }

    /// `text` carries its own line end.
    virtual void log(LogLevel level, const char* text) = 0;

    /// An input field has gained or lost the keyboard focus.
    virtual void onTextFieldFocus(bool /*focused*/, EditTextCharacter&) {}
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
