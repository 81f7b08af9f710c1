/*
 * Keeps a bitmap's source data, either a decoded image or a compressed file, until upload() turns
 * it into an engine texture and frees it. Bitmaps described by a ready texture or a render target
 * skip that stage and have their texture from construction. Locking and copying pixels call
 * upload() first, while getTexture() does not, so a caller that needs the texture uploads
 * beforehand. Size queries follow the same stages: texture, then pending image, then the size held
 * by the base class.
 */
#include "swfplayer/render/TextureBitmapInfo.h"

#include "ombrel/io/IReadFile.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CScopedTextureOption.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"
#include "swfplayer/core/io/Image.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace swfplayer
{

using namespace ombrel::video;

namespace
{

ImagePtr makeAlphaImage(const BitmapDesc& desc)
{
    ImagePtr image = CImage::create(E_PIXEL_FORMAT::A8, {desc.textureWidth, desc.textureHeight});
    // The caller's buffer must hold at least as many bytes as the new image, one for each pixel.
    if (desc.alphaPixels)
        std::copy_n(desc.alphaPixels, image->getDataSize(), image->getData());
    return image;
}

ImagePtr makeColorImage(const Image& source)
{
    const bool hasAlpha = source.getType() == Image::Type::RGBA;
    ImagePtr image = CImage::create(E_PIXEL_FORMAT::R8G8B8A8, {source.getWidth(), source.getHeight()});
    uint8_t* out = image->getData();
    for (int y = 0; y < source.getHeight(); ++y)
    {
        // Each row is fetched anew, so padding at the end of a source row does no harm.
        const uint8_t* in = source.scanline(y);
        for (int x = 0; x < source.getWidth(); ++x, in += hasAlpha ? 4 : 3)
        {
            // Pixels without alpha become opaque: the three bytes 10, 20, 30 are written as 10,
            // 20, 30, 255.
            out = std::copy_n(in, 3, out);
            *out++ = hasAlpha ? in[3] : 255;
        }
    }
    return image;
}

}  // namespace

TextureBitmapInfo::TextureBitmapInfo(const BitmapDesc& desc, IVideoDriver& driver) : BitmapInfo(desc), m_driver(driver)
{
    switch (desc.kind)
    {
    case BitmapKind::Empty: break;
    case BitmapKind::Alpha: m_pendingImage = makeAlphaImage(desc); break;
    case BitmapKind::RGB: m_pendingImage = makeColorImage(*desc.imageRGB); break;
    case BitmapKind::RGBA: m_pendingImage = makeColorImage(*desc.imageRGBA); break;
    case BitmapKind::Texture: m_texture = desc.texture; break;
    // Takes the bytes out of the caller's buffer, which is left empty.
    case BitmapKind::Compressed: m_pendingFile = std::exchange(*desc.compressedData, {}); break;
    case BitmapKind::RenderTarget:
        if (desc.renderTarget && desc.texture)
        {
            m_renderTarget = desc.renderTarget;
            m_texture = desc.texture;
        }
        else
        {
            createRenderTarget(desc.textureWidth, desc.textureHeight);
        }
        break;
    }
}

std::string TextureBitmapInfo::makeTextureName() const
{
    char suffix[16];
    // The serial tells bitmaps with equal names apart; 26 gives "_0x1a". A 32-bit serial needs at
    // most 12 of the 16 characters, terminator included.
    std::snprintf(suffix, sizeof suffix, "_0x%x", getSerial());
    return std::string("swf_") + getName().c_str() + suffix;
}

// On failure m_renderTarget stays null, which is what the renderer tests before drawing into a
// bitmap.
void TextureBitmapInfo::createRenderTarget(int width, int height)
{
    const SDriverCapabilities& limits = m_driver.getCapabilities();
    if (width <= 0 || height <= 0 || uint32_t(width) > limits.maxTextureWidth ||
        uint32_t(height) > limits.maxTextureHeight)
        return;

    const CScopedDriverOption noMipmaps(m_driver, EDO_CREATE_MIPMAPS, false);
    m_texture = m_driver.getTextureManager()
                    ->addTextureEmpty({width, height}, makeTextureName(), E_PIXEL_FORMAT::R8G8B8A8)
                    .texture;
    if (!m_texture)
        return;
    m_renderTarget = m_driver.createMultipleRenderTarget(E_ANTIALIASING_SETTING::Inherited);
    if (m_renderTarget && !m_renderTarget->setTarget(EAT_COLOR, m_texture))
        m_renderTarget = nullptr;
}

// Does nothing once there is a texture or when no data is pending. The pending data is dropped
// even if creation fails, so a later call does not try again.
void TextureBitmapInfo::upload()
{
    if (m_texture || (!m_pendingImage && m_pendingFile.size() == 0))
        return;

    CTextureManager& manager = *m_driver.getTextureManager();
    const CScopedDriverOption noMipmaps(m_driver, EDO_CREATE_MIPMAPS, false);
    const CScopedTextureOption usage(manager, CTextureManager::DynamicUsage, m_isUpdatable);
    const CScopedTextureOption clientCopy(manager, CTextureManager::KeepClientData, m_isUpdatable);
    // The pending bytes are freed below, so the texture cannot come back for them.
    const CScopedTextureOption readNow(manager, CTextureManager::DeferData, false);

    m_texture = m_pendingImage ? createTextureFromImage() : createTextureFromFile();
    m_pendingImage = nullptr;
    m_pendingFile = {};
    // Filters chosen before the texture existed were just stored, and take effect here.
    applyFilters();
}

TexturePtr TextureBitmapInfo::createTextureFromImage() const
{
    // The uniform pitch layout is asked for when the bitmap is updatable and the driver has both
    // features; otherwise the plain linear one is used.
    const bool keepsPitch = m_isUpdatable && m_driver.hasFeature(E_DRIVER_FEATURE::TextureStorageFirst) &&
                            m_driver.hasFeature(E_DRIVER_FEATURE::UniformPitchTextures);
    const E_TEXTURE_LAYOUT layout = keepsPitch ? E_TEXTURE_LAYOUT::LinearUniformPitch : E_TEXTURE_LAYOUT::Linear;
    return m_driver.getTextureManager()->addTexture(makeTextureName(), m_pendingImage, false, layout).texture;
}

TexturePtr TextureBitmapInfo::createTextureFromFile() const
{
    return m_driver.getTextureManager()->getTextureFromReadFile(
        ombrel::io::createMemoryFile(m_pendingFile.data(), m_pendingFile.size(), makeTextureName()));
}

void TextureBitmapInfo::release()
{
    m_texture = nullptr;
    m_pendingImage = nullptr;
    m_pendingFile = {};
}

void TextureBitmapInfo::copyPixelsFrom(BitmapInfo& other)
{
    upload();
    const ITexture* source = other.getTexture();
    // A source with less data than this texture is passed over, as its buffer would end too early.
    if (m_texture && source && source->getDataSize() >= m_texture->getDataSize())
        m_texture->setBorrowedData(source->getData(), false);
}

// Returns null if there is no texture even after the upload. Otherwise the caller writes through
// the pointer and then calls unlockPixels.
uint8_t* TextureBitmapInfo::lockPixels()
{
    upload();
    return m_texture ? static_cast<uint8_t*>(m_texture->map(E_TEXTURE_ACCESS::Write)) : nullptr;
}

void TextureBitmapInfo::unlockPixels()
{
    if (m_texture)
        m_texture->unmap();
}

void TextureBitmapInfo::setTexture(const TexturePtr& texture)
{
    // Drops pending data too, or a later upload() could bring back the old picture after a null
    // texture was set.
    release();
    m_texture = texture;
}

void TextureBitmapInfo::setMinFilter(int filter)
{
    // The number is cast unchecked, so it must already be one of the engine's filter values.
    m_minFilter = static_cast<E_TEXTURE_FILTER>(filter);
    if (m_texture)
        m_texture->setMinFilter(m_minFilter);
}

void TextureBitmapInfo::setMagFilter(int filter)
{
    m_magFilter = static_cast<E_TEXTURE_FILTER>(filter);
    if (m_texture)
        m_texture->setMagFilter(m_magFilter);
}

void TextureBitmapInfo::applyFilters()
{
    if (!m_texture)
        return;
    m_texture->setMinFilter(m_minFilter);
    m_texture->setMagFilter(m_magFilter);
}

int TextureBitmapInfo::getWidth() const
{
    if (m_texture)
        return m_texture->getSize().Width;
    // A compressed file is not decoded before the upload, so until then its size is the one in the
    // base class.
    return m_pendingImage ? m_pendingImage->getSize().Width : BitmapInfo::getWidth();
}

int TextureBitmapInfo::getHeight() const
{
    if (m_texture)
        return m_texture->getSize().Height;
    return m_pendingImage ? m_pendingImage->getSize().Height : BitmapInfo::getHeight();
}

}  // namespace swfplayer
