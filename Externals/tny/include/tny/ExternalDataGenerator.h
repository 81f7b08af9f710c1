#pragma once

#include <cstdint>

namespace tny
{

/// An input of a bus.
class ExternalDataGenerator
{
public:
    virtual ~ExternalDataGenerator() = default;

    /// Adds the next frames to `mix`, which is interleaved stereo at 16-bit scale. Runs on the audio thread.
    virtual void GetData(int32_t* mix, int frames, int sampleRate) = 0;
};

}  // namespace tny
