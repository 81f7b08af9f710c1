/*
 * Answers queries about the player's online profile with fixed values, whatever id is passed:
 * rating 1300 in group 10, no medals and no achievements.
 */
#include "Online/CPlayerProfileOnline.h"

// With no account there is no document, and every getter gives its default.

namespace
{

constexpr uint32_t kDefaultRating = 1300;
constexpr uint32_t kDefaultRatingGroup = 10;

}  // namespace

uint32_t CPlayerProfileOnline::getRating() const
{
    return kDefaultRating;
}

uint32_t CPlayerProfileOnline::getRatingGroup() const
{
    return kDefaultRatingGroup;
}

uint32_t CPlayerProfileOnline::getGoldMedals(int32_t) const
{
    return 0;
}

uint32_t CPlayerProfileOnline::getSilverMedals(int32_t) const
{
    return 0;
}

uint32_t CPlayerProfileOnline::getBronzeMedals(int32_t) const
{
    return 0;
}

uint32_t CPlayerProfileOnline::getBestLap(int32_t) const
{
    // Callers must compare with kNoLapTime before they treat the result as a lap time.
    return kNoLapTime;
}

bool CPlayerProfileOnline::getSingleAchievement(int32_t) const
{
    return false;
}

bool CPlayerProfileOnline::getMultipleAchievement(int32_t, int32_t) const
{
    return false;
}
