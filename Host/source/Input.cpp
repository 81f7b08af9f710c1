/*
 * Puts made-up events into SDL's queue, so that keys, touches, text and window changes take the
 * same way through the event translator as real ones. Nothing is handled during the call itself;
 * the effect comes when the queue is next read.
 */
#include "host/Input.h"

#include <SDL.h>

namespace host
{

bool InjectKey(const std::string& keyName, bool pressed)
{
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    // An unknown key name is refused without queueing anything. SDL_PushEvent gives 1 when the
    // event was added, 0 when a filter dropped it and a negative number on failure.
    return event.key.keysym.sym != SDLK_UNKNOWN && SDL_PushEvent(&event) > 0;
}

void InjectTouch(TouchPhase phase, const Touch& touch)
{
    SDL_Event event{};
    event.type = phase == TouchPhase::Began   ? SDL_FINGERDOWN
                 : phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
    event.tfinger.fingerId = touch.id;
    // Positions are fractions from 0 to 1, the form SDL uses for fingers.
    event.tfinger.x = touch.x;
    event.tfinger.y = touch.y;
    SDL_PushEvent(&event);
}

void InjectText(std::string_view utf8)
{
    while (!utf8.empty())
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies what fits and leaves the last byte zero as the terminator. With SDL's 32-byte
        // buffer, 70 bytes go out as events of 31, 31 and 8.
        utf8.remove_prefix(utf8.copy(event.text.text, sizeof event.text.text - 1));
        SDL_PushEvent(&event);
    }
}

void InjectWindowEvent(WindowEvent what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    switch (what)
    {
    case WindowEvent::FocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::FocusGained: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEvent::Minimized: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowEvent::Restored: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowEvent::Closed: event.window.event = SDL_WINDOWEVENT_CLOSE; break;
    // SDL reports low memory as an event of its own, so the type set above is replaced.
    case WindowEvent::LowMemory: event.type = SDL_APP_LOWMEMORY; break;
    }
    SDL_PushEvent(&event);
}

}  // namespace host
