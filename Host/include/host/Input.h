#pragma once

#include <string>
#include <string_view>

namespace host
{

/// The phone's key slots that a desktop key presses.
enum class PhoneKey
{
    Camera = 12,    ///< C: the slot of the letter c
    LookBack = 11,  ///< B
    GearUp = 15,    ///< A
    Rewind = 26,    ///< R
    GearDown = 31,  ///< Z
    Up = 36,        ///< throttle
    Right = 37,
    Down = 38,  ///< brake
    Left = 39,
    Space = 73,
    Escape = 81,  ///< pause
};

enum class TouchPhase
{
    Began,
    Moved,
    Ended,
};

struct Touch
{
    int id = 0;      ///< the same from began to ended
    float x = 0.0f;  ///< fraction of the window, from the left
    float y = 0.0f;  ///< fraction of the window, from the top
};

/// Receives the player's input on the run loop's thread. The left mouse button is a finger.
/// A release never arrives in the same turn of the loop as its press, so that each frame-wise poll sees the press.
class InputListener
{
public:
    virtual ~InputListener() = default;

    virtual void touchesBegan(const Touch& touch) = 0;
    virtual void touchesMoved(const Touch& touch) = 0;
    virtual void touchesEnded(const Touch& touch) = 0;
    virtual void keyChanged(PhoneKey key, bool pressed) = 0;
    /// Positive away from the user.
    virtual void wheelTurned(float notches) = 0;
};

enum class WindowEvent
{
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Closed,
    LowMemory,
};

/// Injected input joins the window system's own queue, so it takes the path of a player's. A window must be open.
/// `keyName` is SDL's, such as "Left" or "Escape"; false when there is no such key.
bool InjectKey(const std::string& keyName, bool pressed);
void InjectTouch(TouchPhase phase, const Touch& touch);
void InjectText(std::string_view utf8);
void InjectWindowEvent(WindowEvent event);

}  // namespace host
