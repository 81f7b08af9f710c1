#include "host/Motion.h"

#include "host/Clock.h"
#include "host/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

namespace host
{
namespace
{

/// A tap gives a small correction, holding gives full lock in a third of a second, and letting go straightens quickly.
class Tilt
{
public:
    /// Radians, positive to the right.
    float Angle()
    {
        const std::scoped_lock lock(m_mutex);
        Advance();
        return m_angle;
    }

    void SetDirection(int direction)
    {
        const std::scoped_lock lock(m_mutex);
        Advance();
        m_direction = static_cast<float>(direction);
    }

private:
    static constexpr float kMaxAngle = 0.44f;   ///< rad; full lock even at top speed
    static constexpr float kTurnRate = 1.1f;    ///< rad/s
    static constexpr float kReturnRate = 3.0f;  ///< rad/s

    void Advance()
    {
        const uint64_t now = MonotonicMicroseconds();
        float seconds = static_cast<float>(now - std::exchange(m_time, now)) * 1e-6f;

        if (m_angle * m_direction <= 0.0f)
        {
            const float remaining = std::abs(m_angle) - kReturnRate * seconds;
            m_angle = std::copysign(std::max(remaining, 0.0f), m_angle);
            seconds = std::max(-remaining, 0.0f) / kReturnRate;
        }
        m_angle = std::clamp(m_angle + m_direction * kTurnRate * seconds, -kMaxAngle, kMaxAngle);
    }

    std::mutex m_mutex;
    float m_angle = 0.0f;
    float m_direction = 0.0f;
    uint64_t m_time = 0;  ///< µs
};

constinit Tilt g_tilt;
constinit std::atomic<DeviceOrientation> g_orientation = DeviceOrientation::LandscapeLeft;

}  // namespace

DeviceOrientation GetDeviceOrientation()
{
    return g_orientation;
}

void SetDeviceOrientation(DeviceOrientation orientation)
{
    g_orientation = orientation;
    RunLoop::Main().PostToDelegate(&ApplicationDelegate::didRotate);
}

Attitude GetAttitude()
{
    // The screen stands upright. Turning right raises the left end, which in landscape left is the phone's top.
    const float side = g_orientation == DeviceOrientation::LandscapeRight ? -1.0f : 1.0f;
    return {.roll = -side * std::numbers::pi_v<float> / 2, .pitch = side * g_tilt.Angle()};
}

Acceleration GetAcceleration()
{
    const Attitude attitude = GetAttitude();
    const float level = std::cos(attitude.pitch);
    return {level * std::sin(attitude.roll), -std::sin(attitude.pitch), -level * std::cos(attitude.roll)};
}

void SetTiltDirection(int direction)
{
    g_tilt.SetDirection(direction);
}

}  // namespace host
