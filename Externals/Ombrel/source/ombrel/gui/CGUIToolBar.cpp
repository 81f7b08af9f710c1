#include "ombrel/gui/CGUIToolBar.h"

#include "ombrel/gui/CGUIButton.h"
#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>

namespace ombrel::gui
{
namespace
{

constexpr int32_t kHeightWithoutSkin = 30;  ///< pixels

}  // namespace

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                         const core::rect<int32_t>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle)
{
    int32_t y = 0;
    int32_t width = 100;
    if (parent)
    {
        width = parent->getAbsolutePosition().getWidth();
        for (const ElementPtr& child : parent->getChildren())
        {
            const core::rect<int32_t>& r = child->getAbsolutePosition();
            if (child.get() != this && r.UpperLeft.X == 0 && r.LowerRight.X == width && r.UpperLeft.Y <= y)
                y = r.LowerRight.Y;
        }
    }
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const int32_t height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : kHeightWithoutSkin;
    setRelativeRect({0, y, width, y + height});
}

void CGUIToolBar::updateAbsoluteRect()
{
    if (Parent)
    {
        DesiredRect.UpperLeft.X = 0;
        DesiredRect.LowerRight.X = Parent->getAbsolutePosition().getWidth();
    }
    IGUIElement::updateAbsoluteRect();
}

bool CGUIToolBar::OnEvent(const dravo::CoreEvent& event)
{
    if (Enabled && isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN) && isPointInside(pointOf(event)))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUIToolBar::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    skin->drawToolBarPane(this, AbsoluteRect, &ClipRect);
    IGUIElement::draw();
}

boost::intrusive_ptr<IGUIButton> CGUIToolBar::addButton(int32_t id, const wchar_t* text, const wchar_t* toolTipText,
                                                        const video::TexturePtr& image,
                                                        const video::TexturePtr& pressedImage, bool isPushButton,
                                                        bool useAlphaChannel)
{
    ButtonX += 3;
    core::rect<int32_t> place(ButtonX, 2, 0, 0);
    if (image)
    {
        place.LowerRight = {ButtonX - 3 + int32_t(image->getWidth()) + 11, int32_t(image->getHeight()) + 8};
    }
    else
    {
        // A text button: the skin's button width, as high as the bar allows.
        const GUIPtr<IGUISkin> skin = Environment->getSkin();
        const int32_t width = skin ? skin->getSize(EGDS_BUTTON_WIDTH) : kHeightWithoutSkin;
        place.LowerRight = {ButtonX + width, std::max(RelativeRect.getHeight() - 2, 4)};
    }
    ButtonX = place.LowerRight.X;

    boost::intrusive_ptr<IGUIButton> button(new CGUIButton(Environment, this, id, place));
    if (text)
        button->setText(text);
    if (toolTipText)
        button->setToolTipText(toolTipText);
    if (image)
        button->setImage(image);
    if (pressedImage)
        button->setPressedImage(pressedImage);
    if (isPushButton)
        button->setPushButton(true);
    if (useAlphaChannel)
        button->setUseAlphaChannel(true);
    return button;
}

}  // namespace ombrel::gui
