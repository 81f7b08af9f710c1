#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace dravo
{

class InputDevice;

enum EventType : uint16_t
{
    AET_ORIENTATION = 100,
    AET_SYSTEM = 101,
    AET_DISPLAY = 102,
    IET_MOUSE_BTN_DOWN = 200,
    IET_MOUSE_BTN_UP = 201,
    IET_MOUSE_MOVED = 202,
    IET_MOUSE_WHEEL = 203,
    IET_KEY_PRESSED = 204,
    IET_KEY_RELEASED = 205,
    IET_GAMEPAD_CONNECTION = 206,
    IET_GAMEPAD_BUTTON_PRESSED = 207,
    IET_GAMEPAD_BUTTON_RELEASED = 208,
    IET_GAMEPAD_CURSOR_IN = 209,
    IET_GAMEPAD_CURSOR_MOVED = 210,
    IET_GAMEPAD_CURSOR_OUT = 211,
    IET_GAMEPAD_SENSOR_STICK_CHANGED = 212,
    IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED = 213,
    IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED = 214,
    IET_TOUCHPAD_BEGAN = 215,
    IET_TOUCHPAD_MOVED = 216,
    IET_TOUCHPAD_ENDED = 217,
    FirstUserEventType = 1000,
};

/// The name of a built-in type; "UserEvent" or "Unknown" for the others.
const char* GetEventTypeName(int type);

/// The header of every event. `type` says which derived record it is; all are trivially copyable.
struct CoreEvent
{
    static constexpr uint16_t kExternal = 1;  ///< came over the remote link
    static constexpr uint16_t kPosted = 2;    ///< went through the queue
    static constexpr size_t kMaxSize = 128;

    class DataType;

    uint16_t type = 0;
    uint16_t flags = 0;

    template <class Event>
    const Event& As() const
    {
        return static_cast<const Event&>(*this);
    }

    template <class Event>
    Event& As()
    {
        return static_cast<Event&>(*this);
    }
};

/// Room for a copy of any event.
class CoreEvent::DataType
{
public:
    DataType(const CoreEvent& event, size_t size) { std::memcpy(m_bytes, &event, size); }

    template <class Event>
    requires(std::is_base_of_v<CoreEvent, Event> && sizeof(Event) <= kMaxSize) explicit DataType(const Event& event)
        : DataType(event, sizeof event)
    {
    }

    CoreEvent& Get() { return *std::launder(reinterpret_cast<CoreEvent*>(m_bytes)); }

private:
    alignas(std::max_align_t) std::byte m_bytes[kMaxSize] = {};
};

/// Pixels of the oriented screen, from its top left corner.
struct PixelPosition
{
    int16_t x = 0;
    int16_t y = 0;

    bool operator==(const PixelPosition&) const = default;
};

/// `AET_ORIENTATION`
struct OrientationEvent : CoreEvent
{
    enum Value : int32_t
    {
        Unknown = -1,
        Portrait = 0,
        PortraitUpsideDown = 1,
        LandscapeLeft = 2,
        LandscapeRight = 3,
        FaceUp = 4,
        FaceDown = 5,
    };

    Value value = Unknown;
};

/// `AET_SYSTEM`
struct SystemEvent : CoreEvent
{
    enum Code : int32_t
    {
        BecameActive = 1,
        WillResignActive = 2,
        WillTerminate = 3,
        EnteredBackground = 4,
        WillEnterForeground = 5,
        MemoryWarning = 6,
    };

    Code code = BecameActive;
};

/// `AET_DISPLAY`
struct DisplayEvent : CoreEvent
{
    static constexpr size_t kMaxModes = 16;

    enum Kind : uint8_t
    {
        ModeChoice = 0,  ///< handling it accepts the screen
        Connected = 1,
        Disconnecting = 2,
        Disconnected = 3,
    };

    struct Mode
    {
        uint16_t width = 0;
        uint16_t height = 0;
    };

    Mode modes[kMaxModes] = {};
    mutable uint8_t chosenMode = 0;  ///< the receiver of a mode choice may change it
    uint8_t screen = 0;
    uint8_t modeCount = 0;
    Kind kind = ModeChoice;
};

struct InputEvent : CoreEvent
{
    InputDevice* device = nullptr;
    uint64_t timeMs = 0;
};

/// `IET_MOUSE_*`
struct MouseEvent : InputEvent
{
    int32_t button = 0;
    PixelPosition position;
    float wheelDelta = 0.0f;
};

/// `IET_KEY_*`
struct KeyEvent : InputEvent
{
    static constexpr int32_t kShift = 1;
    static constexpr int32_t kControl = 2;
    static constexpr int32_t kAlt = 4;

    int32_t keyCode = 0;   ///< the key's character, 0 when it has none
    int32_t keyIndex = 0;  ///< the keyboard's slot; the game's key numbers are these
    int32_t modifiers = 0;
    int32_t character = 0;
};

/// `IET_GAMEPAD_CONNECTION`
struct ConnectionEvent : InputEvent
{
    int32_t controller = 0;
};

/// `IET_GAMEPAD_BUTTON_*`
struct ButtonEvent : InputEvent
{
    int32_t button = 0;
};

/// `IET_GAMEPAD_CURSOR_*`
struct CursorEvent : InputEvent
{
    int32_t cursor = 0;
    PixelPosition position;
};

/// `IET_GAMEPAD_SENSOR_*`. For the gyroscope x is the yaw, y the pitch and z the roll, in radians.
struct SensorEvent : InputEvent
{
    int32_t stick = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// `IET_TOUCHPAD_*`
struct TouchEvent : InputEvent
{
    int32_t surface = 0;
    int32_t touchId = 0;
    PixelPosition position;
};

}  // namespace dravo
