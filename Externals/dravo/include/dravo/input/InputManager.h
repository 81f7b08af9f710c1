#pragma once

#include "dravo/input/Controllers.h"
#include "dravo/input/Keyboard.h"
#include "dravo/input/Mouse.h"
#include "dravo/thread/Mutex.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dravo
{

/// Owns the input devices, closes their frames and polls the motion sensors.
class InputManager
{
public:
    /// The platform's side: turns the host's sensor readings into events.
    class Impl
    {
    public:
        explicit Impl(IPhoneController& phone) : m_phone(phone) {}

        /// Raw gravity, at most once in each interval. The game steers by the attitude and leaves this off.
        void EnableAccelerometer(bool on, float intervalSeconds);
        bool EnableDeviceMotion(bool on);
        void UpdateMotion();

    private:
        void PostAttitude();

        IPhoneController& m_phone;
        bool m_accelerometerOn = false;
        bool m_attitudeOn = false;
        uint64_t m_accelerometerIntervalMs = 0;
        uint64_t m_nextAccelerometerMs = 0;
    };

    static constexpr int kPadCount = 4;

    InputManager();

    /// Once a frame, before the events are dispatched.
    void Update();

    Keyboard& GetKeyboard() { return m_keyboard; }
    Mouse& GetMouse() { return m_mouse; }
    IPhoneController& GetPhone() { return m_phone; }
    /// 1 to 4 are the pads; every other index is the phone.
    InputDevice& GetController(int index);
    int GetControllerIndex(const InputDevice* device) const;

    /// Switches the tilt sensor: while on, each `Update` posts the attitude as a gyroscope event. The host's reading
    /// is always fresh, whatever the interval. Answers whether it is on.
    bool EnableDeviceMotion(bool on, float /*intervalSeconds*/) { return m_impl.EnableDeviceMotion(on); }

    void MarkChanged(InputDevice& device);
    Impl& GetImpl() { return m_impl; }

private:
    Mutex m_mutex;
    std::vector<InputDevice*> m_changed;
    Keyboard m_keyboard{*this};
    Mouse m_mouse{*this};
    IPhoneController m_phone{*this};
    std::array<DuoController, kPadCount> m_pads;
    Impl m_impl{m_phone};
};

}  // namespace dravo
