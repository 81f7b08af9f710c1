#pragma once

/// A value on its way to a target, counted in frame time. An integer one is truncated at each step.
template <class T>
class LinearFade
{
public:
    constexpr explicit LinearFade(T value) : m_value(value), m_start(value), m_target(value) {}

    T GetValue() const { return m_value; }
    T GetTarget() const { return m_target; }
    bool IsActive() const { return m_active; }

    /// From the present value. Without a duration the target is reached at once.
    void Start(T target, int durationMs)
    {
        if (durationMs <= 0)
            m_value = target;
        m_start = m_value;
        m_target = target;
        m_durationMs = durationMs;
        m_elapsedMs = 0;
        m_active = m_value != target;
    }

    void Step(int dtMs)
    {
        if (!m_active)
            return;
        m_elapsedMs += dtMs;
        m_active = m_elapsedMs < m_durationMs;
        const float progress = static_cast<float>(m_elapsedMs) / static_cast<float>(m_durationMs);
        m_value = m_active ? static_cast<T>(m_start + progress * (m_target - m_start)) : m_target;
    }

private:
    T m_value{};
    T m_start{};
    T m_target{};
    int m_durationMs = 0;
    int m_elapsedMs = 0;
    bool m_active = false;
};
