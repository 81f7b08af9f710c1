#pragma once

#include "tny/AudioFormat.h"

#include <cstdint>

namespace tny
{

/// An effect on an auxiliary bus. The bus's mutex is held during every call, so no two overlap.
class DSPPlugin
{
public:
    virtual ~DSPPlugin() = default;

    /// Both buffers are interleaved stereo at 16-bit scale; `output` is zero on entry. Runs on the audio thread.
    virtual void Process(const int32_t* input, int32_t* output, int frames) = 0;

    /// False refuses the bus.
    virtual bool Connect(float sampleRate, int channels, int flags)
    {
        m_sampleRate = sampleRate;
        return channels == kOutputChannels && flags == 0;
    }

    virtual void Disconnect() {}

    /// Asked before each block; false skips `Process`.
    virtual bool IsActive(bool /*busHasInputs*/) { return true; }

protected:
    float m_sampleRate = -1.0f;  ///< Hz; negative until connected
};

}  // namespace tny
