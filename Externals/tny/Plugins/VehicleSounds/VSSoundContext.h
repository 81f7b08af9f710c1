#pragma once

#include "VSConfiguration.h"
#include "tny/VehicleSounds.h"

namespace tny::vs
{
/// Room in a player's buffers for the Doppler shift.
constexpr float kDopplerMargin = 2.4f;

/// How a player holds its segment.
struct VSBufferPlan
{
    VSAudioSegment::Loading loading = VSAudioSegment::Loading::DecodeWhole;
    int64_t count = 0;    ///< buffers in the ring, when streaming
    int64_t samples = 0;  ///< in each of them
};

/// What the players of one plug-in are built with.
struct VSSoundContext
{
    /// A ring whose every buffer lasts a block at `highestPitch`, or the whole segment if that takes no more memory.
    VSBufferPlan GetBufferSizes(const VSAudioSegment& segment, float highestPitch, bool mayDecodeWhole) const;

    /// The hardware's block, rounded up.
    float PaddedBlockSeconds() const { return FromQ14(blockDuration + 1); }

    VSBankStream& bank;
    VehicleSoundsLoadOptions options;
    int blockDuration = 0;  ///< Q14 seconds
};
}  // namespace tny::vs
