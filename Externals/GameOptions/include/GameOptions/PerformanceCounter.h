#pragma once

#include <cstdint>
#include <functional>

/// Measures the frame rate over a stretch of play (a race's start countdown) and reports it once as the tracking
/// event "FPS report". One instance for the process, made by `GameOptions::init`; game thread only.
class PerformanceCounter
{
public:
    /// Fewer frames than this are not reported.
    static constexpr int32_t kMinReportedFrames = 60;

    /// The instance is held (ticks ignored) until the first `resetCounter`.
    PerformanceCounter();
    ~PerformanceCounter();
    PerformanceCounter(const PerformanceCounter&) = delete;
    PerformanceCounter& operator=(const PerformanceCounter&) = delete;

    /// Null until one is made.
    static PerformanceCounter* FindInstance();

    void resetCounter();
    void startRecording();
    /// Reports what was measured, then stops.
    void stopRecording();
    /// One frame.
    void Tick();

    bool IsRecording() const { return m_recording; }
    int32_t GetFrameCount() const { return m_frameCount; }
    double GetAverage() const { return m_average; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }

    /// The clock, in ms of real time; by default the host's monotonic clock.
    void SetClock(std::function<int64_t()> clock);

private:
    void ResetValues();
    void sendPerformance();

    std::function<int64_t()> m_clock;
    int64_t m_startTime = 0;  ///< ms of `m_clock` at the last reset
    int32_t m_frameCount = 0;
    double m_average = 0.0;      ///< frames per second since the reset, as of the last tick
    double m_minimum = 10000.0;  ///< lowest non-zero average since the reset
    double m_maximum = 0.0;      ///< highest average since the reset
    bool m_recording = false;
    bool m_hold = true;  ///< until `resetCounter`
};
