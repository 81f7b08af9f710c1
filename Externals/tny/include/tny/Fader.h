#pragma once

namespace tny
{

/// A linear ramp. Times are seconds.
class Fader
{
public:
    float Value() const
    {
        return m_elapsed < m_duration ? m_start + m_elapsed * (m_target - m_start) / m_duration : m_target;
    }

    /// Becomes true one step after the target is reached, so that the target has been heard for a step.
    bool IsDone() const { return m_done; }
    float Remaining() const { return m_duration - m_elapsed; }

    void Advance(float dt)
    {
        if (m_elapsed < m_duration)
            m_elapsed += dt;
        else
            m_done = true;
    }

    void Start(float from, float target, float duration)
    {
        m_start = from;
        m_target = target;
        m_elapsed = 0.0f;
        m_duration = duration;
        m_done = false;
    }

    void Retarget(float target, float duration) { Start(Value(), target, duration); }

private:
    float m_start = 0.0f;
    float m_target = 1.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    bool m_done = true;
};

}  // namespace tny
