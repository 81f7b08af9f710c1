/*
 * Owns the phone and the pads, and runs their per-frame work. Devices report themselves through
 * MarkChanged as events alter them; Update closes the frame for those devices, empties the list
 * and then polls the motion sensors, whose readings are posted as events of the phone.
 */
#include "dravo/input/InputManager.h"

#include "dravo/core/Clock.h"
#include "dravo/thread/ScopedLock.h"
#include "host/Device.h"
#include "host/Motion.h"

#include <algorithm>
#include <numbers>

namespace dravo
{

InputManager::InputManager()
    : m_pads{DuoController(*this), DuoController(*this), DuoController(*this), DuoController(*this)}
{
}

void InputManager::Update()
{
    {
        const ScopedLock lock(m_mutex);
        for (InputDevice* device : m_changed)
            device->EndFrame();
        m_changed.clear();
    }
    m_impl.UpdateMotion();
}

InputDevice& InputManager::GetController(int index)
{
    // Pads count from 1 and any other index gives the phone, so 1 is m_pads[0] and both 0 and -1
    // are the phone. GetControllerIndex is the inverse.
    if (index >= 1 && index <= kPadCount)
        return m_pads[index - 1];
    return m_phone;
}

int InputManager::GetControllerIndex(const InputDevice* device) const
{
    for (int pad = 0; pad < kPadCount; ++pad)
    {
        if (device == &m_pads[pad])
            return pad + 1;
    }
    return 0;
}

void InputManager::MarkChanged(InputDevice& device)
{
    const ScopedLock lock(m_mutex);
    // A device is listed once however often it changes, so its EndFrame runs once per update.
    if (std::ranges::count(m_changed, &device) == 0)
        m_changed.push_back(&device);
}

void InputManager::Impl::EnableAccelerometer(bool on, float intervalSeconds)
{
    m_accelerometerOn = on;
    m_accelerometerIntervalMs = static_cast<uint64_t>(intervalSeconds * 1000.0f);
    // Zero makes the next UpdateMotion take a reading without waiting for the interval.
    m_nextAccelerometerMs = 0;
}

bool InputManager::Impl::EnableDeviceMotion(bool on)
{
    m_attitudeOn = on && host::Device().hasGyroscope;
    return m_attitudeOn;
}

void InputManager::Impl::UpdateMotion()
{
    if (m_accelerometerOn && GetMilliseconds() >= m_nextAccelerometerMs)
    {
        m_nextAccelerometerMs = GetMilliseconds() + m_accelerometerIntervalMs;
        const host::Acceleration gravity = host::GetAcceleration();
        m_phone.PostAccelerometer(gravity.x, gravity.y, gravity.z);
    }
    if (m_attitudeOn)
        PostAttitude();
}

void InputManager::Impl::PostAttitude()
{
    constexpr float kPi = std::numbers::pi_v<float>;
    const host::Attitude attitude = host::GetAttitude();
    float pitch = attitude.pitch;
    // A roll of -3.0 becomes about -4.57 here, which is below -pi, so a full turn is added and
    // 1.71 is posted. In LandscapeRight the shift is half a turn: 2.0 becomes 0.43 and then -2.71.
    float roll = attitude.roll - kPi / 2;

    // Both landscape grips give the same reading for the same movement of the hands.
    if (host::GetDeviceOrientation() == host::DeviceOrientation::LandscapeRight)
    {
        pitch = -pitch;
        roll += roll >= 0.0f ? -kPi : kPi;
    }
    else if (roll < -kPi)
        roll += 2 * kPi;
    m_phone.PostGyroscope(attitude.yaw, pitch, roll);
}

}  // namespace dravo
