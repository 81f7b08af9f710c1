#pragma once

#include <cstdint>

/// A player's profile as the online services keep it.
class CPlayerProfileOnline
{
public:
    /// The best lap of a track that has not been driven, in milliseconds.
    static constexpr uint32_t kNoLapTime = 6000000;

    uint32_t getRating() const;
    uint32_t getRatingGroup() const;
    /// The track -1 sums all tracks.
    uint32_t getGoldMedals(int32_t track) const;
    uint32_t getSilverMedals(int32_t track) const;
    uint32_t getBronzeMedals(int32_t track) const;
    /// In milliseconds.
    uint32_t getBestLap(int32_t trackId) const;
};
