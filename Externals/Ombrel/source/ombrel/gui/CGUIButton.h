/*
 * Declares a button that either springs back after a click or, as a push button, stays down until
 * the next one. Both kinds share the flag Pressed, which event handling changes and drawing reads.
 * Each state has its own image, source rectangle and sprite, and the sprites of both come from one
 * bank.
 */
#pragma once

#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISpriteBank.h"

namespace ombrel::gui
{

class CGUIButton : public IGUIButton
{
public:
    CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle,
               bool noClip = false);

    bool OnEvent(const dravo::CoreEvent& event) override;
    void draw() override;
    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options = nullptr) const override;
    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options = nullptr) override;

    void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) override { OverrideFont = font; }
    void setImage(const video::TexturePtr& image) override;
    void setImage(const video::TexturePtr& image, const core::rect<int32_t>& source) override;
    void setPressedImage(const video::TexturePtr& image) override;
    void setPressedImage(const video::TexturePtr& image, const core::rect<int32_t>& source) override;
    // Call this before setSprite, which refuses an index while there is no bank. Changing the bank
    // keeps the indices already set.
    void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) override { SpriteBank = bank; }
    void setSprite(E_GUI_BUTTON_STATE state, int32_t index, video::SColor color = {}, bool loop = false) override;
    // Changes only the kind of button; a current Pressed state stays.
    void setPushButton(bool pushButton) override { IsPushButton = pushButton; }
    void setPressed(bool pressed) override;
    bool isPressed() const override { return Pressed; }
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
    bool getUseAlphaChannel() const override { return UseAlphaChannel; }
    bool isPushButton() const override { return IsPushButton; }
    void setBorder(bool border) override { Border = border; }
    bool getBorder() const override { return Border; }

private:
    // What to draw from SpriteBank for one button state; the array below is indexed by
    // E_GUI_BUTTON_STATE.
    struct SButtonSprite
    {
        int32_t Index = -1;  ///< -1: no sprite
        video::SColor Color;
        bool Loop = false;
    };

    /// Tells the parent of a click.
    bool sendClick();
    // The image and the sprite are placed around `center`, given in the same coordinates as
    // AbsoluteRect.
    void drawState(bool pressed, const core::vector2d<int32_t>& center);

    // Held down for a normal button, switched on for a push button.
    bool Pressed = false;
    bool IsPushButton = false;
    bool UseAlphaChannel = false;
    bool Border = true;
    uint32_t ClickTime = 0;  ///< ms of virtual time of the last change of `Pressed`
    boost::intrusive_ptr<IGUISpriteBank> SpriteBank;
    boost::intrusive_ptr<IGUIFont> OverrideFont;
    SButtonSprite ButtonSprites[EGBS_COUNT];
    video::TexturePtr Image;
    // Takes over Image when that is set while this is null.
    video::TexturePtr PressedImage;
    core::rect<int32_t> ImageRect;  ///< texture pixels
    core::rect<int32_t> PressedImageRect;
};

}  // namespace ombrel::gui
