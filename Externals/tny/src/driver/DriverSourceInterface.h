#pragma once

#include "driver/Parameters3D.h"
#include "mixer/BufferRing.h"
#include "tny/Params.h"

#include <span>
#include <string>

namespace tny
{

enum class PlayState
{
    Error = -1,
    Initial = 0,
    Playing = 1,
    Paused = 2,
    Stopped = 3,  ///< or drained: playing, with nothing left in the queue
};

/// A voice of the output driver, as an emitter sees it. Safe on any thread; it must not outlive its driver.
class DriverSourceInterface
{
public:
    virtual ~DriverSourceInterface() = default;

    /// A format that the mixer cannot play puts the voice in error.
    virtual void SetFormat(const AudioFormat& format, const StreamBufferParams& buffers) = 0;
    /// Nothing mixes a voice until it has a bus.
    virtual void SetOutputBus(const std::string& bus) = 0;

    virtual void Play() = 0;
    /// Drops the queue.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    /// Drops the queue and returns to the initial state.
    virtual void Flush() = 0;
    virtual PlayState GetState() = 0;
    /// Tells the voice how often it is steered, so that it can spread changes of pitch over that time.
    virtual void Update(float dt) = 0;

    virtual int GetBufferCount() = 0;
    virtual bool NeedsData() = 0;
    /// The bytes must stay as they are until the voice has played them.
    virtual void QueueBuffer(std::span<const uint8_t> data) = 0;
    /// Takes back the newest data, but never what the next two blocks need.
    virtual DroppedData DropQueuedData(int maxBytes) = 0;
    virtual int GetBytesPlayed() = 0;
    virtual void SetBytesPlayed(int bytes) = 0;

    virtual void SetGain(float gain) = 0;
    virtual float GetGain() = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual float GetPitch() = 0;
    virtual void Set3DParameter(Source3DParameter id, const Value3D& value) = 0;
};

}  // namespace tny
