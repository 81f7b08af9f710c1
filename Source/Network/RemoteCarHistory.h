#pragma once

#include "ombrel/core/vector3d.h"

#include <array>
#include <cstdint>

class LocalMultiplayerGame;

/// The timed positions received for each remote car, and what was shown of it: from them comes the position to show
/// at the shared game time, exact, interpolated, or predicted and blended towards the received path.
class RemoteCarHistory
{
public:
    static constexpr int kCarCount = 30;
    static constexpr int kSamples = 100;
    /// ms past the newest received sample beyond which nothing is predicted.
    static constexpr uint32_t kMaxPredictionMs = 302;
    /// Units between the prediction and the corrected path beyond which the car jumps to the path.
    static constexpr float kSnapDistance = 10.0f;

    /// Index 0 is the newest sample; a time of 0 marks an empty one.
    struct CarTrack
    {
        std::array<ombrel::core::vector3df, kSamples> position{};
        std::array<uint8_t, kSamples> breakFlag{};  ///< not interpolated or differentiated across
        std::array<uint32_t, kSamples> time{};      ///< ms of the shared game time
    };
    using Tracks = std::array<CarTrack, kCarCount>;

    explicit RemoteCarHistory(const LocalMultiplayerGame* clock = nullptr) : m_clock(clock) {}

    /// Keeps the samples in time order. `newest` becomes 1 when the sample is the newest.
    static void Insert(Tracks& tracks, int car, const ombrel::core::vector3df& position, bool breakFlag, uint32_t time,
                       uint8_t& newest);
    /// Position units per ms.
    static ombrel::core::vector3df GetVelocity(const Tracks& tracks, int car);

    ombrel::core::vector3df GetPosition(int car, bool& snap, uint8_t& carFlag, const ombrel::core::vector3df& current);
    ombrel::core::vector3df Extrapolate(int car, uint32_t time, int mode, bool& snap,
                                        const ombrel::core::vector3df& current);

    Tracks& Received() { return m_received; }
    Tracks& Shown() { return m_shown; }

private:
    Tracks m_received{};
    Tracks m_shown{};
    const LocalMultiplayerGame* m_clock = nullptr;  ///< not owned; none = no data
};
