#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class CLeaderBoardPrize;

namespace swfplayer
{
class ASObject;
struct FunctionCall;
}  // namespace swfplayer

/// The label of the rank group that starts at `firstRank`: with single ranks the game's text of that place ("1st")
/// up to 50 and the number above; with wider groups "first-last".
std::string FormatPrizeGroup(int64_t firstRank, int32_t ranksPerGroup);

/// Sets "prizesArr" on a board's reply, an array of {group_num, prize_amount, prize_type}, one per prize of the
/// table in its order. Without a table the array is there and empty. The objects belong to the calling movie.
void FillLeaderboardPrizes(const boost::shared_ptr<CLeaderBoardPrize>& table, swfplayer::ASObject& reply,
                           const swfplayer::FunctionCall& call);
