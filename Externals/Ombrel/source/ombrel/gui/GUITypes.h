#pragma once

#include "dravo/event/CoreEvent.h"

#include <cstdint>

namespace ombrel::gui
{

class IGUIElement;

/// The element kinds; the value is the position in `kGUIElementTypeNames`, which is what GUI files carry.
enum E_GUI_ELEMENT_TYPE : int32_t
{
    EGUIET_BUTTON = 0,
    EGUIET_CHECK_BOX,
    EGUIET_COMBO_BOX,
    EGUIET_CONTEXT_MENU,
    EGUIET_MENU,
    EGUIET_EDIT_BOX,
    EGUIET_FILE_OPEN_DIALOG,
    EGUIET_COLOR_SELECT_DIALOG,
    EGUIET_IN_OUT_FADER,
    EGUIET_IMAGE,
    EGUIET_LIST_BOX,
    EGUIET_MESH_VIEWER,
    EGUIET_MESSAGE_BOX,
    EGUIET_MODAL_SCREEN,
    EGUIET_SCROLL_BAR,
    EGUIET_SPIN_BOX,
    EGUIET_STATIC_TEXT,
    EGUIET_TAB,
    EGUIET_TAB_CONTROL,
    EGUIET_TABLE,
    EGUIET_TOOL_BAR,
    EGUIET_WINDOW,
    EGUIET_COUNT,          ///< 22: has no name
    EGUIET_ROOT = 23,      ///< the environment's own root element
    EGUIET_ELEMENT = 255,  ///< no listed kind; named "unknown"
};

/// How an edge follows its parent when the parent changes size.
enum E_GUI_ALIGNMENT : int32_t
{
    EGUIA_UPPERLEFT = 0,   ///< keeps its distance to the parent's left (top) edge
    EGUIA_LOWERRIGHT = 1,  ///< keeps its distance to the parent's right (bottom) edge
    EGUIA_CENTER = 2,      ///< moves by half the change
    EGUIA_SCALE = 3,       ///< stays at its fraction of the parent's size
};

/// The 22 names of the element kinds, then null.
extern const char* const kGUIElementTypeNames[EGUIET_COUNT + 1];
/// The four alignment names, then null.
extern const char* const kGUIAlignmentNames[5];

/// What a GUI event reports.
enum E_GUI_EVENT_TYPE : int32_t
{
    EGET_NONE = -1,
    EGET_ELEMENT_FOCUS_LOST = 0,  ///< `Element` is the new focus; answering true refuses the change
    EGET_ELEMENT_FOCUSED = 1,     ///< `Element` is the old focus; answering true refuses the change
    EGET_ELEMENT_HOVERED = 2,
    EGET_ELEMENT_LEFT = 3,
    EGET_ELEMENT_CLOSED = 4,
    EGET_BUTTON_CLICKED = 5,
    EGET_SCROLL_BAR_CHANGED = 6,
    EGET_CHECKBOX_CHANGED = 7,
    EGET_LISTBOX_CHANGED = 8,
    EGET_LISTBOX_SELECTED_AGAIN = 9,
    EGET_DIALOG_CONFIRMED = 10,
    EGET_DIALOG_CANCELLED = 11,
    EGET_MESSAGEBOX_YES = 12,
    EGET_MESSAGEBOX_NO = 13,
    EGET_MESSAGEBOX_OK = 14,
    EGET_MESSAGEBOX_CANCEL = 15,
    EGET_EDITBOX_ENTER = 16,
    EGET_TAB_CHANGED = 17,
    EGET_MENU_ITEM_SELECTED = 18,
    EGET_COMBO_BOX_CHANGED = 19,
    EGET_SPINBOX_CHANGED = 20,
    EGET_TABLE_CHANGED = 21,
    EGET_TABLE_HEADER_CHANGED = 22,
    EGET_TABLE_SELECTED_AGAIN = 23,
};

}  // namespace ombrel::gui

namespace ombrel
{

/// A GUI event: a framework event of the user type "ombrel::GUIEvent", which a new record registers on first use.
struct GUIEvent : dravo::CoreEvent
{
    GUIEvent();
    GUIEvent(gui::IGUIElement* caller, gui::E_GUI_EVENT_TYPE eventType, gui::IGUIElement* element = nullptr);

    /// The registered type id; registers it when it is not yet.
    static int getEventType();

    gui::IGUIElement* Caller = nullptr;   ///< the element that sends the event
    gui::IGUIElement* Element = nullptr;  ///< the other element concerned, for focus changes
    gui::E_GUI_EVENT_TYPE EventType = gui::EGET_NONE;
};

}  // namespace ombrel
