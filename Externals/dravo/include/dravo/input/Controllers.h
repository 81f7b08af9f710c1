#pragma once

#include "dravo/input/InputDevice.h"

namespace dravo
{

/// The phone itself: its screen and its motion sensors.
class IPhoneController final : public InputDevice
{
public:
    explicit IPhoneController(InputManager& manager)
        : InputDevice(manager, {.buttons = 4, .cursors = 4, .touchSurfaces = 1})
    {
    }

    std::string_view GetType() const override { return "IPhoneController"; }

    /// With `inPoints` the position is in the view's points, and the application converts it; otherwise in pixels.
    void PostTouch(int surface, EventType type, int touchId, float x, float y, bool inPoints);
};

/// An external pad with two sticks.
class DuoController final : public InputDevice
{
public:
    explicit DuoController(InputManager& manager) : InputDevice(manager, {.buttons = 13, .sticks = 3}) {}

    std::string_view GetType() const override { return "DuoController"; }
};

}  // namespace dravo
