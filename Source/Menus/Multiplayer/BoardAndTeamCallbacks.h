#pragma once

// The callbacks of the multiplayer movie's leaderboard and team screens, which the hub registers with its own. Each
// answers from the online managers' caches at once and asks them to refresh; the movie asks again when the hub hands
// it the matching event. Game thread only.

#include "swfplayer/core/object/ASValue.h"

#include <string>

namespace swfplayer
{
struct FunctionCall;
}

namespace multiplayer
{

// The team screens (MenuMultiplayerTeams.cpp)

void TeamIsClanManagerInitialized(const swfplayer::FunctionCall& call);
void TeamIsWaitingOwnClanData(const swfplayer::FunctionCall& call);
void TeamHasClan(const swfplayer::FunctionCall& call);
void TeamIsPlayerMissingInClanMembersList(const swfplayer::FunctionCall& call);
void TeamSetRemovedFromTeamShown(const swfplayer::FunctionCall& call);
void TeamClanGetInfo(const swfplayer::FunctionCall& call);
void TeamGetInvitesCount(const swfplayer::FunctionCall& call);
void TeamViewClanLeave(const swfplayer::FunctionCall& call);
void TeamViewClanJoin(const swfplayer::FunctionCall& call);
void TeamViewClanKickPlayer(const swfplayer::FunctionCall& call);
void TeamViewWallPost(const swfplayer::FunctionCall& call);
void TeamViewWallWatch(const swfplayer::FunctionCall& call);
void TeamViewWallGetMessages(const swfplayer::FunctionCall& call);
void TeamInvitesClanInvitePlayer(const swfplayer::FunctionCall& call);
void TeamInvitesGetInvitations(const swfplayer::FunctionCall& call);

// The leaderboard screen (MenuMultiplayerLeaderboards.cpp)

void BoardGetListMaxSize(const swfplayer::FunctionCall& call);
void BoardRatingInfoRequest(const swfplayer::FunctionCall& call);
void BoardRatingInfoGet(const swfplayer::FunctionCall& call);
void BoardMonthlyInfoRequest(const swfplayer::FunctionCall& call);
void BoardMonthlyInfoGet(const swfplayer::FunctionCall& call);
void BoardTeamsInfoRequest(const swfplayer::FunctionCall& call);
void BoardTeamsInfoGet(const swfplayer::FunctionCall& call);
void BoardFastestLapInfoRequest(const swfplayer::FunctionCall& call);
void BoardFastestLapInfoGet(const swfplayer::FunctionCall& call);
void BoardGetAllTracksId(const swfplayer::FunctionCall& call);
void BoardGetTrackNameById(const swfplayer::FunctionCall& call);
/// Friends' data come from the social manager on its own, announced by its friends event.
void BoardFriendsInfoRequest(const swfplayer::FunctionCall& call);

/// Whether a picture that a row names is in the game's files; false for the empty path.
bool PictureExists(const std::string& path);
/// A member of the callback's first argument; undefined when that is not an object or has no such member.
swfplayer::ASValue ArgumentMember(const swfplayer::FunctionCall& call, const char* name);
/// One of the local player's own credentials.
bool IsOwnCredential(const std::string& credential);

}  // namespace multiplayer
