#pragma once

#include "swfplayer/display/Character.h"

namespace swfplayer
{

constexpr int kPointerCount = 4;

constexpr bool isPointerIndex(int index)
{
    return index >= 0 && index < kPointerCount;
}

/// A report about one pointer, in window pixels.
struct CursorState
{
    float x = 0.0f;
    float y = 0.0f;
    bool pressed = false;
};

struct PointerState
{
    CursorState cursor;
    Ptr<Character> focus;
    Ptr<Character> lastHit;
    Ptr<Character> pendingCompletion;  ///< was released, and plays its animation
    Ptr<Character> pressedTarget;      ///< while the pointer is down
    Ptr<Character> clickCandidate;     ///< gets a click if the pointer is released on it
    bool enabled = true;
};

enum class PointerEventType
{
    FocusIn = 0,
    FocusOut = 1,
    Press = 3,
    DragMove = 4,
    Release = 5,
    ReleaseOutside = 6,
    Click = 7,
    RollOver = 8,
    RollOut = 9,
    DragOver = 10,
    DragOut = 11,
    Move = 12,
    ReleaseComplete = 13
};

struct PointerEvent
{
    PointerEventType type = PointerEventType::Move;
    Ptr<Character> target;
    int pointer = 0;
    Point local = {};  ///< in the target's coordinates
    Point stage = {};  ///< in the movie's
    bool pressed = false;
    bool handled = false;  ///< a listener sets it to keep the event from the movie
};

/// The bits of a surface's input mode.
enum InputMode
{
    InputAlwaysToFocus = 0x01,  ///< press and release go to the focus, wherever the pointer is
    InputFromRootClip = 0x02,   ///< the hit test leaves out the Stage
    InputFocusOnPress = 0x08,   ///< hovering does not move the focus
    InputPlainFlash = 0x10,     ///< no jumps to labelled frames, and no focus or drag-move events
    InputFocusFollowsDrag = 0x20,
    InputWaitsForCompletion = 0x40,  ///< a pointer is ignored while its release animation plays
};

}  // namespace swfplayer
