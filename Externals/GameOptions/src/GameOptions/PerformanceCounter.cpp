#include "GameOptions/PerformanceCounter.h"

#include "GameOptions/GameOptions.h"
#include "GameOptions/Log.h"
#include "host/Clock.h"
#include "trevik/EventValue.h"

namespace
{

constexpr int32_t kFpsReportEvent = 119456;

PerformanceCounter* g_counter = nullptr;

int64_t HostClock()
{
    return static_cast<int64_t>(host::MonotonicMilliseconds());
}

}  // namespace

PerformanceCounter::PerformanceCounter() : m_clock(&HostClock)
{
    g_counter = this;
    GO::Print("PerformanceCounter::resetCounter()");
    ResetValues();
}

PerformanceCounter::~PerformanceCounter()
{
    if (g_counter == this)
        g_counter = nullptr;
}

PerformanceCounter* PerformanceCounter::FindInstance()
{
    return g_counter;
}

void PerformanceCounter::SetClock(std::function<int64_t()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<int64_t()>(&HostClock);
    ResetValues();
}

void PerformanceCounter::ResetValues()
{
    m_startTime = m_clock();
    m_frameCount = 0;
    m_average = 0.0;
    m_minimum = 10000.0;
    m_maximum = 0.0;
}

void PerformanceCounter::resetCounter()
{
    GO::Print("PerformanceCounter::resetCounter()");
    ResetValues();
    m_hold = false;
}

void PerformanceCounter::startRecording()
{
    GO::Print("PerformanceCounter::startRecording()");
    GO::Print("PerformanceCounter::resetCounter()");
    ResetValues();
    m_recording = true;
}

void PerformanceCounter::stopRecording()
{
    GO::Print("PerformanceCounter::stopRecording()");
    sendPerformance();
    m_recording = false;
}

void PerformanceCounter::Tick()
{
    if (!m_recording || m_hold)
        return;
    ++m_frameCount;
    const int64_t elapsed = std::max<int64_t>(m_clock() - m_startTime, 1);
    m_average = m_frameCount * 1000.0 / static_cast<double>(elapsed);
    if (m_minimum > m_average && m_average != 0.0)
        m_minimum = m_average;
    if (m_maximum < m_average)
        m_maximum = m_average;
}

void PerformanceCounter::sendPerformance()
{
    if (!m_recording)
        return;
    GO::Print("PerformanceCounter::sendPerformance()  tick_count_ = %i", m_frameCount);
    GO::Print("PerformanceCounter::sendPerformance()  average_fps_ = %f", m_average);
    const GameOptions* options = GameOptions::FindInstance();
    if (m_frameCount < kMinReportedFrames || !options)
        return;
    const GO::CDeviceProperties& device = options->GetDeviceProperties();
    const trevik::EventValue values[] = {trevik::EventValue(device.GetText("CLIENT_ID")),
                                         trevik::EventValue(options->GetConfigVersion()),
                                         trevik::EventValue(device.GetText("DEVICE_ID")),
                                         trevik::EventValue(m_average),
                                         trevik::EventValue(m_maximum),
                                         trevik::EventValue(m_minimum),
                                         trevik::EventValue(device.GetText("MODEL"))};
    GameOptions::Report(kFpsReportEvent, values);
}
