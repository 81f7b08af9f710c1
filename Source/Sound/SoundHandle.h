#pragma once

#include "tny/Handle.h"

/// One playing of an event. Using a handle whose sound never started, or is over, does nothing.
struct SoundHandle
{
    static constexpr int kNoSound = -1;

    int id = kNoSound;  ///< the sound of the pack that the event chose
    tny::EmitterHandle emitter;

    bool HasEmitter() const { return emitter != tny::EmitterHandle(); }
    void Reset() { *this = {}; }
};
