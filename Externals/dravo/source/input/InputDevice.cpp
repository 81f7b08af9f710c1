/*
 * Holds the state of an input device and moves it forward through events. The Post methods stamp
 * an event with its type, device and time and hand it to the event manager; the state itself is
 * written when an event reaches OnEvent. Button and cursor changes also register the device with
 * the InputManager, whose Update then calls EndFrame so that the next frame's changes are measured
 * against the present state.
 */
#include "dravo/input/InputDevice.h"

#include "dravo/core/Clock.h"
#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"
#include "dravo/input/InputManager.h"

#include <algorithm>
#include <utility>

namespace dravo
{
namespace
{

/// Null for an index out of range, which is reported once for each kind of state.
template <class State>
State* Find(std::vector<State>& states, int index)
{
    if (index >= 0 && index < std::ssize(states))
        return &states[index];
    static bool reported = false;
    if (!std::exchange(reported, true))
        Console::Println("%s(%d): %s - %s", "include/dravo/input/inputDevice", 234, "operator[]", "idx >= mNum");
    return nullptr;
}

}  // namespace

// Returns false when the event changes nothing: a new touch on a full surface, or a move or end
// whose id is not in the list.
bool TouchSurface::Apply(const TouchEvent& event)
{
    if (event.type == IET_TOUCHPAD_BEGAN)
    {
        if (m_touches.size() == kMaxTouches)
            return false;
        m_touches.push_back({.id = event.touchId, .start = event.position});
        return true;
    }

    const auto touch = std::ranges::find(m_touches, event.touchId, &Touch::id);
    if (touch == m_touches.end())
        return false;
    // The history is a ring: the running move count modulo kHistorySize picks the entry, so once
    // it is full the newest position replaces the oldest.
    touch->history[touch->moveCount++ % kHistorySize] = event.position;
    if (event.type == IET_TOUCHPAD_ENDED)
    {
        *touch = m_touches.back();
        // The last touch has been copied over the ended one, so dropping the tail removes it
        // without shifting the rest. The order of the list can therefore change, and touches must
        // be found by id, not by index.
        m_touches.pop_back();
    }
    return true;
}

InputDevice::InputDevice(InputManager& manager, const Layout& layout)
    : m_manager(manager), m_buttons(layout.buttons), m_sticks(layout.sticks), m_cursors(layout.cursors),
      m_surfaces(layout.touchSurfaces)
{
}

// A touch that could not be applied is the one case that gives false. Buttons, cursors and sensors
// with a bad index still give true, as do event types that are not handled here.
bool InputDevice::OnEvent(InputEvent& event)
{
    switch (event.type)
    {
    case IET_GAMEPAD_BUTTON_PRESSED:
    case IET_GAMEPAD_BUTTON_RELEASED:
        SetButton(event.As<ButtonEvent>().button, event.type == IET_GAMEPAD_BUTTON_PRESSED);
        return true;
    case IET_GAMEPAD_CURSOR_IN:
    case IET_GAMEPAD_CURSOR_MOVED:
    case IET_GAMEPAD_CURSOR_OUT: return OnCursorEvent(event.As<CursorEvent>());
    case IET_GAMEPAD_SENSOR_STICK_CHANGED:
    case IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED:
    case IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED: return OnSensorEvent(event.As<SensorEvent>());
    case IET_TOUCHPAD_BEGAN:
    case IET_TOUCHPAD_MOVED:
    case IET_TOUCHPAD_ENDED: return OnTouchEvent(event.As<TouchEvent>());
    default: return true;
    }
}

void InputDevice::EndFrame()
{
    for (ButtonState& button : m_buttons)
        button.EndFrame();
    for (CursorState& cursor : m_cursors)
    {
        cursor.wasDown = cursor.down;
        cursor.previous = cursor.position;
    }
}

// Returns a copy, and a default state for an index out of range, so callers need no check of their
// own.
ButtonState InputDevice::GetButton(int index) const
{
    return index >= 0 && index < std::ssize(m_buttons) ? m_buttons[index] : ButtonState();
}

void InputDevice::PostAccelerometer(float x, float y, float z)
{
    PostSensor(IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED, {x, y, z});
}

void InputDevice::PostGyroscope(float x, float y, float z)
{
    PostSensor(IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED, {x, y, z});
}

void InputDevice::PostSensor(EventType type, const SensorState& values)
{
    SensorEvent event{{}, 0, values.x, values.y, values.z};
    Post(type, event);
}

// Callers leave the common header empty, because it is filled in here for every kind of event.
void InputDevice::Post(EventType type, InputEvent& event)
{
    event.type = type;
    event.device = this;
    event.timeMs = GetMilliseconds();
    GetGlobals()->GetEventManager().PostEvent(event);
}

void InputDevice::SetButton(int index, bool down)
{
    if (index < 0 || index >= std::ssize(m_buttons))
        return;
    m_buttons[index].Set(down);
    MarkChanged();
}

void InputDevice::SetCursor(int index, bool down, PixelPosition position)
{
    if (CursorState* cursor = Find(m_cursors, index))
    {
        cursor->down = down;
        cursor->position = position;
        MarkChanged();
    }
}

void InputDevice::MarkChanged()
{
    m_manager.MarkChanged(*this);
}

bool InputDevice::OnCursorEvent(CursorEvent& event)
{
    const bool leaves = event.type == IET_GAMEPAD_CURSOR_OUT;
    // A cursor that leaves keeps its last position, and the event is rewritten to match: with the
    // cursor at (40, 30), an out event carrying (0, 0) goes on with (40, 30).
    if (const CursorState* cursor = Find(m_cursors, event.cursor); cursor && leaves)
        event.position = cursor->position;
    SetCursor(event.cursor, !leaves, event.position);
    return true;
}

// Sensor values are overwritten in place and EndFrame does not touch them, so the device is not
// marked as changed.
bool InputDevice::OnSensorEvent(const SensorEvent& event)
{
    if (event.type == IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED)
        m_accelerometer = {event.x, event.y, event.z};
    else if (event.type == IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED)
        m_gyroscope = {event.x, event.y, event.z};
    else if (StickState* stick = Find(m_sticks, event.stick))
        *stick = {event.x, event.y};
    return true;
}

bool InputDevice::OnTouchEvent(const TouchEvent& event)
{
    TouchSurface* surface = Find(m_surfaces, event.surface);
    return surface && surface->Apply(event);
}

}  // namespace dravo
