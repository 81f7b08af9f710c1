/*
 * Builds the prize list that a leaderboard reply carries. It walks the table's prizes in order and
 * stores a label, amount and type for each as a script object. The first rank of each group is
 * counted up from 1 by the table's group width.
 */
#include "Menus/Multiplayer/LeaderBoardPrizes.h"

#include "App/Text/StringManager.h"
#include "Menus/ScriptObject.h"
#include "Online/CLeaderBoardPrize.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <cstdio>

namespace
{

/// The places "1st" to "50th" are texts 2 to 51 of pack 0.
constexpr int64_t kLastNamedPlace = 50;
constexpr int kFirstPlaceText = MakeTextId(0, 2);
/// The movie's label field holds this much.
constexpr size_t kLabelBytes = 63;

}  // namespace

std::string FormatPrizeGroup(int64_t firstRank, int32_t ranksPerGroup)
{
    char label[kLabelBytes] = {};
    if (ranksPerGroup >= 2)
        std::snprintf(label, sizeof label, "%lld-%lld", static_cast<long long>(firstRank),
                      static_cast<long long>(firstRank + ranksPerGroup - 1));
    else if (firstRank >= 1 && firstRank <= kLastNamedPlace)
    {
        // Rank 1 gives text 2 and rank 50 gives text 51; a missing text leaves the label empty.
        const char* place =
            g_stringManager ? g_stringManager->GetText(kFirstPlaceText + static_cast<int>(firstRank) - 1) : nullptr;
        std::snprintf(label, sizeof label, "%s", place ? place : "");
    }
    else
        std::snprintf(label, sizeof label, "%lld", static_cast<long long>(firstRank));
    return label;
}

void FillLeaderboardPrizes(const boost::shared_ptr<CLeaderBoardPrize>& table, swfplayer::ASObject& reply,
                           const swfplayer::FunctionCall& call)
{
    auto* prizes = new swfplayer::ASArray(call.getPlayer());
    // Attached before the checks, so that each way out leaves the array on the reply.
    reply.setMemberByName(swfplayer::String("prizesArr"), swfplayer::ASValue(prizes));
    if (!table || !call.getPlayer())
        return;
    // A wide counter: the configuration's group width is anybody's number.
    int64_t rank = 1;
    for (const PrizeStruct& prize : table->getPrizes())
    {
        ScriptObject group(*call.getPlayer());
        group.Set("group_num", FormatPrizeGroup(rank, table->getRanksPerGroup()))
            .Set("prize_amount", prize.amount)
            .Set("prize_type", prize.type);
        prizes->push(swfplayer::ASValue(group.Get()));
        // With a width of 10 the groups are labelled 1-10, 11-20 and so on; with 1 each prize is
        // one place.
        rank += table->getRanksPerGroup();
    }
}
