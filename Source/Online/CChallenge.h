#pragma once

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

class CChallengeOpponent;
struct TrackCheckpointsData;

/// A challenge: a race against other players' recorded runs on one track, sent by another player or made by this
/// one. Shared by the challenge manager's list and its current challenge. Its JSON form is the save file's and that
/// of the inbox message "challenge".
struct CChallenge
{
    CChallenge() = default;
    explicit CChallenge(bool pro) : isPro(pro) {}

    /// Ten members, in the order that the save file keeps them.
    void toJson(Json::Value& object) const;
    /// Resets every field, then reads them leniently: numbers sent as text are read as the C library's `atoi`
    /// does, and a record without an id keeps its defaults.
    void fromJson(const Json::Value& object);
    /// Forgets what identifies the message: id, status and rating. The sender, time and track stay.
    void reset();
    /// A challenge whose revenge was announced (status 1) counts as seen (2).
    void markSeen();
    void setViewed() { viewed = true; }
    void setTrackId(int32_t trackId) { track_id = trackId; }
    /// The list's order: ascending status.
    static bool lessByStatus(const boost::shared_ptr<CChallenge>& a, const boost::shared_ptr<CChallenge>& b);

    std::string id;                   ///< given by the sender's side; empty while the player makes it
    int32_t challenge_status = 0;     ///< 0 to 3, as the message carries it
    std::string from;                 ///< the sender's credential; set on a challenge that a revenge race answers
    std::string player_display_name;  ///< the sender's
    std::string timestamp;            ///< as received
    int32_t rating = 0;
    int32_t track_id = -1;
    int32_t car_id = -1;
    bool isPro = false;
    bool viewed = false;  ///< the player has seen it in the challenge list
};

/// The local player's side of a finished challenge race.
struct CChallengerResult
{
    CChallengerResult();

    /// Empty texts, rating 0, no finish (-1) and a new empty run.
    void reset();
    /// The credential is percent-escaped; the run is written in its text form, empty when there is none.
    void toJson(Json::Value& object) const;
    void fromJson(const Json::Value& object);

    std::string display_name;
    std::string credential;
    int32_t _rating = 0;
    int32_t finish_time = -1;  ///< ms; -1 when the race was not finished
    int32_t car_id = 0;
    boost::shared_ptr<TrackCheckpointsData> checkpoints;  ///< never empty after construction or a reset
};

/// Everything that is reported of one finished challenge race: the body of the web service's "results" request,
/// and the save file's "RaceResults" while it has not been answered.
struct CChallengeRaceResults
{
    /// Empty texts, an empty challenger, no opponents and no pro flag.
    void reset();
    /// The access token and the credential are percent-escaped; each opponent is written without its run and with
    /// its finish time.
    void toJson(Json::Value& object) const;
    /// Also reads each opponent's "finish_time", so that a result read back from the save keeps its opponents'
    /// times.
    void fromJson(const Json::Value& object);
    /// Results wait to be sent while the challenger has a credential.
    bool isPending() const { return !challenger.credential.empty(); }

    std::string client_id;
    std::string access_token;  ///< set only on the copy that is sent; never saved
    std::string revenge_opponent;
    std::string revenge_timestamp;
    CChallengerResult challenger;
    std::vector<boost::shared_ptr<CChallengeOpponent>> opponents;
    bool isPro = false;
};
