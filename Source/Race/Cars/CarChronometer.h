#pragma once

#include "Race/Cars/Chronometer.h"

/// A car's race time, which `GetTime` gives, and the time of its current lap.
class CarChronometer : public Chronometer
{
public:
    void AddTime(int32_t timeMs) override
    {
        m_elapsedMs += timeMs;
        m_lapTimeMs += timeMs;
    }
    void Reset() override
    {
        m_elapsedMs = 0;
        m_lapTimeMs = 0;
    }

    int32_t GetLapTime() const { return m_lapTimeMs; }
    /// A completed lap starts the next at 0.
    void ClearLapTime() { m_lapTimeMs = 0; }

private:
    int32_t m_lapTimeMs = 0;  ///< ms
};
