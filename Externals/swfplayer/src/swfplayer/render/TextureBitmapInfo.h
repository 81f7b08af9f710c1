/*
 * Declares the bitmap type that backs a picture with an engine texture and can also serve as a
 * render target. It holds either data waiting for upload or the finished texture, and upload()
 * leads from the first to the second.
 */
#pragma once

#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/TextureEnums.h"
#include "swfplayer/render/BitmapDesc.h"

#include <string>

namespace swfplayer
{

/// A picture in an engine texture, which is made when it is first needed.
class TextureBitmapInfo final : public BitmapInfo
{
public:
    TextureBitmapInfo(const BitmapDesc& desc, ombrel::video::IVideoDriver& driver);

    void upload() override;
    void release() override;
    // Has to come before upload(), which reads the flag once to choose the texture's usage and
    // layout.
    void markUpdatable() override { m_isUpdatable = true; }
    void copyPixelsFrom(BitmapInfo& other) override;
    uint8_t* lockPixels() override;
    void unlockPixels() override;
    void setTexture(const ombrel::video::TexturePtr& texture) override;
    ombrel::video::ITexture* getTexture() const override { return m_texture.get(); }
    ombrel::video::IMultipleRenderTarget* getRenderTarget() const override { return m_renderTarget.get(); }
    void setMinFilter(int filter) override;
    void setMagFilter(int filter) override;
    int getWidth() const override;
    int getHeight() const override;

private:
    std::string makeTextureName() const;
    void createRenderTarget(int width, int height);
    ombrel::video::TexturePtr createTextureFromImage() const;
    ombrel::video::TexturePtr createTextureFromFile() const;
    void applyFilters();

    // Held by reference, so the driver must outlive the bitmap.
    ombrel::video::IVideoDriver& m_driver;
    ombrel::video::TexturePtr m_texture;
    Ptr<ombrel::video::IMultipleRenderTarget> m_renderTarget;
    // At most one of the two pending members is filled, depending on the kind of bitmap.
    ombrel::video::ImagePtr m_pendingImage;
    MemBuf m_pendingFile;
    ombrel::video::E_TEXTURE_FILTER m_minFilter = ombrel::video::E_TEXTURE_FILTER::Linear;
    ombrel::video::E_TEXTURE_FILTER m_magFilter = ombrel::video::E_TEXTURE_FILTER::Linear;
    bool m_isUpdatable = false;
};

}  // namespace swfplayer
