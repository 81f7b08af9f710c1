/*
 * Applies mouse events to one cursor, the buttons and a wheel total that lasts for one frame.
 */
#include "dravo/input/Mouse.h"

namespace dravo
{

bool Mouse::OnEvent(InputEvent& input)
{
    if (input.type < IET_MOUSE_BTN_DOWN || input.type > IET_MOUSE_WHEEL)
        return true;

    auto& event = input.As<MouseEvent>();
    if (event.type == IET_MOUSE_MOVED)
        SetCursor(0, true, event.position);
    else if (event.type == IET_MOUSE_WHEEL)
        m_wheel += event.wheelDelta;
    else
        SetButton(event.button, event.type == IET_MOUSE_BTN_DOWN);
    // The wheel goes through neither SetButton nor SetCursor. Without this call a frame with wheel
    // input alone would not reach EndFrame, and its total would carry over.
    MarkChanged();
    event.position = GetPosition();
    return true;
}

void Mouse::EndFrame()
{
    InputDevice::EndFrame();
    m_wheel = 0.0f;
}

void Mouse::PostMove(PixelPosition position)
{
    MouseEvent event;
    event.position = position;
    Post(IET_MOUSE_MOVED, event);
}

void Mouse::PostWheel(float delta)
{
    MouseEvent event;
    event.wheelDelta = delta;
    Post(IET_MOUSE_WHEEL, event);
}

}  // namespace dravo
