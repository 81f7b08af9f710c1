#include "ombrel/gui/CGUIWindow.h"

#include "ombrel/gui/GUIKeys.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIFont.h"
#include "ombrel/gui/IGUISkin.h"
#include "ombrel/gui/IGUISpriteBank.h"

namespace ombrel::gui
{
namespace
{

constexpr int32_t kDefaultButtonWidth = 15;  ///< pixels, without a skin

}  // namespace

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                       const core::rect<int32_t>& rectangle)
    : CGUIWindow(EGUIET_WINDOW, environment, parent, id, rectangle)
{
}

CGUIWindow::CGUIWindow(E_GUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int32_t id,
                       const core::rect<int32_t>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle, type)
{
    createButtons();
    TabGroup = true;
    TabStop = true;
    setTabOrder(-1);
}

CGUIWindow::~CGUIWindow()
{
    CloseButton = nullptr;
    MinButton = nullptr;
    RestoreButton = nullptr;
}

void CGUIWindow::createButtons()
{
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    const int32_t b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : kDefaultButtonWidth;
    const boost::intrusive_ptr<IGUISpriteBank> bank = skin ? skin->getSpriteBank() : nullptr;
    const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(255, 255, 255, 255);
    const int32_t x = RelativeRect.getWidth() - b - 4;

    const auto make = [&](const core::rect<int32_t>& place, int32_t text, const wchar_t* fallback, int32_t icon,
                          bool visible) {
        boost::intrusive_ptr<IGUIButton> button =
            Environment->addButton(place, this, -1, L"", skin ? skin->getDefaultText(text) : fallback);
        button->setSubElement(true);
        button->setTabStop(false);
        button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        if (bank)
        {
            button->setSpriteBank(bank);
            button->setSprite(EGBS_BUTTON_UP, int32_t(skin->getIcon(icon)), color, false);
            button->setSprite(EGBS_BUTTON_DOWN, int32_t(skin->getIcon(icon)), color, false);
        }
        button->setVisible(visible);
        return button;
    };
    CloseButton = make({x, 3, x + b, 3 + b}, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE, true);
    RestoreButton = make({x - b - 2, 3, x - 2, 3 + b}, EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE, false);
    MinButton =
        make({x - 2 * b - 4, 3, x - b - 4, 3 + b}, EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE, false);
}

bool CGUIWindow::OnEvent(const dravo::CoreEvent& event)
{
    if (!Enabled)
        return IGUIElement::OnEvent(event);

    if (const GUIEvent* gui = asGUIEvent(event))
    {
        switch (gui->EventType)
        {
        case EGET_BUTTON_CLICKED:
            if (gui->Caller == CloseButton.get())
            {
                if (Parent && Parent->OnEvent(GUIEvent(this, EGET_ELEMENT_CLOSED)))
                    return true;
                remove();
                return true;
            }
            break;
        case EGET_ELEMENT_FOCUSED:
            if (Parent && (gui->Caller == this || isAncestorOf(gui->Caller)))
                Parent->bringToFront(this);
            break;
        case EGET_ELEMENT_FOCUS_LOST: Dragging = false; break;
        default: break;
        }
        return IGUIElement::OnEvent(event);
    }

    switch (event.type)
    {
    case dravo::IET_MOUSE_BTN_DOWN:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_DOWN))
            break;
        DragStart = pointOf(event);
        Dragging = true;
        if (Parent)
            Parent->bringToFront(this);
        return true;
    case dravo::IET_MOUSE_BTN_UP:
        if (!isLeftButton(event, dravo::IET_MOUSE_BTN_UP))
            break;
        Dragging = false;
        return true;
    case dravo::IET_MOUSE_MOVED: {
        if (!Dragging)
            break;
        const core::vector2d<int32_t> point = pointOf(event);
        if (Parent)
        {
            const core::rect<int32_t>& area = Parent->getAbsolutePosition();
            if (point.X < area.UpperLeft.X + 1 || point.Y < area.UpperLeft.Y + 1 || point.X > area.LowerRight.X - 1 ||
                point.Y > area.LowerRight.Y - 1)
                return true;
        }
        move(point - DragStart);
        DragStart = point;
        return true;
    }
    default: break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIWindow::draw()
{
    if (!Visible)
        return;
    const GUIPtr<IGUISkin> skin = Environment->getSkin();
    if (!skin)
        return;
    core::rect<int32_t> title =
        skin->drawWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER), AbsoluteRect, &ClipRect);
    if (!Text.empty())
    {
        title.UpperLeft.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
        title.UpperLeft.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y);
        title.LowerRight.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) - 5;
        if (const GUIPtr<IGUIFont> font = skin->getFont(EGDF_WINDOW))
            font->draw(Text.c_str(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &ClipRect);
    }
    IGUIElement::draw();
}

}  // namespace ombrel::gui
