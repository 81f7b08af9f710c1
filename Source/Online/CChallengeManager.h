#pragma once

#include "App/Core/LazySingleton.h"

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <map>
#include <memory>
#include <vector>

class CChallengeOpponent;
struct CChallenge;
struct TrackCheckpointsData;

/// Races against other players' recorded results.
class CChallengeManager : public LazySingleton<CChallengeManager>
{
public:
    bool isChallengeRaceActive() const;
    /// Empty while no challenge is chosen.
    boost::shared_ptr<CChallenge> getCurrentChallenge() const;
    int getOpponentCount() const;
    /// The recorded run of the listed opponent at the index; empty outside the list or for an empty slot.
    boost::shared_ptr<TrackCheckpointsData> getOpponent(unsigned index) const;
    /// The listed opponent at the index, or a new empty one for an index outside the list.
    boost::shared_ptr<CChallengeOpponent> createOpponentRecord(int index);
    /// The rating points of each finishing place of the current challenge race, first place first.
    const std::vector<float>& getRaceResults() const { return m_placePoints; }
    /// The race is over: the opponents' finish times (by racer slot; slot 0, the player, is skipped) and the
    /// player's run go into the race results, which are sent to the game's web service.
    void onChallengeRaceFinished(std::shared_ptr<TrackCheckpointsData> playerRun,
                                 const std::map<int, std::shared_ptr<TrackCheckpointsData>>& opponentRuns,
                                 int playerFinishTimeMs, const std::map<int, int>& finishTimesMs);
    /// The player quits the challenge race: its result is sent and the race is no longer active.
    void finishChallengeRace();
    /// Challenges received and not yet looked at.
    int32_t countUnviewedChallenges() const;
    /// Forgets the current challenge race and empties the lists.
    void clear();

    /// The save file's "challenges" section.
    void save(Json::Value& section) const;
    void load(const Json::Value& section);

private:
    Json::Value m_savedSection;
    std::vector<float> m_placePoints;
};
