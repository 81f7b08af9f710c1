#pragma once

#include "Race/Replay/TrackCheckpointsData.h"

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

/// Another player whom a challenge race pits the player against: who it is, how strong, its recorded run, and what
/// the race against it gave. Read from the opponent's online profile document.
class CChallengeOpponent
{
public:
    /// The player ratings at which the rating groups 2 to 39 begin; group 1 holds the ratings below the second.
    static constexpr int32_t kGroupThresholds[] = {800,  850,  900,  950,  1000, 1050, 1100, 1150, 1200, 1250,
                                                   1300, 1325, 1350, 1375, 1400, 1425, 1450, 1475, 1500, 1550,
                                                   1600, 1650, 1700, 1750, 1800, 1850, 1900, 1950, 2000, 2075,
                                                   2150, 2225, 2300, 2375, 2450, 2525, 2600, 2675, 2750};

    CChallengeOpponent();

    void Reset();
    void FromJson(const Json::Value& profile);
    /// Credential, display name, rating, car power and finish time.
    void ToJson(Json::Value& object) const;

    const std::string& GetCredential() const { return m_credential; }
    const std::string& GetDisplayName() const { return m_displayName; }
    int32_t GetCarPower() const { return m_carPower; }
    int32_t GetRating() const { return m_rating; }
    int32_t GetRatingGroup() const { return m_ratingGroup; }
    boost::shared_ptr<TrackCheckpointsData> GetCheckpointsData() const { return m_checkpoints; }
    std::vector<float>& GetRatings() { return m_ratings; }

    void SetCredentialAndName(const std::string& credential, const std::string& displayName);
    void SetCarPowerAndRating(int32_t carPower, int32_t rating);
    void SetRatingGroup(int32_t group) { m_ratingGroup = group; }
    void SetCheckpointsData(boost::shared_ptr<TrackCheckpointsData> run) { m_checkpoints = std::move(run); }

    /// A credential and a run with at least one checkpoint.
    bool HasCheckpointData() const;
    /// The player's car power is that of the car in the game's player slot.
    bool IsSuitableOpponent(int32_t trackId, int32_t playerRating, int32_t ratingGroup, int32_t carPower,
                            int32_t pro) const;
    /// The same, with the player's car power given.
    bool IsSuitableFor(int32_t trackId, int32_t playerRating, int32_t playerCarPower, int32_t ratingGroup,
                       int32_t carPower, int32_t pro) const;
    void SetDifficulty(int32_t playerRatingGroup, int32_t playerCarPower);

    /// 1 to 39.
    static int32_t RatingGroupOf(int32_t rating);

    int32_t finishTime = -1;  ///< ms, of the last race against this opponent
    int32_t difficulty = 0;   ///< 0 not classified; 1 easiest to 3 hardest

private:
    std::string m_credential;
    std::string m_displayName;
    std::string m_modified;
    int32_t m_carPower = -1;
    int32_t m_rating = -1;
    int32_t m_ratingGroup = -1;
    boost::shared_ptr<TrackCheckpointsData> m_checkpoints;
    std::vector<float> m_ratings;  ///< one value per finishing place, first place first
};
