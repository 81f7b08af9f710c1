/*
 * Shows a texture as a GUI element, either stretched over the element or at its own size, and
 * exchanges its settings as attributes. The setters only store values, which draw() reads the next
 * time it runs. Without a texture, draw() lets the skin fill the area with its dark shadow colour,
 * so an empty image still marks its place.
 */
#include "ombrel/gui/CGUIImage.h"

#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::gui
{

void CGUIImage::draw()
{
    if (!Visible)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (Texture && driver)
    {
        // The source covers the whole texture: one of 64 by 32 pixels gives (0, 0, 64, 32), in
        // texture pixels and not in screen coordinates.
        const core::rect<int32_t> source(0, 0, int32_t(Texture->getWidth()), int32_t(Texture->getHeight()));
        if (ScaleImage)
        {
            const video::SColor colors[4] = {Color, Color, Color, Color};
            driver->draw2DImageRect(Texture, AbsoluteRect, source, &ClipRect, colors, UseAlphaChannel);
        }
        else
            driver->draw2DImage(Texture, AbsoluteRect.UpperLeft, source, &ClipRect, Color, UseAlphaChannel);
    }
    else if (const GUIPtr<IGUISkin> skin = Environment->getSkin(); skin && !Texture)
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &ClipRect);
    // The base class draws last, so whatever it draws lies over the image.
    IGUIElement::draw();
}

void CGUIImage::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addTexture("Texture", Texture);
    out->addBool("UseAlphaChannel", UseAlphaChannel);
    out->addColor("Color", Color);
    out->addBool("ScaleImage", ScaleImage);
}

void CGUIImage::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    setImage(in->getTexture("Texture"));
    setUseAlphaChannel(in->getBool("UseAlphaChannel"));
    setColor(in->getColor("Color"));
    setScaleImage(in->getBool("ScaleImage"));
}

}  // namespace ombrel::gui
