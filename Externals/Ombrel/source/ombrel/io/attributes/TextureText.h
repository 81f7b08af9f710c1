#pragma once

#include "ombrel/video/texture/TexturePtr.h"

#include <string>
#include <string_view>

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::io
{

/// "file name;texture name", with "<null>" for a texture that came from no file. Empty when either is null.
std::string textureToText(const video::ITexture* texture, video::IVideoDriver* driver);

/// Finds or loads the texture of such a text; a text without a semicolon serves as both names. Null on failure.
video::TexturePtr textToTexture(std::string_view text, video::IVideoDriver* driver);

}  // namespace ombrel::io
