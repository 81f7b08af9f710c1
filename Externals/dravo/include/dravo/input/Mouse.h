#pragma once

#include "dravo/input/InputDevice.h"

namespace dravo
{

class Mouse final : public InputDevice
{
public:
    explicit Mouse(InputManager& manager) : InputDevice(manager, {.buttons = 9, .cursors = 1}) {}

    std::string_view GetType() const override { return "Mouse"; }
    bool OnEvent(InputEvent& event) override;
    void EndFrame() override;

    PixelPosition GetPosition() const { return GetCursors()[0].position; }

    void PostMove(PixelPosition position);
    void PostWheel(float delta);

private:
    float m_wheel = 0.0f;
};

}  // namespace dravo
