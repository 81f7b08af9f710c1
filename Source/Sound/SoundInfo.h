#pragma once

#include "Sound/SoundHandle.h"

#include <string>

/// A sound that lasts while anyone asks for it.
struct SoundInfo : SoundHandle
{
    static constexpr int kNoSpline = -1;

    SoundInfo() = default;
    /// Names a sound without playing it. `id` is that of the sound so named, or else of the event.
    explicit SoundInfo(std::string soundName);

    std::string name;
    int refCount = 0;  ///< open requests
    int splineId = kNoSpline;
};
