#pragma once

#include "dravo/event/CoreEvent.h"
#include "ombrel/core/vector2d.h"
#include "ombrel/gui/GUITypes.h"

#include <cstdint>

namespace ombrel::gui
{

/// The framework's key numbers that the elements answer to.
enum E_GUI_KEY : int32_t
{
    EGK_A = 10,  ///< with control: select all
    EGK_C = 12,  ///< with control: copy
    EGK_V = 31,  ///< with control: paste
    EGK_X = 33,  ///< with control: cut
    EGK_UP = 36,
    EGK_RIGHT = 37,
    EGK_DOWN = 38,
    EGK_LEFT = 39,
    EGK_NO = 23,      ///< answers "no" in a message box
    EGK_YES = 34,     ///< answers "yes" in a message box
    EGK_ESCAPE = 52,  ///< releases a held button without a click; cancels
    EGK_TAB = 53,     ///< moves the focus along the tab order
    EGK_RETURN = 55,  ///< presses the focused element; confirms
    EGK_BACKSPACE = 54,
    EGK_SPACE = 73,  ///< presses the focused element
    EGK_DELETE = 88,
    EGK_HOME = 89,
    EGK_END = 90,
    EGK_PAGE_UP = 91,
    EGK_PAGE_DOWN = 92,
};

inline bool isActivationKey(int32_t key)
{
    return key == EGK_RETURN || key == EGK_SPACE;
}

/// The GUI event in a framework event, or null when it is none.
inline const GUIEvent* asGUIEvent(const dravo::CoreEvent& event)
{
    return event.type == GUIEvent::getEventType() ? &static_cast<const GUIEvent&>(event) : nullptr;
}

/// The left button's press or release at a point.
inline bool isLeftButton(const dravo::CoreEvent& event, uint16_t type)
{
    return event.type == type && static_cast<const dravo::MouseEvent&>(event).button == 0;
}

inline core::vector2d<int32_t> pointOf(const dravo::CoreEvent& event)
{
    const auto& mouse = static_cast<const dravo::MouseEvent&>(event);
    return {mouse.position.x, mouse.position.y};
}

}  // namespace ombrel::gui
