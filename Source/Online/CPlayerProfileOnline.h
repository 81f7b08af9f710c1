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
    /// The player holds the achievement.
    bool getSingleAchievement(int32_t achievementId) const;
    /// The player holds the achievement for one item of it: a track or a championship, by id.
    bool getMultipleAchievement(int32_t achievementId, int32_t itemId) const;
};
