#pragma once

// The native callbacks of the multiplayer movie's screens, by screen. `MenuMultiplayer` registers them all, in the
// order of its table; each answers from the online managers at the time of the call and stores nothing.

#include "swfplayer/core/function/FunctionCall.h"

namespace swfplayer
{
class ASObject;
}

namespace multiplayer
{

using swfplayer::FunctionCall;

// The challenges against other players' recorded runs

/// {arr, newChallengePrice, newChallengeFinalPricePro, newChallengePriceType}: the received challenges, the last of
/// the manager's list first, each marked viewed; undefined while the multiplayer movie is not loaded.
void GetAllChallenges(const FunctionCall& fn);
/// (pro, fromNotEnoughCurrency): pays for a new challenge and starts its draw; the purchase result.
void CreateNewChallenge(const FunctionCall& fn);
/// (challenge id): races the received challenge again, with its sender as the opponent to beat.
void RevengeChallenge(const FunctionCall& fn);
void StartChallengeRace(const FunctionCall& fn);
/// {is_loading, is_failed, is_canceled}; reading a failure cancels the search.
void GetChallengeStatus(const FunctionCall& fn);
/// The drawn opponents, the track and the rewards of the current challenge; undefined when there is none.
void GetChallengeData(const FunctionCall& fn);
/// Pays for a new draw of the current challenge's opponents; the purchase result.
void ChallengeReroll(const FunctionCall& fn);
/// (challenge id): removes that received challenge.
void CancelChallenge(const FunctionCall& fn);
void CancelChallengeSearch(const FunctionCall& fn);
/// (pro): draws again after a failed search, for nothing.
void RetryChallengeSearch(const FunctionCall& fn);

/// The revenge race's opponent to beat is marked; set by a revenge, cleared by the list and by a new challenge.
bool IsChallengeRevengeMode();

// The friends' ranking and the profile explorer

void FriendsGetAllTracks(const FunctionCall& fn);
/// (mode): the best friend on each track with mode 1, else the friends' ranking.
void FriendsGetData(const FunctionCall& fn);
/// (profile index): reads that friend's profile for the explorer.
void FriendsSetProfileToView(const FunctionCall& fn);
void ProfileExplorerIsDataReady(const FunctionCall& fn);
void ProfileExplorerGetProfileToDisplayData(const FunctionCall& fn);
void ProfileExplorerGetLocalProfileToDisplayData(const FunctionCall& fn);

/// {arrAccounts, mcIsOwner, succeeded} into `reply`: the friends, the local player among them, by rating.
void FillFriendsList(const FunctionCall& fn, swfplayer::ASObject& reply);
/// {arrAccounts} into `reply`: for each track, the friend with the most medals on it.
void FillTrackLeaders(const FunctionCall& fn, swfplayer::ASObject& reply);
/// The leaderboards' friends board: the friends' ranking.
void BoardFriendsInfoGet(const FunctionCall& fn);

}  // namespace multiplayer
