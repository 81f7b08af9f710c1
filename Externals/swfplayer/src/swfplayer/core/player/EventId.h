#pragma once

#include "swfplayer/core/object/ASValue.h"

#include <span>

namespace swfplayer
{

/// An ActionScript 1/2 clip or button event.
struct EventId
{
    enum Id : uint8_t
    {
        Invalid,
        Press,
        Release,
        ReleaseOutside,
        RollOver,
        RollOut,
        DragOver,
        DragOut,
        KeyPress,
        Initialize,
        Load,
        Unload,
        EnterFrame,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Data,
        Construct,
        SetFocus,
        KillFocus,
        LoadComplete,
        LoadError,
        LoadInit,
        LoadProgress,
        LoadStart,
        Count
    };

    Id id = Invalid;
    uint8_t keyCode = 0;                      ///< of a `KeyPress`
    std::span<const ASValue> arguments = {};  ///< for the handler

    /// One of the transitions of a button.
    bool isFromPointer() const { return id >= Press && id <= DragOut; }
};

/// The name of the member that handles the event.
const String& getEventName(const EventId& event);

}  // namespace swfplayer
