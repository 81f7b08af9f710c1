#pragma once

#include "ombrel/gui/IGUIElement.h"
#include "ombrel/video/SColor.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::gui
{

class IGUIFont;
class IGUISpriteBank;

/// The states that a button's sprites stand for; the button draws the first two.
enum E_GUI_BUTTON_STATE : int32_t
{
    EGBS_BUTTON_UP = 0,
    EGBS_BUTTON_DOWN = 1,
    EGBS_COUNT = 6
};

/// A clickable button: an ordinary button reports a click on release, a push button toggles on every click.
class IGUIButton : public IGUIElement
{
public:
    IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int32_t id, const core::rect<int32_t>& rectangle)
        : IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
    {
    }

    /// Null uses the skin's button font.
    virtual void setOverrideFont(const boost::intrusive_ptr<IGUIFont>& font) = 0;
    /// A button given only this image shows it in both states.
    virtual void setImage(const video::TexturePtr& image) = 0;
    virtual void setImage(const video::TexturePtr& image, const core::rect<int32_t>& source) = 0;
    virtual void setPressedImage(const video::TexturePtr& image) = 0;
    virtual void setPressedImage(const video::TexturePtr& image, const core::rect<int32_t>& source) = 0;
    virtual void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) = 0;
    /// Stores no sprite while there is no bank.
    virtual void setSprite(E_GUI_BUTTON_STATE state, int32_t index, video::SColor color = {}, bool loop = false) = 0;
    virtual void setPushButton(bool pushButton) = 0;
    virtual void setPressed(bool pressed) = 0;
    virtual bool isPressed() const = 0;
    virtual void setUseAlphaChannel(bool use) = 0;
    virtual bool getUseAlphaChannel() const = 0;
    virtual bool isPushButton() const = 0;
    virtual void setBorder(bool border) = 0;
    virtual bool getBorder() const = 0;
};

}  // namespace ombrel::gui
