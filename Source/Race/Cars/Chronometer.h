#pragma once

#include <cstdint>

/// A stopwatch of whole milliseconds, to which its owner adds each frame's time.
class Chronometer
{
public:
    virtual ~Chronometer() = default;

    virtual void AddTime(int32_t timeMs) { m_elapsedMs += timeMs; }
    virtual int32_t GetTime() const { return m_elapsedMs; }
    virtual void Reset() { m_elapsedMs = 0; }

protected:
    int32_t m_elapsedMs = 0;
};
