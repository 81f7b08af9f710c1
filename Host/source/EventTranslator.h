#pragma once

#include "host/ApplicationDelegate.h"
#include "host/Input.h"
#include "host/Views.h"

#include <SDL.h>
#include <map>
#include <optional>
#include <set>

namespace host
{

/// Reads SDL's event queue and tells what each event would be on a phone.
class EventTranslator
{
public:
    /// Drops the waiting events and lets the phone come level.
    ~EventTranslator();

    void SetListener(InputListener* listener) { m_listener = listener; }

    void BeginTurn();
    /// Handles one event. False when the rest, if any, belongs to the next turn.
    bool TranslateNext(ApplicationDelegate& delegate);

    ApplicationState WantedState() const;

private:
    /// These answer false to put the event off until the next turn.
    bool Translate(const SDL_Event& event, ApplicationDelegate& delegate);
    bool OnKey(const SDL_KeyboardEvent& event);
    bool OnTouch(TouchPhase phase, Touch touch);
    void OnWindowEvent(const SDL_WindowEvent& event);
    Point ToWindowPixels(const Touch& touch) const;
    void DeliverToView(uint64_t viewId, TouchPhase phase, const Touch& touch) const;

    InputListener* m_listener = nullptr;
    std::optional<SDL_Event> m_putOff;
    std::set<PhoneKey> m_heldKeys;
    std::set<PhoneKey> m_keysPressedThisTurn;
    std::set<int> m_heldTouches;
    std::set<int> m_touchesBegunThisTurn;
    std::map<int, uint64_t> m_viewTouches;  ///< touches that began on a view go on to it, by its id
    bool m_focused = true;                  ///< without a window manager no focus event ever comes
    bool m_minimized = false;
};

}  // namespace host
