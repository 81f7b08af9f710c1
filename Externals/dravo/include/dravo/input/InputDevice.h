#pragma once

#include "dravo/input/InputState.h"

#include <span>
#include <string_view>
#include <vector>

namespace dravo
{

class InputManager;

/// The state of one source of input. It reads no hardware: the platform posts events, and each updates its device on
/// the way to the receivers.
class InputDevice
{
public:
    virtual ~InputDevice() = default;

    virtual std::string_view GetType() const { return "InputDevice"; }
    /// May complete the event. False keeps it from the receivers.
    virtual bool OnEvent(InputEvent& event);
    virtual void EndFrame();

    /// A button that the device lacks is up.
    ButtonState GetButton(int index) const;
    std::span<const CursorState> GetCursors() const { return m_cursors; }
    std::span<const TouchSurface> GetTouchSurfaces() const { return m_surfaces; }
    const SensorState& GetAccelerometer() const { return m_accelerometer; }
    const SensorState& GetGyroscope() const { return m_gyroscope; }

    /// All posting is safe on any thread, and takes effect at the next dispatch.
    void PostAccelerometer(float x, float y, float z);
    void PostGyroscope(float x, float y, float z);

protected:
    struct Layout
    {
        size_t buttons = 0;
        size_t sticks = 0;
        size_t cursors = 0;
        size_t touchSurfaces = 0;
    };

    InputDevice(InputManager& manager, const Layout& layout);

    /// Fills in the header and queues the event.
    void Post(EventType type, InputEvent& event);
    void SetButton(int index, bool down);
    void SetCursor(int index, bool down, PixelPosition position);
    void MarkChanged();

private:
    bool OnCursorEvent(CursorEvent& event);
    bool OnSensorEvent(const SensorEvent& event);
    bool OnTouchEvent(const TouchEvent& event);
    void PostSensor(EventType type, const SensorState& values);

    InputManager& m_manager;
    std::vector<ButtonState> m_buttons;
    std::vector<StickState> m_sticks;
    std::vector<CursorState> m_cursors;
    std::vector<TouchSurface> m_surfaces;
    SensorState m_accelerometer;
    SensorState m_gyroscope;
};

}  // namespace dravo
