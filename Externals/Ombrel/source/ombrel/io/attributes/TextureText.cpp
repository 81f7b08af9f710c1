/*
 * Names a texture by its file and its own name, and gets it back from the texture manager by the
 * same pair.
 */
#include "ombrel/io/attributes/TextureText.h"

#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::io
{

std::string textureToText(const video::ITexture* texture, video::IVideoDriver* driver)
{
    if (!texture || !driver)
        return {};
    const std::string fileName = driver->getTextureManager()->getTextureName(texture->getId());
    // A texture "sky" without a file becomes "<null>;sky".
    return (fileName.empty() ? "<null>" : fileName) + ';' + texture->getName();
}

video::TexturePtr textToTexture(std::string_view text, video::IVideoDriver* driver)
{
    if (text.empty() || !driver)
        return nullptr;
    // The first semicolon splits the text, so a texture name may contain more of them but a file
    // name may not. "a.png;sky" gives "a.png" and "sky".
    const size_t separator = text.find(';');
    const std::string_view textureName = separator == text.npos ? text : text.substr(separator + 1);
    return driver->getTextureManager()->getTexture(text.substr(0, separator), textureName);
}

}  // namespace ombrel::io
