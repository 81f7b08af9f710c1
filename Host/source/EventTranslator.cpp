/*
 * Turns SDL events into key, touch, text and state changes as a phone would report them.
 * TranslateNext takes one event and Translate passes it to the handler for its type. Sets of held
 * keys and touches filter out repeats and releases without a press. A release that arrives in the
 * same turn as its press is put off, so that the game sees the press for a whole turn; this relies
 * on BeginTurn being called once before the events of each turn are read. A touch that begins on a
 * view stays with that view until it ends, and other touches go to the listener.
 */
#include "EventTranslator.h"

#include "ViewScreen.h"
#include "host/Motion.h"
#include "host/RunLoop.h"
#include "host/TextField.h"
#include "host/Window.h"

#include <algorithm>
#include <utility>

namespace host
{
namespace
{

// The mouse shares the touch sets and maps with the fingers, so it needs an id of its own.
constexpr int kMouseTouchId = 0x7fffffff;

/// The slots of the game's debugging keys are left out on purpose.
constexpr std::pair<SDL_Keycode, PhoneKey> kKeyMap[] = {
    {SDLK_LEFT, PhoneKey::Left},     {SDLK_RIGHT, PhoneKey::Right}, {SDLK_UP, PhoneKey::Up},
    {SDLK_DOWN, PhoneKey::Down},     {SDLK_SPACE, PhoneKey::Space}, {SDLK_r, PhoneKey::Rewind},
    {SDLK_ESCAPE, PhoneKey::Escape}, {SDLK_c, PhoneKey::Camera},    {SDLK_b, PhoneKey::LookBack},
    {SDLK_a, PhoneKey::GearUp},      {SDLK_z, PhoneKey::GearDown},
};

/// A point of the window, in its coordinates, as a fraction of the picture that the window shows scaled.
Touch InPicture(int id, Uint32 windowId, float x, float y)
{
    // Both stay 1 when the id belongs to no window, as SDL then writes nothing.
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &width, &height);
    const PictureRect picture = MainPictureInWindow(std::max(width, 1), std::max(height, 1));
    // With a picture 800 wide that starts at 100, a point at 500 gives (500 - 100) / 800 = 0.5. A
    // point in the border beside the picture falls below 0 or above 1, and OnTouch clamps it.
    return {id, (x - static_cast<float>(picture.x)) / static_cast<float>(std::max(picture.width, 1)),
            (y - static_cast<float>(picture.y)) / static_cast<float>(std::max(picture.height, 1))};
}

Touch MouseTouch(Uint32 windowId, int x, int y)
{
    // Mouse positions are whole pixels; the half moves the point to the pixel's centre.
    return InPicture(kMouseTouchId, windowId, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

Touch FingerTouch(const SDL_TouchFingerEvent& event)
{
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(SDL_GetWindowFromID(event.windowID), &width, &height);
    // SDL gives finger positions as fractions of the window, borders included. They are scaled up
    // to window coordinates first, so that InPicture can take the borders off.
    return InPicture(static_cast<int>(event.fingerId), event.windowID, event.x * static_cast<float>(width),
                     event.y * static_cast<float>(height));
}

void Edit(TextField& field, SDL_Keycode key)
{
    if (key == SDLK_BACKSPACE)
        field.DeleteBackward();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        field.Return();
}

}  // namespace

EventTranslator::~EventTranslator()
{
    // The tilt is kept outside this object, so an arrow key still held now would go on steering
    // after the translator is gone.
    SetTiltDirection(0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void EventTranslator::BeginTurn()
{
    // Once these are empty, a release that was put off in the last turn can pass. The event itself
    // stays in m_putOff, and TranslateNext takes it before anything from the queue, which keeps
    // the order of events.
    m_keysPressedThisTurn.clear();
    m_touchesBegunThisTurn.clear();
}

bool EventTranslator::TranslateNext(ApplicationDelegate& delegate)
{
    SDL_Event event{};
    if (m_putOff)
        event = *std::exchange(m_putOff, std::nullopt);
    else if (!SDL_WasInit(SDL_INIT_EVENTS) || !SDL_PollEvent(&event))
        return false;

    // Everything behind the event that was put off waits in SDL's queue, so the caller should stop
    // reading at false and go on after the next BeginTurn.
    if (!Translate(event, delegate))
        m_putOff = event;
    return !m_putOff;
}

ApplicationState EventTranslator::WantedState() const
{
    // Being minimized outranks focus, whichever of the two changed last.
    if (m_minimized)
        return ApplicationState::Background;
    return m_focused ? ApplicationState::Active : ApplicationState::Inactive;
}

bool EventTranslator::Translate(const SDL_Event& event, ApplicationDelegate& delegate)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return OnKey(event.key);
    case SDL_FINGERDOWN: return OnTouch(TouchPhase::Began, FingerTouch(event.tfinger));
    case SDL_FINGERMOTION: return OnTouch(TouchPhase::Moved, FingerTouch(event.tfinger));
    case SDL_FINGERUP: return OnTouch(TouchPhase::Ended, FingerTouch(event.tfinger));
    case SDL_MOUSEMOTION:
        return OnTouch(TouchPhase::Moved, MouseTouch(event.motion.windowID, event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Other buttons count as handled, so they are dropped and never put off.
        return event.button.button != SDL_BUTTON_LEFT ||
               OnTouch(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                       MouseTouch(event.button.windowID, event.button.x, event.button.y));
    case SDL_MOUSEWHEEL:
        if (m_listener)
            m_listener->wheelTurned(event.wheel.preciseY);
        break;
    case SDL_TEXTINPUT:
        if (TextField* field = TextField::Focused())
            field->Type(event.text.text);
        break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_APP_LOWMEMORY: delegate.applicationDidReceiveMemoryWarning(); break;
    case SDL_QUIT: RunLoop::Main().Quit(); break;  // SDL also turns SIGINT and SIGTERM into this
    default: break;
    }
    return true;
}

bool EventTranslator::OnKey(const SDL_KeyboardEvent& event)
{
    const bool pressed = event.type == SDL_KEYDOWN;
    const SDL_Keycode sym = event.keysym.sym;
    // Tested before the text field, so that Alt+Return switches the window mode and does not also
    // end the typing.
    if (pressed && !event.repeat && (sym == SDLK_F11 || (sym == SDLK_RETURN && (event.keysym.mod & KMOD_ALT))))
    {
        ToggleFullscreen(event.windowID);
        return true;
    }
    // Only presses go to the field. Releases pass on to the game, so a key that was already held
    // when the field got the focus does not stay held.
    if (TextField* field = TextField::Focused(); field && pressed)
    {
        if (event.keysym.sym != SDLK_ESCAPE)
        {
            Edit(*field, event.keysym.sym);
            return true;
        }
        // Escape leaves the field, as a phone's back key puts its keyboard away, and then acts as the back key.
        field->Cancel();
    }

    const auto* row = std::ranges::find(kKeyMap, event.keysym.sym, &std::pair<SDL_Keycode, PhoneKey>::first);
    // The last test drops events that change nothing: a second press of a held key, or a release
    // whose press went to a text field or was swallowed by a presented view.
    if (row == std::end(kKeyMap) || event.repeat || m_heldKeys.contains(row->second) == pressed)
        return true;
    const PhoneKey key = row->second;
    // Only the press is held back; a key held since before the view appeared can still be
    // released.
    if (pressed && IsViewPresented())
        return true;  // a film or another presented view covers the game
    // If Left goes down and up within one turn, the press is reported now and the release answers
    // false, to be tried again in the next turn. The key stays in m_heldKeys meanwhile, so the
    // tilt has time to build up.
    if (pressed)
    {
        m_heldKeys.insert(key);
        m_keysPressedThisTurn.insert(key);
    }
    else if (m_keysPressedThisTurn.contains(key))
        return false;
    else
        m_heldKeys.erase(key);

    // Right alone gives 1, left alone -1, and both or neither 0. When one of two held arrows is
    // released, the other takes over at once.
    SetTiltDirection(int{m_heldKeys.contains(PhoneKey::Right)} - int{m_heldKeys.contains(PhoneKey::Left)});
    if (m_listener)
        m_listener->keyChanged(key, pressed);
    return true;
}

bool EventTranslator::OnTouch(TouchPhase phase, Touch touch)
{
    const bool known = m_heldTouches.contains(touch.id);
    // Mouse motion with no button down ends here, as do the moves and the end of a touch whose
    // beginning was not taken.
    if (phase != TouchPhase::Began && !known)
        return true;
    // The same delay as for keys: a tap that begins and ends in one turn is seen as down until the
    // next.
    if (phase == TouchPhase::Ended && m_touchesBegunThisTurn.contains(touch.id))
        return false;

    // A drag may leave the window; a finger cannot leave the screen.
    touch.x = std::clamp(touch.x, 0.0f, 1.0f);
    touch.y = std::clamp(touch.y, 0.0f, 1.0f);
    if (phase == TouchPhase::Began)
    {
        // An id that is already down keeps its owner and looks for no new view. A new touch with
        // neither a view nor a listener is not recorded, so the rest of it is ignored as well.
        if (View* view = known ? nullptr : ViewAtWindowPoint(ToWindowPixels(touch)))
            m_viewTouches[touch.id] = view->Id();
        else if (!m_listener)
            return true;
        m_heldTouches.insert(touch.id);
        m_touchesBegunThisTurn.insert(touch.id);
    }
    if (phase == TouchPhase::Ended)
        m_heldTouches.erase(touch.id);

    // The owner is looked up by touch and not by position, so a drag that leaves the view is still
    // delivered to it, up to its end.
    if (const auto owner = m_viewTouches.find(touch.id); owner != m_viewTouches.end())
    {
        DeliverToView(owner->second, phase, touch);
        if (phase == TouchPhase::Ended)
            m_viewTouches.erase(touch.id);
        return true;
    }
    if (!m_listener)
        return true;
    switch (phase)
    {
    case TouchPhase::Began: m_listener->touchesBegan(touch); break;
    case TouchPhase::Moved: m_listener->touchesMoved(touch); break;
    case TouchPhase::Ended: m_listener->touchesEnded(touch); break;
    }
    return true;
}

Point EventTranslator::ToWindowPixels(const Touch& touch) const
{
    const auto [width, height] = ScreenSize();
    // On a screen 960 wide, a fraction of 0.5 becomes 480.
    return {touch.x * static_cast<float>(width), touch.y * static_cast<float>(height)};
}

void EventTranslator::DeliverToView(uint64_t viewId, TouchPhase phase, const Touch& touch) const
{
    // The view may have gone while the finger was down.
    View* view = FindLiveView(viewId);
    if (!view)
        return;
    const Point local = view->FromWindow(ToWindowPixels(touch));
    switch (phase)
    {
    case TouchPhase::Began: view->TouchesBegan(local); break;
    case TouchPhase::Moved: view->TouchesMoved(local); break;
    case TouchPhase::Ended: view->TouchesEnded(local); break;
    }
}

void EventTranslator::OnWindowEvent(const SDL_WindowEvent& event)
{
    // Focus and minimizing are only recorded here; WantedState combines them when asked. A window
    // restored without focus is therefore Inactive, not Active.
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: m_minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED: m_minimized = false; break;
    case SDL_WINDOWEVENT_CLOSE: RunLoop::Main().Quit(); break;
    default: break;
    }
}

}  // namespace host
