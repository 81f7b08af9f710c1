#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

/// One prize of a rank group.
struct PrizeStruct
{
    std::string id;      ///< as configured: any text, a ".", then the kind
    int32_t amount = 0;  ///< of the kind's currency
    int32_t type = 4;    ///< `CLeaderBoardPrize::kCoins`, `kCash` or `kOther`
};

/// The prizes of one board, from one element of the online configuration's "leaderboard_prize"."k_leaderboards":
///
/// | index | JSON     | what                                                                          |
/// |-------|----------|-------------------------------------------------------------------------------|
/// | 0     | string   | any text, "/", the board's name, then digits for a blazer board's track id    |
/// | 1     | boolean  | `flag`, which nothing reads                                                   |
/// | 2     | integer  | the number of rank groups                                                     |
/// | 3     | integer  | the ranks that each group covers                                              |
/// | 4     | array    | one [text "<any>.<cash|coins|other>", integer amount] pair per group          |
///
/// The configuration comes from outside: a member of the wrong type reads as empty or 0, and a group count beyond the
/// pairs given is cut to the pairs given. Made whole and not changed afterwards; shared by the leaderboard manager and
/// the menus that show it.
class CLeaderBoardPrize
{
public:
    // The kinds of a prize.
    static constexpr int32_t kCoins = 0;
    static constexpr int32_t kCash = 1;
    static constexpr int32_t kOther = 4;

    CLeaderBoardPrize() = default;
    explicit CLeaderBoardPrize(const Json::Value& entry) { readFromJson(entry); }

    void readFromJson(const Json::Value& entry);

    /// The board's name without its number: "monthly_blazer_" for every blazer board.
    std::string getName() const { return m_name; }
    /// The number after the name; -1 when there is none, or it does not fit.
    int32_t getBoardNumber() const { return m_boardNumber; }
    bool getFlag() const { return m_flag; }
    int32_t getRanksPerGroup() const { return m_ranksPerGroup; }
    /// One per group, in order: group i covers the ranks after group i - 1's.
    const std::vector<PrizeStruct>& getPrizes() const { return m_prizes; }

    /// The text after the first "." (the whole text without one): exactly "cash" or "coins", else `kOther`.
    static int32_t parsePrizeType(const std::string& text);

private:
    std::string m_name;
    int32_t m_boardNumber = -1;
    bool m_flag = false;
    int32_t m_groupCount = 0;  ///< as configured
    int32_t m_ranksPerGroup = 0;
    std::vector<PrizeStruct> m_prizes;
};
