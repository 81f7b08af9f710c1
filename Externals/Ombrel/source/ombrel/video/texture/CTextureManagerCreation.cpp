/*
 * Creates textures from images or bare descriptions, keeps one-coloured default textures, and
 * turns a chosen colour into transparency. For an image the name is settled first, then the
 * texture is created and filled, and registration comes last, so a texture whose pixels could not
 * be converted never reaches the registry. The image's pixels are lent to the texture without a
 * copy when a bind can use them up at once; otherwise they are converted level by level into
 * memory of the texture's own. The manager's options, as the calling thread sees them, decide on
 * usage, mipmaps and binding.
 */
#include "ombrel/Log.h"
#include "ombrel/core/Text.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/PixelConversion.h"
#include "ombrel/video/texture/CScopedTextureMap.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <algorithm>
#include <cstring>

namespace ombrel::video
{
namespace
{

struct SDefaultTexture
{
    const char* stem;
    SColor color;
};

// Indexed by E_DEFAULT_TEXTURE. The colour bytes are copied unchanged into an R8G8B8A8 texture, so
// they stand in the order red, green, blue, alpha.
constexpr SDefaultTexture kDefaultTextures[] = {{"ombrel::texture-not-found", {0xFF, 0x00, 0x80, 0xFF}},
                                                {"ombrel::texture-bind-failed", {0x37, 0xD7, 0x37, 0xFF}}};

// The image decides, and a wish that is not granted costs only a warning. LinearUniformPitch is
// granted to an image without mipmaps, while asking for Swizzled on an A8R8G8B8 image gives
// Linear.
E_TEXTURE_LAYOUT chooseLayout(const CImage& image, const char* name, E_TEXTURE_LAYOUT wanted)
{
    using enum E_TEXTURE_LAYOUT;
    const char* wantedName = getEnumName(getTextureLayoutNames(), static_cast<unsigned>(wanted));
    if (wanted == LinearUniformPitch)
    {
        if (!image.hasMipMaps())
            return wanted;
        logf(ELL_WARNING,
             "adding texture %s: ignoring layout override %s (not supported when creating textures from images with "
             "mipmaps)",
             name, wantedName);
        return Linear;
    }
    if (pixel_format::isPvrtc(image.getPixelFormat()))
    {
        if (wanted != Swizzled)
            logf(ELL_WARNING,
                 "adding texture %s: ignore layout override %s (not supported when creating textures from images in "
                 "some PVRTC format)",
                 name, wantedName);
        return Swizzled;
    }
    if (wanted != Linear)
        logf(ELL_WARNING,
             "adding texture %s: ignoring layout override %s (not supported when creating textures from images)", name,
             wantedName);
    return Linear;
}

/// Whether the image's bytes are the texture's client copy as they are.
bool hasSameLayout(const CImage& image, const ITexture& texture, uint32_t levelCount)
{
    // Equal format and pitch settle the first level. For more levels the total must match too:
    // tightly packed 4x4, 2x2 and 1x1 levels of four-byte pixels end at 64 + 16 + 4 = 84, and a
    // texture that pads its levels is larger.
    return texture.getPixelFormat() == image.getPixelFormat() && texture.getPitch() == image.getPitch() &&
           (levelCount == 1 || texture.getDataSize() == image.getLevelOffset(levelCount));
}

bool convertLevels(const CImage& image, ITexture& texture, uint32_t levelCount)
{
    for (uint32_t level = 0; level < levelCount; ++level)
    {
        const CScopedTextureMap pixels(texture, E_TEXTURE_ACCESS::Overwrite, 0, level);
        if (!pixel_format::convert(image.getPixelFormat(), image.getData(level), 0, texture.getPixelFormat(),
                                   pixels.get(), texture.getLevelPitch(level),
                                   pixel_format::computeMipExtent(image.getWidth(), level),
                                   pixel_format::computeMipExtent(image.getHeight(), level)))
            return false;
    }
    return true;
}

/// `getKey(pixels)` gives the key in the texture's format; alpha is ignored.
template <class GetKey>
void keyOutColor(const TexturePtr& texture, GetKey getKey)
{
    if (!texture)
        return;
    const E_PIXEL_FORMAT format = texture->getPixelFormat();
    if (format != E_PIXEL_FORMAT::A1R5G5B5 && format != E_PIXEL_FORMAT::A8R8G8B8)
    {
        log("Error: Unsupported texture color format for making color key channel.", ELL_ERROR);
        return;
    }
    const CScopedTextureMap pixels(*texture, E_TEXTURE_ACCESS::Write);
    if (!pixels.get())
    {
        log("Could not lock texture for making color key channel.", ELL_ERROR);
        return;
    }

    const SPixelFormatDesc& desc = pixel_format::getDescription(format);
    const uint32_t opaque = desc.masks[SPixelFormatDesc::Alpha];
    // Key and pixels are compared with their alpha bits set. In A1R5G5B5, where alpha is 0x8000, a
    // key of 0x001F becomes 0x801F: the pixel 0x001F matches and turns 0, while 0x03E0 becomes
    // 0x83E0. The key is fetched before the loop, which may overwrite the pixel it comes from.
    const uint32_t key = getKey(pixels.get()) | opaque;
    for (uint8_t* pixel = pixels.get(); pixel != pixels.get() + texture->getSlicePitch(); pixel += desc.bytes)
    {
        uint32_t value = 0;
        std::memcpy(&value, pixel, desc.bytes);
        value = (value | opaque) == key ? 0 : value | opaque;
        std::memcpy(pixel, &value, desc.bytes);
    }
}

}  // namespace

CTextureManager::SAddedTexture CTextureManager::addTexture(std::string_view name, const ImagePtr& image,
                                                           bool allowExisting, E_TEXTURE_LAYOUT layoutOverride)
{
    if (!image)
        return {};
    const SCheckedName checked = checkName(name, allowExisting);
    if (checked.existing)
        return {checked.existing, false};
    return addCreated(createTextureFromImage(*image, checked.name, layoutOverride));
}

CTextureManager::SAddedTexture CTextureManager::addTextureEmpty(core::dimension2d<int> size, std::string_view name,
                                                                E_PIXEL_FORMAT format, bool allowExisting)
{
    // There is no source image here, so wantsMipmaps(false) leaves the choice to
    // EDO_CREATE_MIPMAPS alone.
    return addTextureFromDesc(name,
                              {.format = format,
                               .usage = getCreationUsage(),
                               .width = static_cast<uint32_t>(size.Width),
                               .height = static_cast<uint32_t>(size.Height),
                               .hasMipmaps = wantsMipmaps(false)},
                              allowExisting);
}

CTextureManager::SAddedTexture CTextureManager::addTextureFromDesc(std::string_view name, const STextureDesc& desc,
                                                                   bool allowExisting)
{
    const SCheckedName checked = checkName(name, allowExisting);
    if (checked.existing)
        return {checked.existing, false};
    return addCreated(m_driver.createTexture(checked.name.c_str(), desc));
}

CTextureManager::SAddedTexture CTextureManager::addCreated(const TexturePtr& texture)
{
    if (!texture)
        return {};
    // If another thread registered the name first, its texture comes back, the new one is dropped
    // and created is false.
    const TexturePtr registered = registerTexture(texture);
    return {registered, registered == texture};
}

TexturePtr CTextureManager::createTextureFromImage(CImage& image, const std::string& name,
                                                   E_TEXTURE_LAYOUT layoutOverride)
{
    TexturePtr texture =
        m_driver.createTexture(name.c_str(), {.format = image.getPixelFormat(),
                                              .layout = chooseLayout(image, name.c_str(), layoutOverride),
                                              .usage = getCreationUsage(),
                                              .width = image.getWidth(),
                                              .height = image.getHeight(),
                                              .hasMipmaps = wantsMipmaps(image.hasMipMaps())});
    if (!texture)
        return nullptr;

    // The mip count leaves out the first level: an 8x8 image needs 3 mips for the 4 levels 8, 4, 2
    // and 1. Of a shorter chain only level 0 is used.
    const bool hasWholeChain =
        image.getMipCount() + 1 == pixel_format::computeMipLevelCount(image.getWidth(), image.getHeight());
    const bool onlyLevel0 = !getOption(UseFileMipmaps) || !hasWholeChain;
    const uint32_t levelCount = onlyLevel0 ? 1 : texture->getLevelCount();

    // The texture may borrow the image's pixels only when it is done with them before this call returns.
    const bool sameLayout = hasSameLayout(image, *texture, levelCount);
    // Borrowing needs equal layouts, a bind right after the load with no client copy kept, and a
    // graphics context to bind with. An image without pixels has nothing to convert, so its null
    // pointer goes the same way.
    const bool borrows = !image.getData() || (sameLayout && dropsDataAfterLoad() && hasGraphicsContext());
    if (borrows)
    {
        texture->setBorrowedData(image.getData(), onlyLevel0);
    }
    else
    {
        if (texture->getPixelFormat() != image.getPixelFormat())
            logf(ELL_WARNING, "adding texture %s: slow path pixel format conversion from %s to %s", name.c_str(),
                 getPixelFormatName(image.getPixelFormat()), getPixelFormatName(texture->getPixelFormat()));
        else if (!sameLayout && !getOption(KeepClientData))
            logf(ELL_WARNING, "adding texture %s: repacking", name.c_str());
        texture->allocateData(onlyLevel0);
        if (!convertLevels(image, *texture, levelCount))
            return nullptr;
    }

    if (getOption(BindAfterLoad))
        texture->bind(getBindFlags(borrows));
    // The image belongs to the caller and may go after this call, so the texture must not keep
    // pointing at its pixels.
    if (borrows && texture->hasBorrowedData())  // The bind failed.
        texture->setData(nullptr, onlyLevel0);
    texture->markLoaded();
    return texture;
}

TexturePtr CTextureManager::getDefaultTexture(E_DEFAULT_TEXTURE kind, E_TEXTURE_TYPE type)
{
    TexturePtr& slot = m_defaultTextures[static_cast<size_t>(kind)][static_cast<size_t>(type)];
    if (slot)
        return slot;

    const SDefaultTexture& look = kDefaultTextures[static_cast<size_t>(kind)];
    std::string name = std::string(look.stem) + '-' + getEnumName(getTextureTypeNames(), static_cast<unsigned>(type));
    core::makeLower(name);
    std::ranges::replace(name, ' ', '-');

    // A driver without this texture type makes the creation fail, which is an expected answer
    // here, so logging is off until the attempt is over.
    const E_LOG_LEVEL logLevel = getLogLevel();
    setLogLevel(ELL_NONE);
    const auto [texture, created] = addTextureFromDesc(name, {.type = type, .format = E_PIXEL_FORMAT::R8G8B8A8});
    setLogLevel(logLevel);

    // On failure created is false, so a null texture skips the filling, the slot stays empty and
    // the next call tries again.
    if (created)
    {
        // One pixel is written per face, which fills it as long as STextureDesc defaults to a size
        // of 1 by 1. The temporary mapping lasts to the end of the statement, and so past the
        // copy.
        for (uint32_t face = 0; face < texture->getFaceCount(); ++face)
            std::memcpy(CScopedTextureMap(*texture, E_TEXTURE_ACCESS::Overwrite, face).get(), &look.color,
                        sizeof(look.color));
        texture->setMinFilter(E_TEXTURE_FILTER::Nearest);
        texture->setMagFilter(E_TEXTURE_FILTER::Nearest);
    }
    const std::lock_guard lock(m_registryLock);
    slot = texture;
    return slot;
}

void CTextureManager::makeColorKeyChannel(const TexturePtr& texture, SColor color) const
{
    // keyOutColor calls this after its null and format checks, so the texture can be used without
    // another test. A two-byte format fills half of key and the rest stays 0.
    keyOutColor(texture, [&](const uint8_t*) {
        uint32_t key = 0;
        pixel_format::convert(E_PIXEL_FORMAT::R8G8B8A8, &color, 0, texture->getPixelFormat(), &key, 0, 1, 1);
        return key;
    });
}

void CTextureManager::makeColorKeyChannelFromPixel(const TexturePtr& texture, core::vector2d<int> position) const
{
    // A negative coordinate wraps round, -1 to 4294967295, so the one comparison with the size
    // turns it away too.
    const core::vector2d<uint32_t> at(position);
    if (!texture || at.X >= texture->getWidth() || at.Y >= texture->getHeight())
        return;
    keyOutColor(texture, [&](const uint8_t* pixels) {
        const size_t size = pixel_format::getDescription(texture->getPixelFormat()).bytes;
        uint32_t key = 0;
        std::memcpy(&key, pixels + (at.X + at.Y * texture->getWidth()) * size, size);
        return key;
    });
}

}  // namespace ombrel::video
