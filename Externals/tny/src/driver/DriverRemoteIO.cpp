/*
 * Feeds the output unit and keeps it running. The render callback takes the lock and has FillBlock
 * mix a block, resample it if the hardware's rate differs, and apply a requested fade; Suspend and
 * Resume only leave those requests. Update retries failed starts and waits out the end of an
 * interruption, mixing silently meanwhile if the unit had been set up. m_mutex guards the state,
 * apart from m_silencing, which tells the callback to give up on the lock while its holder stops
 * or starts the unit.
 */
#include "driver/DriverRemoteIO.h"

#include "tny/Log.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace tny
{
namespace
{

constexpr float kRetrySeconds = 1.0f;
constexpr int kFailureThatResetsCategory = 3;
constexpr int kMaxFailures = 6;
constexpr float kEndTickSeconds = 0.5f;
constexpr int kEndTicksToResume = 3;
constexpr int kSilentFillGranularity = 16;  ///< frames

// The defaults are evaluated where Check is called, so the log names the calling function and
// line.
bool Check(AudioDevice::Status status, const char* operation = __builtin_FUNCTION(), int line = __builtin_LINE())
{
    if (status != AudioDevice::kOk)
        Log(kLogAssertion, "%s:%d : Error in driver : %d\n", operation, line, status);
    return status == AudioDevice::kOk;
}

/// `gain` and `step` are Q14.
void ApplyRamp(std::span<int16_t> samples, int gain, int step)
{
    for (size_t i = 0; i < samples.size(); i += kOutputChannels, gain += step)
    {
        for (int16_t& sample : samples.subspan(i, kOutputChannels))
            sample = static_cast<int16_t>((sample * gain) >> kQ14Shift);
    }
}

}  // namespace

std::unique_ptr<DriverInterface> CreateDriver()
{
    return std::make_unique<DriverRemoteIO>(AudioDevice::CreateForHost());
}

DriverRemoteIO::DriverRemoteIO(std::unique_ptr<AudioDevice> device) : m_device(std::move(device))
{
    Initialize();
}

DriverRemoteIO::~DriverRemoteIO()
{
    Shutdown();
}

void DriverRemoteIO::Initialize()
{
    const ScopedLock lock(m_mutex);
    SetDefault3DParameters();
    InitializeAudioUnit();
    // Resample mixes blocks with as many frames as the hardware asks for, but at kOutputRate, so
    // with hardware twice as fast each lasts twice as long. InitializeAudioUnit must have read
    // m_hardwareRate by now.
    SetIoBufferDuration(m_device->GetBufferDuration() * (static_cast<float>(m_hardwareRate) / kOutputRate));
}

void DriverRemoteIO::Shutdown()
{
    const ScopedLock lock(m_mutex);
    if (!m_active)
        return;
    m_active = false;
    // Set before StopUnit, which may wait for a callback that is itself waiting for this lock.
    m_silencing = true;
    Check(m_device->StopUnit());
    Check(m_device->DisposeUnit());
}

void DriverRemoteIO::InitializeAudioUnit()
{
    // Failure is assumed until the end: an early return leaves m_needsInitialization set, so that
    // Update tries again.
    m_silencing = true;
    m_needsReactivation = true;

    Check(m_device->InitializeSession([this](bool began) { began ? BeginInterruption() : EndInterruption(); }));
    if (!Check(m_device->SetAmbientCategory()) || !Check(m_device->SetSessionActive(true)))
        return;
    m_hardwareRate = m_device->GetSampleRate();
    if (!Check(m_device->CreateUnit([this](std::span<int16_t> out) { RenderCallback(out); })))
        return;
    if (!Check(m_device->StartUnit()))
    {
        Check(m_device->DisposeUnit());
        return;
    }

    m_silencing = false;
    m_needsInitialization = false;
    m_needsReactivation = false;
    m_active = true;
}

void DriverRemoteIO::RetryInitialization()
{
    const bool otherAudio = m_device->IsOtherAudioPlaying();
    Log(kLogWarning, "Is other prog using audio: %d\n", otherAudio);
    // While others play, the attempt is only put off and does not count as a failure.
    if (!otherAudio)
    {
        InitializeAudioUnit();
        if (m_needsInitialization)
            CountFailure("initialization retry", "Audio unit initialization failed, no further attemp will be done");
    }
    m_attemptTimer = 0.0f;
}

void DriverRemoteIO::ReactivateAudioUnit()
{
    m_attemptTimer = 0.0f;
    m_silencing = true;
    m_needsReactivation = !Check(m_device->StartUnit());
    m_silencing = false;
    if (m_needsReactivation)
    {
        CountFailure("reactivation attempt", "Audio unit reactivation failed, no further attemp will be done");
        return;
    }
    m_fadeInRequested = true;
    Log(kLogError, "Resumed AudioSession\n");
}

void DriverRemoteIO::CountFailure(const char* attemptName, const char* finalText)
{
    // The count never goes back, so both kinds of failure add up: the third sets the category
    // again, and from the sixth on Update makes no more attempts.
    Log(kLogError, "Audio unit %s no %d failed\n", attemptName, ++m_retries);
    if (m_retries == kFailureThatResetsCategory)
        Check(m_device->SetAmbientCategory());
    else if (m_retries == kMaxFailures)
        Log(kLogAssertion, "%s\n", finalText);
}

void DriverRemoteIO::Suspend()
{
    const ScopedLock lock(m_mutex);
    m_fadeOutRequested = true;
    // A fade-in still waiting for its block would otherwise cancel this request.
    m_fadeInRequested = false;
}

void DriverRemoteIO::Resume()
{
    const ScopedLock lock(m_mutex);
    m_fadeInRequested = true;
    // The first call during an interruption only marks it as ended, which starts the wait in
    // Update. m_resumedDuringInterruption is set only if the end was marked before, hence the
    // order of these two lines.
    if (m_interrupted)
    {
        m_resumedDuringInterruption |= m_interruptionEnded;
        m_interruptionEnded = true;
    }
}

void DriverRemoteIO::Update(float dt)
{
    const ScopedLock lock(m_mutex);
    if (m_active && (m_interruptionEnded || m_needsReactivation))
        MixSilently(dt);

    if (m_interruptionEnded && !m_needsInitialization)
    {
        WaitAfterInterruption(dt);
        return;
    }
    m_attemptTimer += dt;
    if (m_retries >= kMaxFailures || m_attemptTimer < kRetrySeconds)
        return;
    // Tested first, since a failed initialization leaves m_needsReactivation set too.
    if (m_needsInitialization)
        RetryInitialization();
    else if (m_active && m_needsReactivation)
        ReactivateAudioUnit();
}

/// Lets sounds run their course while the unit asks for nothing.
void DriverRemoteIO::MixSilently(float dt)
{
    // Rounds up to a multiple of the granularity, which must be a power of two: 500 gives 499 | 15
    // = 511, plus 1 is 512, while 0 stays 0.
    const int frames = ((static_cast<int>(dt * double{kOutputRate}) - 1) | (kSilentFillGranularity - 1)) + 1;
    if (frames < 1)
        return;
    m_silentFillBuffer.resize(static_cast<size_t>(frames) * kOutputChannels);
    FillBlock(m_silentFillBuffer);
}

void DriverRemoteIO::RenderCallback(std::span<int16_t> out)
{
    while (!m_mutex.TryLock())
    {
        // The lock's holder may be waiting for this callback to return, so waiting on would block
        // both.
        if (m_silencing)
        {
            std::ranges::fill(out, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const ScopedLock lock(m_mutex, std::adopt_lock);
    FillBlock(out);
}

void DriverRemoteIO::FillBlock(std::span<int16_t> out)
{
    if (!m_active || m_muted)
    {
        std::ranges::fill(out, 0);
        // This only unmutes. The request stays, so the next block is the one that fades in.
        if (m_fadeInRequested)
            m_muted = false;
        return;
    }
    // ApplyFades divides by the number of frames.
    if (out.empty())
        return;

    if (m_hardwareRate == kOutputRate)
        FillBuffer(out);
    else
        Resample(out);
    ApplyFades(out);
}

/// Interpolates from the frame before the current one, so that no frame of the next block is needed.
void DriverRemoteIO::Resample(std::span<int16_t> out)
{
    if (m_resampleBuffer.empty())
    {
        m_resampleBuffer.resize(out.size());
        m_resamplePosition = 0;
        FillBuffer(m_resampleBuffer);
    }

    // With hardware at twice the mixer's rate the step is 8192, so each mixed frame is spread over
    // two output frames.
    const int step = kOutputRate * kQ14One / m_hardwareRate;
    const auto end = static_cast<int64_t>(m_resampleBuffer.size() / kOutputChannels) << kQ14Shift;
    for (size_t i = 0; i < out.size(); i += kOutputChannels)
    {
        const int64_t index = m_resamplePosition >> kQ14Shift;
        const int fraction = static_cast<int>(m_resamplePosition & kQ14FractionMask);
        const int16_t* frame = &m_resampleBuffer[index * kOutputChannels];
        for (int channel = 0; channel < kOutputChannels; ++channel)
            out[i + channel] = static_cast<int16_t>(Interpolate(m_previousFrame[channel], frame[channel], fraction));

        m_resamplePosition += step;
        // Saved before a refill overwrites the memory that frame points to, so that interpolation
        // runs on across blocks.
        if (m_resamplePosition >> kQ14Shift != index)
            m_previousFrame = {frame[0], frame[1]};
        if (m_resamplePosition >= end)
        {
            FillBuffer(m_resampleBuffer);
            // The fraction carries over: with 512 frames and a step of 12288, position 8392704
            // becomes 4096 rather than 0.
            m_resamplePosition &= kQ14FractionMask;
        }
    }
}

void DriverRemoteIO::ApplyFades(std::span<int16_t> out)
{
    // 512 frames give a step of 32: a fade-in ends at 16352 and a fade-out at 32, after which
    // m_muted makes the silence complete.
    const int step = kQ14One / static_cast<int>(out.size() / kOutputChannels);
    if (m_fadeInRequested)
    {
        ApplyRamp(out, 0, step);
    }
    else if (m_fadeOutRequested)
    {
        ApplyRamp(out, kQ14One, -step);
        m_muted = true;
        // After a resume, Resample then starts with a newly mixed block instead of the rest of the
        // old one.
        m_resampleBuffer.clear();
        m_previousFrame = {};
    }
    m_fadeInRequested = false;
    m_fadeOutRequested = false;
}

void DriverRemoteIO::BeginInterruption()
{
    Log(kLogError, "Begin AudioSession Interruption.\n");
    const ScopedLock lock(m_mutex);
    m_endTicks = 0;
    if (m_interrupted)
    {
        ++m_nesting;
        return;
    }
    m_interrupted = true;
    m_endTimer = 0.0f;
    Check(m_device->SetSessionActive(false));
    StopUnit(__func__);
}

void DriverRemoteIO::EndInterruption()
{
    Log(kLogError, "End AudioSession Interruption.\n");
    const ScopedLock lock(m_mutex);
    m_interruptionEnded = true;
    if (!m_interrupted)
    {
        StopUnit(__func__);
        m_endTimer = 0.0f;
        m_endTicks = 0;
    }
    // m_nesting is lowered only once m_resumedDuringInterruption is set, and the interruption
    // stops here only if the count falls to exactly 0. Otherwise that is left to the wait in
    // Update.
    if (m_resumedDuringInterruption && --m_nesting == 0)
        StopInterruption();
}

void DriverRemoteIO::StopUnit(const char* operation)
{
    if (!m_active || m_needsReactivation)
        return;
    m_silencing = true;
    Check(m_device->StopUnit(), operation);
    m_silencing = false;
}

void DriverRemoteIO::WaitAfterInterruption(float dt)
{
    m_endTimer += dt;
    // A call adds at most one tick, however long dt is. Three ticks, each of more than 0.5 s, end
    // the interruption.
    if (m_endTimer <= kEndTickSeconds)
        return;
    m_endTimer = 0.0f;
    if (++m_endTicks < kEndTicksToResume)
        return;
    m_endTicks = 0;
    Log(kLogError, "Forcing AudioSession Interruption stop.\n");
    StopInterruption();
}

void DriverRemoteIO::StopInterruption()
{
    const int nesting = std::exchange(m_nesting, 0);
    m_interrupted = false;
    m_interruptionEnded = false;
    m_resumedDuringInterruption = false;
    if (!m_active)
    {
        Log(kLogError, "Driver inactive -> do nothing\n");
    }
    else if (m_retries < kMaxFailures)
    {
        Check(m_device->SetAmbientCategory());
        // BeginInterruption deactivated the session, so it is made active again before the unit is
        // started.
        Check(m_device->SetSessionActive(true));
        Log(kLogError, "Stopping audio interruption (level : %d)\n", nesting);
        ReactivateAudioUnit();
    }
}

}  // namespace tny
