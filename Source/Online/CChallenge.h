#pragma once

#include <cstdint>
#include <string>

/// A challenge: a race against other players' recorded runs on one track, sent by another player or made by this
/// one. Shared by the challenge manager's list and its current challenge.
struct CChallenge
{
    CChallenge() = default;
    explicit CChallenge(bool pro) : isPro(pro) {}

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
