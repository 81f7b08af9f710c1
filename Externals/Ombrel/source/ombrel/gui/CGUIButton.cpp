/*
 * Turns mouse, key and focus events into a pressed state and click events for the parent, and
 * draws the button from that state. Input enters through OnEvent, which changes Pressed through
 * setPressed and reports a click through sendClick. draw hands the pane, image and sprite to
 * drawState, which chooses each of them by the pressed flag, and then puts the text on top. The
 * image setters work together: an image set while no pressed image exists serves for both states.
 */
#include "ombrel/gui/CGUIButton.h"

#include "ombrel/Timer.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::gui
{
namespace
{

// The source rectangle for drawing a texture in full; the texture must not be null, so the callers
// test it first.
core::rect<int32_t> wholeTexture(const video::TexturePtr& texture)
{
    return {0, 0, int32_t(texture->getWidth()), int32_t(texture->getHeight())};
}

}  // namespace

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                       const core::rect<int32_t>& rectangle, bool noClip)
    : IGUIButton(environment, parent, id, rectangle)
{
    NoClip = noClip;
    TabStop = true;
    setTabOrder(-1);
}

// A null image leaves ImageRect as it was; drawState tests the image before it uses the rectangle.
void CGUIButton::setImage(const video::TexturePtr& image)
{
    Image = image;
    if (image)
        ImageRect = wholeTexture(image);
    // Only a missing pressed image is filled in. Once one is set, by a caller or by this fallback,
    // later calls leave it alone.
    if (!PressedImage)
        setPressedImage(Image);
}

void CGUIButton::setImage(const video::TexturePtr& image, const core::rect<int32_t>& source)
{
    Image = image;
    ImageRect = source;
    if (!PressedImage)
        setPressedImage(Image, source);
}

void CGUIButton::setPressedImage(const video::TexturePtr& image)
{
    PressedImage = image;
    if (image)
        PressedImageRect = wholeTexture(image);
}

void CGUIButton::setPressedImage(const video::TexturePtr& image, const core::rect<int32_t>& source)
{
    PressedImage = image;
    PressedImageRect = source;
}

// The sprite bank must be set before the sprites. Without a bank the index falls back to -1, and
// drawState then draws no sprite for that state.
void CGUIButton::setSprite(E_GUI_BUTTON_STATE state, int32_t index, video::SColor color, bool loop)
{
    if (state < 0 || state >= EGBS_COUNT)
        return;
    SButtonSprite& sprite = ButtonSprites[state];
    if (!SpriteBank)
    {
        sprite.Index = -1;
        return;
    }
    sprite = {index, color, loop};
}

void CGUIButton::setPressed(bool pressed)
{
    // An unchanged state must not restart ClickTime, or a repeated call would start the sprite
    // animation again.
    if (Pressed == pressed)
        return;
    ClickTime = timer::getVirtualTime();
    Pressed = pressed;
}

// Returns true even without a parent, since the button has used up the input. Callers change
// Pressed first, so the parent's handler sees the new state, and they touch no member afterwards.
bool CGUIButton::sendClick()
{
    if (Parent)
        Parent->OnEvent(GUIEvent(this, EGET_BUTTON_CLICKED));
    return true;
}

bool CGUIButton::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        // A normal button that loses the focus while held goes up without a click. A push button
        // keeps its state, because there Pressed is a lasting setting.
        if (gui->EventType == EGET_ELEMENT_FOCUS_LOST && gui->Caller == this && !IsPushButton)
            setPressed(false);
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            break;
        // A press outside the focused button gives up the focus and returns false, so the button
        // does not claim the event.
        if (Environment->hasFocus(this) && !isPointInside(pointOf(event)))
        {
            Environment->removeFocus(this);
            return false;
        }
        // A push button does not change on the way down; its state flips on release.
        if (!IsPushButton)
            setPressed(true);
        Environment->setFocus(this);
        return true;
    case dravo::IET_MOUSE_BTN_UP: {
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        // Releasing outside cancels the press: a normal button goes up, a push button stays as it
        // is, and no click is sent.
        if (!isPointInside(pointOf(event)))
        {
            if (!IsPushButton)
                setPressed(false);
            return true;
        }
        // Kept because the next line overwrites Pressed, while the click test still needs the old
        // value.
        const bool wasPressed = Pressed;
        // A normal button always ends up released here. A push button flips: from up it goes down,
        // and the next release brings it up again.
        setPressed(IsPushButton && !wasPressed);
        // A normal button clicks only if it was down before, so a press begun elsewhere and
        // released over it sends nothing.
        if ((!IsPushButton && wasPressed) || IsPushButton)
            return sendClick();
        return true;
    }
    case dravo::IET_KEY_PRESSED: {
        const int32_t key = event.As<dravo::KeyEvent>().keyIndex;
        if (isActivationKey(key))
        {
            setPressed(IsPushButton ? !Pressed : true);
            return true;
        }
        // Escape takes back a held key press: with Pressed false, the later release of the
        // activation key sends no click.
        if (key == EGK_ESCAPE && Pressed && !IsPushButton)
        {
            setPressed(false);
            return true;
        }
        break;
    }
    case dravo::IET_KEY_RELEASED:
        if (isActivationKey(event.As<dravo::KeyEvent>().keyIndex) && Pressed)
        {
            if (!IsPushButton)
                setPressed(false);
            return sendClick();
        }
        break;
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

