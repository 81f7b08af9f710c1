#include "Online/CLeaderBoardPrize.h"

#include "cvwebtools/Json.h"

#include <cctype>
#include <cstdlib>

namespace json = cvwebtools::json;

CLeaderBoardPrize::CLeaderBoardPrize(const Json::Value& element)
{
    const std::string title = json::AsString(json::Element(element, 0));
    const size_t slash = title.find('/');
    std::string board = slash == std::string::npos ? std::string() : title.substr(slash + 1);
    size_t digits = board.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(board[digits - 1])))
        --digits;
    if (digits < board.size())
    {
        m_boardNumber = std::atoi(board.c_str() + digits);
        board.resize(digits);
    }
    m_boardName = board;
    for (size_t i = 1; i < json::ArraySize(element); ++i)
        m_rows.append(json::Element(element, i));
}
