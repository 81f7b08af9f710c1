#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace tny
{

/// What the driver needs of the platform: an audio session shared with other programs, and an output unit that pulls
/// 16-bit interleaved stereo at the hardware's rate.
class AudioDevice
{
public:
    /// 0 is success; anything else is the platform's own code.
    using Status = int;
    static constexpr Status kOk = 0;

    using RenderCallback = std::function<void(std::span<int16_t> samples)>;
    /// Told, on any thread, when another program takes the hardware and when it gives it back.
    using InterruptionListener = std::function<void(bool began)>;

    /// The host's audio output, which is never interrupted and is shared with other programs as a matter of course.
    static std::unique_ptr<AudioDevice> CreateForHost();

    virtual ~AudioDevice() = default;

    virtual Status InitializeSession(InterruptionListener /*listener*/) { return kOk; }
    /// Lets other programs' sound go on beside ours.
    virtual Status SetAmbientCategory() { return kOk; }
    virtual Status SetSessionActive(bool /*active*/) { return kOk; }
    virtual bool IsOtherAudioPlaying() { return false; }
    virtual int GetSampleRate() = 0;
    /// Seconds.
    virtual float GetBufferDuration() = 0;

    virtual Status CreateUnit(RenderCallback callback) = 0;
    virtual Status StartUnit() = 0;
    /// Both wait for a callback in progress.
    virtual Status StopUnit() = 0;
    virtual Status DisposeUnit() = 0;
};

}  // namespace tny