// Draws pane, image and sprite in this order, so each lies over the one before. The pane needs a
// skin, the image a driver and the sprite a bank; whatever is missing is left out.
void CGUIButton::drawState(bool pressed, const core::vector2d<int32_t>& center)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (Border && skin)
    {
        if (pressed)
            skin->drawPressedButtonPane(this, AbsoluteRect, &ClipRect);
        else
            skin->drawButtonPane(this, AbsoluteRect, &ClipRect);
    }

    const video::TexturePtr& image = pressed ? PressedImage : Image;
    const core::rect<int32_t>& source = pressed ? PressedImageRect : ImageRect;
    if (image && driver)
    {
        // Centres the image by its source size: a 32 by 16 source around (50, 20) starts at (34,
        // 12).
        core::vector2d<int32_t> position(center.X - source.getWidth() / 2, center.Y - source.getHeight() / 2);
        // With the same picture in both states the press would not show in the image, so it moves
        // by one pixel right and down.
        if (pressed && PressedImage == Image && PressedImageRect == ImageRect)
            position += core::vector2d<int32_t>(1, 1);
        driver->draw2DImage(image, position, source, &ClipRect, video::kWhite, UseAlphaChannel);
    }

    // ClickTime serves as the start of the animation, so it runs from the last change made through
    // setPressed. The index is tested against -1 before the cast, which would turn it into a huge
    // number.
    const SButtonSprite& sprite = ButtonSprites[pressed ? EGBS_BUTTON_DOWN : EGBS_BUTTON_UP];
    if (SpriteBank && sprite.Index != -1)
        SpriteBank->draw2DSprite(static_cast<uint32_t>(sprite.Index), center, &ClipRect, &sprite.Color, ClickTime,
                                 timer::getVirtualTime(), sprite.Loop, true);
}

void CGUIButton::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    // The override font wins over the skin's button font. Without either, or without a skin to
    // give the colour, no text is drawn.
    const GUIPtr<IGUIFont> font = OverrideFont ? OverrideFont : (skin ? skin->getFont(EGDF_BUTTON) : nullptr);
    const core::vector2d<int32_t> center((AbsoluteRect.UpperLeft.X + AbsoluteRect.LowerRight.X) / 2,
                                         (AbsoluteRect.UpperLeft.Y + AbsoluteRect.LowerRight.Y) / 2);
    drawState(Pressed, center);

    if (!Text.empty() && font && skin)
    {
        core::rect<int32_t> area = AbsoluteRect;
        // Moving only the upper edge by 2 shifts the middle of the area by 1: from 10 to 30 it is
        // 20, from 12 to 30 it is 21.
        if (Pressed)
            area.UpperLeft.Y += 2;
        font->draw(Text.c_str(), area, skin->getColor(Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
                   &ClipRect);
    }
    IGUIElement::draw();
}

void CGUIButton::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    IGUIElement::writeAttributes(out, options);
    out->addBool("PushButton", IsPushButton);
    // Written for push buttons only; readAttributes asks for it under the same condition.
    if (IsPushButton)
        out->addBool("Pressed", Pressed);
    out->addTexture("Image", Image);
    out->addRect("ImageRect", ImageRect);
    out->addTexture("PressedImage", PressedImage);
    out->addRect("PressedImageRect", PressedImageRect);
    out->addBool("Border", Border);
    out->addBool("UseAlphaChannel", UseAlphaChannel);
}

void CGUIButton::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    IGUIElement::readAttributes(in, options);
    IsPushButton = in->getBool("PushButton");
    // Set directly, not through setPressed, so loading leaves ClickTime alone. A normal button is
    // always loaded as released.
    Pressed = IsPushButton && in->getBool("Pressed");

    // A rectangle without positive width and height, such as (0, 0, 0, 0), selects nothing, so the
    // whole texture is used instead.
    const auto isProper = [](const core::rect<int32_t>& r) {
        return r.UpperLeft.X < r.LowerRight.X && r.UpperLeft.Y < r.LowerRight.Y;
    };
    const core::rect<int32_t> imageRect = in->getRect("ImageRect");
    if (isProper(imageRect))
        setImage(in->getTexture("Image"), imageRect);
    else
        setImage(in->getTexture("Image"));
    // The pressed image must come after the image: setImage may have copied itself into
    // PressedImage, and the stored value, even a null one, has to replace that copy.
    const core::rect<int32_t> pressedRect = in->getRect("PressedImageRect");
    if (isProper(pressedRect))
        setPressedImage(in->getTexture("PressedImage"), pressedRect);
    else
        setPressedImage(in->getTexture("PressedImage"));

    setBorder(in->getBool("Border"));
    UseAlphaChannel = in->getBool("UseAlphaChannel");
    updateAbsoluteRect();
}

}  // namespace ombrel::gui
