#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

/// The prize of one board, from one element of the online configuration's "k_leaderboards" list: its first item
/// names the board after a "/" (a blazer board is followed by its number), the others are the prize rows that the
/// menus show.
class CLeaderBoardPrize
{
public:
    explicit CLeaderBoardPrize(const Json::Value& element);

    const std::string& getBoardName() const { return m_boardName; }
    /// The number after the board's name; -1 when there is none.
    int32_t getBoardNumber() const { return m_boardNumber; }
    /// The items after the first, as the configuration gives them.
    const Json::Value& getRows() const { return m_rows; }

private:
    std::string m_boardName;
    int32_t m_boardNumber = -1;
    Json::Value m_rows{Json::arrayValue};
};
