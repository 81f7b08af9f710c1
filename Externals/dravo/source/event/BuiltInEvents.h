/*
 * Ties each built-in event number to its printable name, the size of its struct and whether it
 * gets a serializer. EventManager copies the table into its type map when it is constructed, and
 * GetEventTypeName searches it directly to turn a number into a name.
 */
#pragma once

#include "dravo/event/CoreEvent.h"

namespace dravo
{

struct BuiltInEvent
{
    EventType type;
    const char* name;
    // Size of the whole derived struct, since queued copies are made with it; a smaller value
    // would cut off the event's own fields.
    size_t size;
    // False leaves the serializer of this type null in EventManager.
    bool serializable;
};

// Each type may stand here once: a second entry would overwrite the first in the type map, while
// the name search would still find the first.
inline constexpr BuiltInEvent kBuiltInEvents[] = {
    {AET_ORIENTATION, "AET_ORIENTATION", sizeof(OrientationEvent), true},
    {AET_SYSTEM, "AET_SYSTEM", sizeof(SystemEvent), true},
    {AET_DISPLAY, "AET_DISPLAY", sizeof(DisplayEvent), false},
    {IET_MOUSE_BTN_DOWN, "IET_MOUSE_BTN_DOWN", sizeof(MouseEvent), true},
    {IET_MOUSE_BTN_UP, "IET_MOUSE_BTN_UP", sizeof(MouseEvent), true},
    {IET_MOUSE_MOVED, "IET_MOUSE_MOVED", sizeof(MouseEvent), true},
    {IET_MOUSE_WHEEL, "IET_MOUSE_WHEEL", sizeof(MouseEvent), true},
    {IET_KEY_PRESSED, "IET_KEY_PRESSED", sizeof(KeyEvent), true},
    {IET_KEY_RELEASED, "IET_KEY_RELEASED", sizeof(KeyEvent), true},
    {IET_GAMEPAD_CONNECTION, "IET_GAMEPAD_CONNECTION", sizeof(ConnectionEvent), false},
    {IET_GAMEPAD_BUTTON_PRESSED, "IET_GAMEPAD_BUTTON_PRESSED", sizeof(ButtonEvent), false},
    {IET_GAMEPAD_BUTTON_RELEASED, "IET_GAMEPAD_BUTTON_RELEASED", sizeof(ButtonEvent), false},
    {IET_GAMEPAD_CURSOR_IN, "IET_GAMEPAD_CURSOR_IN", sizeof(CursorEvent), false},
    {IET_GAMEPAD_CURSOR_MOVED, "IET_GAMEPAD_CURSOR_MOVED", sizeof(CursorEvent), false},
    {IET_GAMEPAD_CURSOR_OUT, "IET_GAMEPAD_CURSOR_OUT", sizeof(CursorEvent), false},
    {IET_GAMEPAD_SENSOR_STICK_CHANGED, "IET_GAMEPAD_SENSOR_STICK_CHANGED", sizeof(SensorEvent), true},
    {IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED, "IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED", sizeof(SensorEvent), true},
    {IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED, "IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED", sizeof(SensorEvent), true},
    {IET_TOUCHPAD_BEGAN, "IET_TOUCHPAD_BEGAN", sizeof(TouchEvent), true},
    {IET_TOUCHPAD_MOVED, "IET_TOUCHPAD_MOVED", sizeof(TouchEvent), true},
    {IET_TOUCHPAD_ENDED, "IET_TOUCHPAD_ENDED", sizeof(TouchEvent), true},
};

}  // namespace dravo
