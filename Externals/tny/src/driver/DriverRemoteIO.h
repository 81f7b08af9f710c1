#pragma once

#include "driver/AudioDevice.h"
#include "driver/DriverCallback.h"

#include <array>
#include <atomic>

namespace tny
{

/// Connects the mixer to the platform's output unit: converts to the hardware's rate, fades around suspension, and
/// brings the unit back after an interruption or a failure.
class DriverRemoteIO final : public DriverCallback
{
public:
    explicit DriverRemoteIO(std::unique_ptr<AudioDevice> device);
    ~DriverRemoteIO() override;

    void Suspend() override;
    void Resume() override;
    void Update(float dt) override;

private:
    void Initialize();
    void Shutdown();
    void InitializeAudioUnit();
    void RetryInitialization();
    void ReactivateAudioUnit();
    void CountFailure(const char* attemptName, const char* finalText);

    void RenderCallback(std::span<int16_t> out);
    void FillBlock(std::span<int16_t> out);
    void Resample(std::span<int16_t> out);
    void ApplyFades(std::span<int16_t> out);
    void MixSilently(float dt);

    void BeginInterruption();
    void EndInterruption();
    void StopInterruption();
    void StopUnit(const char* operation);
    void WaitAfterInterruption(float dt);

    std::unique_ptr<AudioDevice> m_device;
    int m_hardwareRate = kOutputRate;  ///< Hz

    std::vector<int16_t> m_resampleBuffer;  ///< one block at the mixer's rate; empty when it must be filled anew
    int64_t m_resamplePosition = 0;         ///< Q14 frames
    std::array<int16_t, kOutputChannels> m_previousFrame{};
    std::vector<int16_t> m_silentFillBuffer;

    bool m_fadeOutRequested = false;
    bool m_fadeInRequested = false;
    bool m_muted = false;

    bool m_needsInitialization = true;
    bool m_needsReactivation = false;
    int m_retries = 0;            ///< failures of either kind, ever
    float m_attemptTimer = 0.0f;  ///< s

    bool m_interrupted = false;
    bool m_interruptionEnded = false;
    bool m_resumedDuringInterruption = false;
    int m_nesting = 0;        ///< interruptions that began during another
    float m_endTimer = 0.0f;  ///< s
    int m_endTicks = 0;

    /// Set while the lock's holder may be waiting for the render callback, which then must not wait for the lock.
    std::atomic<bool> m_silencing = false;
};

}  // namespace tny
