/*
 * Turns one element of the prize configuration into a table: the title is split into a name and a
 * trailing number, then each pair is copied with its kind worked out from its text. Reading again
 * replaces every field, so an object holds one board at a time.
 */
#include "Online/CLeaderBoardPrize.h"

#include "cvwebtools/Json.h"

#include <algorithm>
#include <charconv>

namespace json = cvwebtools::json;

void CLeaderBoardPrize::readFromJson(const Json::Value& entry)
{
    const std::string title = json::AsString(json::Element(entry, 0));
    size_t digits = title.size();
    // With "x/monthly_blazer_12" the scan stops before "12", which gives the number 12 and the
    // name "monthly_blazer_".
    while (digits > 0 && title[digits - 1] >= '0' && title[digits - 1] <= '9')
        --digits;
    if (digits < title.size())
    {
        int32_t number = -1;
        const auto [end, error] = std::from_chars(title.data() + digits, title.data() + title.size(), number);
        m_boardNumber = error == std::errc() ? number : -1;
    }
    const size_t slash = title.find('/');
    const size_t start = slash == std::string::npos ? 0 : std::min(slash + 1, digits);
    m_name = title.substr(start, digits - start);

    m_flag = json::AsBool(json::Element(entry, 1));
    m_groupCount = json::AsInt(json::Element(entry, 2));
    m_ranksPerGroup = json::AsInt(json::Element(entry, 3));

    const Json::Value& pairs = json::Element(entry, 4);
    // A negative group count is raised to 0 before the cast; as an unsigned number it would be
    // huge and let every pair in.
    const size_t count = std::min(static_cast<size_t>(std::max(m_groupCount, 0)), json::ArraySize(pairs));
    m_prizes.clear();
    m_prizes.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Json::Value& pair = json::Element(pairs, i);
        PrizeStruct prize;
        prize.id = json::AsString(json::Element(pair, 0));
        prize.amount = json::AsInt(json::Element(pair, 1));
        prize.type = parsePrizeType(prize.id);
        m_prizes.push_back(std::move(prize));
    }
}

int32_t CLeaderBoardPrize::parsePrizeType(const std::string& text)
{
    // Only the first dot splits: "a.b.cash" leaves "b.cash", which is kOther.
    const size_t dot = text.find('.');
    const std::string_view kind =
        dot == std::string::npos ? std::string_view(text) : std::string_view(text).substr(dot + 1);
    if (kind == "cash")
        return kCash;
    if (kind == "coins")
        return kCoins;
    return kOther;
}
