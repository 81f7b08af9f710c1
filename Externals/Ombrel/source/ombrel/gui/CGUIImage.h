/*
 * Declares the image element, whose state is a texture, a tint and two flags for alpha and
 * scaling. The setters just replace that state without redrawing, and the drawing code reads it
 * afresh, so they can be called in any order.
 */
#pragma once

#include "ombrel/gui/IGUIImage.h"

namespace ombrel::gui
{

class CGUIImage : public IGUIImage
{
public:
    CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIImage(environment, parent, id, rectangle)
    {
    }

    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setImage(const video::TexturePtr& image) override { Texture = image; }
    void setColor(video::SColor color) override { Color = color; }
    void setScaleImage(bool scale) override { ScaleImage = scale; }
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
    bool getScaleImage() const override { return ScaleImage; }
    bool getUseAlphaChannel() const override { return UseAlphaChannel; }

private:
    video::SColor Color = video::kWhite;  ///< the tint
    // May be null; draw() then paints a rectangle from the skin and ignores the tint and both
    // flags.
    video::TexturePtr Texture;
    bool UseAlphaChannel = false;
    bool ScaleImage = false;
};

}  // namespace ombrel::gui
