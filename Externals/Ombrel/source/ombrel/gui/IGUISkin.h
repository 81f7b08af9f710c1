#pragma once

#include "ombrel/core/rect.h"
#include "ombrel/gui/GUITypes.h"
#include "ombrel/io/IAttributeExchangingObject.h"
#include "ombrel/video/SColor.h"

#include <boost/intrusive_ptr.hpp>

namespace ombrel::gui
{

class IGUIElement;
class IGUIFont;
class IGUISpriteBank;

enum E_GUI_SKIN_TYPE : int32_t
{
    EGST_WINDOWS_CLASSIC = 0,
    EGST_WINDOWS_METALLIC = 1,
    EGST_BURNING_SKIN = 2,
    EGST_UNKNOWN = 255,
};

/// The positions in the colour names table.
enum E_GUI_DEFAULT_COLOR : int32_t
{
    EGDC_3D_DARK_SHADOW = 0,
    EGDC_3D_SHADOW,
    EGDC_3D_FACE,
    EGDC_3D_HIGH_LIGHT,
    EGDC_3D_LIGHT,
    EGDC_ACTIVE_BORDER,
    EGDC_ACTIVE_CAPTION,
    EGDC_APP_WORKSPACE,
    EGDC_BUTTON_TEXT,
    EGDC_GRAY_TEXT,
    EGDC_HIGH_LIGHT,
    EGDC_HIGH_LIGHT_TEXT,
    EGDC_INACTIVE_BORDER,
    EGDC_INACTIVE_CAPTION,
    EGDC_TOOLTIP,
    EGDC_TOOLTIP_BACKGROUND,
    EGDC_SCROLLBAR,
    EGDC_WINDOW,
    EGDC_WINDOW_SYMBOL,
    EGDC_ICON,
    EGDC_ICON_HIGH_LIGHT,
    EGDC_COUNT
};

enum E_GUI_DEFAULT_SIZE : int32_t
{
    EGDS_SCROLLBAR_SIZE = 0,
    EGDS_MENU_HEIGHT,
    EGDS_WINDOW_BUTTON_WIDTH,
    EGDS_CHECK_BOX_WIDTH,
    EGDS_MESSAGE_BOX_WIDTH,
    EGDS_MESSAGE_BOX_HEIGHT,
    EGDS_BUTTON_WIDTH,
    EGDS_BUTTON_HEIGHT,
    EGDS_TEXT_DISTANCE_X,
    EGDS_TEXT_DISTANCE_Y,
    EGDS_COUNT
};

enum E_GUI_DEFAULT_TEXT : int32_t
{
    EGDT_MSG_BOX_OK = 0,
    EGDT_MSG_BOX_CANCEL,
    EGDT_MSG_BOX_YES,
    EGDT_MSG_BOX_NO,
    EGDT_WINDOW_CLOSE,
    EGDT_WINDOW_MAXIMIZE,
    EGDT_WINDOW_MINIMIZE,
    EGDT_WINDOW_RESTORE,
    EGDT_COUNT
};

enum E_GUI_DEFAULT_ICON : int32_t
{
    EGDI_WINDOW_MAXIMIZE = 0,
    EGDI_WINDOW_RESTORE,
    EGDI_WINDOW_CLOSE,
    EGDI_WINDOW_MINIMIZE,
    EGDI_WINDOW_RESIZE,
    EGDI_CURSOR_UP,
    EGDI_CURSOR_DOWN,
    EGDI_CURSOR_LEFT,
    EGDI_CURSOR_RIGHT,
    EGDI_MENU_MORE,
    EGDI_CHECK_BOX_CHECKED,
    EGDI_DROP_DOWN,
    EGDI_SMALL_CURSOR_UP,
    EGDI_SMALL_CURSOR_DOWN,
    EGDI_RADIO_BUTTON_CHECKED,
    EGDI_MORE_LEFT,
    EGDI_MORE_RIGHT,
    EGDI_MORE_UP,
    EGDI_MORE_DOWN,
    EGDI_EXPAND,
    EGDI_COLLAPSE,
    EGDI_FILE,
    EGDI_DIRECTORY,
    EGDI_COUNT
};

enum E_GUI_DEFAULT_FONT : int32_t
{
    EGDF_DEFAULT = 0,
    EGDF_BUTTON,
    EGDF_WINDOW,
    EGDF_MENU,
    EGDF_TOOLTIP,
    EGDF_COUNT
};

/// Each table is its kind's names, then null; the names are also the attribute names of the values.
const char* const* getSkinTypeNames();
const char* const* getSkinColorNames();
const char* const* getSkinSizeNames();
const char* const* getSkinTextNames();
const char* const* getSkinIconNames();

/// What the GUI looks like: colours, sizes, texts, fonts, icons, and the drawing of every framed pane. Rectangles are
/// screen pixels; `clip` is optional everywhere; `element` is the one drawn for and may be null.
class IGUISkin : public virtual io::IAttributeExchangingObject
{
public:
    virtual video::SColor getColor(int32_t kind) const = 0;
    virtual void setColor(int32_t kind, video::SColor color) = 0;
    virtual int32_t getSize(int32_t kind) const = 0;
    virtual const wchar_t* getDefaultText(int32_t kind) const = 0;
    virtual void setDefaultText(int32_t kind, const wchar_t* text) = 0;
    virtual void setSize(int32_t kind, int32_t size) = 0;
    /// Kind 0's font for a kind above 4; may be empty.
    virtual boost::intrusive_ptr<IGUIFont> getFont(int32_t kind = EGDF_DEFAULT) const = 0;
    virtual void setFont(const boost::intrusive_ptr<IGUIFont>& font, int32_t kind = EGDF_DEFAULT) = 0;
    virtual boost::intrusive_ptr<IGUISpriteBank> getSpriteBank() const = 0;
    virtual void setSpriteBank(const boost::intrusive_ptr<IGUISpriteBank>& bank) = 0;
    virtual uint32_t getIcon(int32_t kind) const = 0;
    virtual void setIcon(int32_t kind, uint32_t sprite) = 0;
    virtual void drawButtonPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) = 0;
    virtual void drawPressedButtonPane(IGUIElement* element, core::rect<int32_t> rect,
                                       const core::rect<int32_t>* clip) = 0;
    virtual void drawSunkenPane(IGUIElement* element, video::SColor background, bool flat, bool fillBackground,
                                core::rect<int32_t> rect, const core::rect<int32_t>* clip) = 0;
    /// Answers the title bar's rectangle.
    virtual core::rect<int32_t> drawWindowBackground(IGUIElement* element, bool drawTitleBar,
                                                     video::SColor titleBarColor, core::rect<int32_t> rect,
                                                     const core::rect<int32_t>* clip) = 0;
    virtual void drawMenuPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) = 0;
    virtual void drawToolBarPane(IGUIElement* element, core::rect<int32_t> rect, const core::rect<int32_t>* clip) = 0;
    virtual void drawTabButton(IGUIElement* element, bool active, core::rect<int32_t> rect,
                               const core::rect<int32_t>* clip, E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) = 0;
    /// `tabHeight` -1 means the button height.
    virtual void drawTabBody(IGUIElement* element, bool border, bool background, core::rect<int32_t> rect,
                             const core::rect<int32_t>* clip, int32_t tabHeight = -1,
                             E_GUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) = 0;
    /// Times in ms; the icon is centred on the position.
    virtual void drawIcon(IGUIElement* element, int32_t icon, core::vector2d<int32_t> position, uint32_t startTime = 0,
                          uint32_t currentTime = 0, bool loop = false, const core::rect<int32_t>* clip = nullptr) = 0;
    virtual void draw2DRectangle(IGUIElement* element, const video::SColor& color, core::rect<int32_t> rect,
                                 const core::rect<int32_t>* clip = nullptr) = 0;
    virtual E_GUI_SKIN_TYPE getType() const { return EGST_UNKNOWN; }
};

}  // namespace ombrel::gui
