/*
 * Draws a still picture over the whole render target, using the video driver of the SWF player's
 * context. Draw fills m_texture on demand and reuses it on later calls; Release empties it, which
 * makes the next Draw load again.
 */
#include "Menus/MenuBackground.h"

#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "swfplayer/host/Context.h"

namespace
{

ombrel::video::IVideoDriver* GetDriver()
{
    const swfplayer::Context* context = swfplayer::getContext();
    return context ? context->getVideoDriver() : nullptr;
}

}  // namespace

void MenuBackground::Draw(const FileChooser& chooseFile)
{
    ombrel::video::IVideoDriver* driver = GetDriver();
    if (!driver || !driver->getRenderTarget() || !driver->getTextureManager())
        return;
    const int width = driver->getRenderTarget()->getSize().Width;
    const int height = driver->getRenderTarget()->getSize().Height;
    if (width <= 0 || height <= 0)
        return;

    // The file is chosen only on a load, so a later change of screen size alters the crop but not
    // the picture. A failed load leaves null and is tried again at the next call.
    if (!m_texture)
    {
        const ombrel::video::CScopedDriverOption noMipmaps(*driver, ombrel::video::EDO_CREATE_MIPMAPS, false);
        m_texture = driver->getTextureManager()->getTexture(chooseFile(width, height));
        if (!m_texture)
            return;
    }

    const int pictureWidth = m_texture->getSize().Width;
    const ombrel::core::rect<int> destination(0, 0, width, height);
    // For a 1024 x 768 target and a picture 2048 px wide, this takes the top 2048 * 768 / 1024 =
    // 1536 rows.
    const ombrel::core::rect<int> source(0, 0, pictureWidth, pictureWidth * height / width);
    driver->beginScene2D();
    driver->get2DDriver()->draw2DImageRect(m_texture, destination, source);
    driver->endScene2D();
}

void MenuBackground::Release()
{
    m_texture = nullptr;
    if (ombrel::video::IVideoDriver* driver = GetDriver())
    {
        // The driver's current material and its queued 2D draws can outlive m_texture, so both are
        // cleared too.
        driver->setMaterial(nullptr, nullptr);
        if (driver->get2DDriver())
            driver->get2DDriver()->flush();
    }
}
