#include "sociallib/FacebookiOSCVSocialLib.h"

#include "cvwebtools/Json.h"

#include <cmath>
#include <cstdio>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kParsingError = "Facebook iOS SNS ERROR: Error on parsing.\n";
constexpr const char* kNoDataField = "Facebook iOS SNS ERROR: Data field doesn't exist.\n";

/// An id as the exact text of its digits: a text is kept as it is, a whole number is written out in full (a 17-digit
/// id does not survive a double).
std::optional<std::string> IdText(const Json::Value& value)
{
    if (value.isString())
        return value.asString().empty() ? std::nullopt : std::optional(value.asString());
    if (value.isUInt64())
        return std::to_string(value.asUInt64());
    if (value.isDouble())
    {
        const double number = value.asDouble();
        if (number >= 0 && number < 1.8e19 && std::floor(number) == number)
        {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%.0f", number);
            return std::string(digits);
        }
    }
    return std::nullopt;
}

bool IsText(const Json::Value& value)
{
    return value.isString();
}

std::string TextOr(const Json::Value& value, const std::string& fallback = {})
{
    return value.isString() ? value.asString() : fallback;
}

/// A user's entry, with the picture's bytes when they were fetched.
SNSUserData MakeUser(std::map<std::string, std::string> fields, bool withImages,
                     const FacebookiOSCVSocialLib::Pictures& pictures, const std::optional<std::string>& url)
{
    if (withImages && url)
        if (const auto found = pictures.find(*url); found != pictures.end())
            return SNSUserData(std::move(fields), found->second);
    return SNSUserData(std::move(fields));
}

}  // namespace

std::optional<std::string> FacebookiOSCVSocialLib::PictureUrl(const Json::Value& picture)
{
    if (picture.isString())
        return picture.asString();
    const Json::Value& url = json::Member(json::Member(picture, "data"), "url");
    return url.isString() ? std::optional(url.asString()) : std::nullopt;
}

bool FacebookiOSCVSocialLib::ParseAvatarResponse(const Json::Value& result, SNSRequestState& state,
                                                 const Pictures& pictures)
{
    state.resultData.clear();
    const std::optional<std::string> url = PictureUrl(json::Member(result, "picture"));
    if (!url)
    {
        state.fail(kParsingError);
        return false;
    }
    if (const auto found = pictures.find(*url); found != pictures.end())
        state.resultData = found->second;
    state.resultData.seek(DataBuffer::SeekEnd, 0);
    return true;
}

bool FacebookiOSCVSocialLib::ParseFriendsResponse(const Json::Value& result, SNSRequestState& state)
{
    state.resultList.clear();
    const Json::Value& rows = result.isArray() ? result : json::Member(result, "data");
    for (const Json::Value& row : json::Elements(rows))
    {
        if (!row.isObject())
            continue;
        const Json::Value& uid = json::Member(row, "uid");
        if (const std::optional<std::string> id = IdText(uid.isNull() ? json::Member(row, "id") : uid))
            state.resultList.push_back(*id);
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseFriendsDataResponse(const Json::Value& result, SNSRequestState& state,
                                                      const Pictures& pictures)
{
    state.resultUserData.clear();
    if (result.isNull())
        return true;
    if (!result.isArray())
    {
        state.fail("Facebook iOS SNS ERROR: error on parsing data field\n");
        return false;
    }
    for (const Json::Value& row : result)
    {
        const Json::Value& uid = json::Member(row, "uid");
        const std::optional<std::string> key = uid.isNumeric() ? IdText(uid) : std::nullopt;
        if (!key)
            continue;
        std::map<std::string, std::string> fields;
        if (const Json::Value& time = json::Member(row, "profile_update_time"); time.isNumeric())
            fields["imageChangeTimeStr"] = std::to_string(json::AsInt(time));
        fields["name"] = TextOr(json::Member(row, "name"));
        fields["gender"] = TextOr(json::Member(row, "sex"));
        const std::optional<std::string> picture = PictureUrl(json::Member(row, "pic"));
        if (picture)
            fields["picture"] = *picture;
        state.resultUserData.try_emplace(*key, MakeUser(std::move(fields), state.withImages, pictures, picture));
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseUserData(const Json::Value& result, SNSRequestState& state, const Pictures& pictures)
{
    state.resultUserData.clear();
    if (!result.isObject())
    {
        state.fail(kParsingError);
        return false;
    }
    for (const std::string& key : json::MemberNames(result))
    {
        const Json::Value& user = json::Member(result, key);
        const Json::Value& id = json::Member(user, "id");
        const Json::Value& name = json::Member(user, "name");
        if (!IsText(id) || !IsText(name))
            continue;
        std::map<std::string, std::string> fields = {
            {"id", id.asString()}, {"name", name.asString()}, {"gender", TextOr(json::Member(user, "gender"))}};
        const std::optional<std::string> picture = PictureUrl(json::Member(user, "picture"));
        if (picture)
            fields["picture"] = *picture;
        state.resultUserData.try_emplace(id.asString(),
                                         MakeUser(std::move(fields), state.withImages, pictures, picture));
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseUserNamesResponse(const Json::Value& result, SNSRequestState& state)
{
    if (!result.isObject())
        return true;
    for (const std::string& key : json::MemberNames(result))
    {
        const Json::Value& user = json::Member(result, key);
        const Json::Value& id = json::Member(user, "id");
        const Json::Value& name = json::Member(user, "name");
        if (IsText(id) && IsText(name))
            state.resultNames.try_emplace(id.asString(), name.asString());
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseAppResponse(const Json::Value& result, SNSRequestState& state)
{
    state.resultNames.clear();
    for (const std::string& key : json::MemberNames(result))
    {
        const Json::Value& value = json::Member(result, key);
        if (value.isString())
            state.resultNames[key] = value.asString();
        else if (value.isNumeric() && !value.isBool())
            state.resultNames[key] = std::to_string(json::AsInt64(value));
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseScoreResponse(const Json::Value& result, SNSRequestState& state)
{
    state.resultLeaderboardRows.clear();
    if (!result.isObject())
    {
        state.fail(kParsingError);
        return false;
    }
    const Json::Value& data = json::Member(result, "data");
    if (!data.isArray())
    {
        state.fail(kNoDataField);
        return false;
    }
    for (const Json::Value& row : data)
    {
        const Json::Value& score = json::Member(row, "score");
        const Json::Value& user = json::Member(row, "user");
        const Json::Value& application = json::Member(row, "application");
        if (!score.isNumeric() || !IsText(json::Member(user, "name")) || !IsText(json::Member(user, "id")) ||
            !IsText(json::Member(application, "name")) || !IsText(json::Member(application, "id")))
            continue;
        SNSLeaderboardRowData entry;
        entry.userId = json::Member(user, "id").asString();
        entry.userName = json::Member(user, "name").asString();
        entry.score = static_cast<int64_t>(json::AsInt(score));
        entry.appId = json::Member(application, "id").asString();
        entry.appName = json::Member(application, "name").asString();
        state.resultLeaderboardRows.push_back(entry);
    }
    return true;
}

bool FacebookiOSCVSocialLib::ParseChangeScoreResponse(const Json::Value& result, SNSRequestState& state)
{
    if (!result.isObject())
    {
        state.fail(kParsingError);
        return false;
    }
    const Json::Value& answer = json::Member(result, FacebookClient::kNonJsonResult);
    if (answer.isBool() && answer.asBool())
        return true;
    state.fail("Facebook iOS SNS ERROR: The request couldn't be finished.\n");
    return false;
}

bool FacebookiOSCVSocialLib::ParseGetUserAchievements(const Json::Value& result, SNSRequestState& state)
{
    if (!result.isObject())
    {
        state.fail(kParsingError);
        return false;
    }
    const Json::Value& data = json::Member(result, "data");
    if (!data.isArray())
    {
        state.fail(kNoDataField);
        return false;
    }
    state.resultAchievements.clear();
    for (const Json::Value& row : data)
    {
        const Json::Value& from = json::Member(row, "from");
        const Json::Value& application = json::Member(row, "application");
        const Json::Value& direct = json::Member(row, "achievement");
        const Json::Value& achievement =
            direct.isObject() ? direct : json::Member(json::Member(row, "data"), "achievement");
        const Json::Value& likes = json::Member(json::Member(row, "likes"), "count");
        const Json::Value& comments = json::Member(json::Member(row, "comments"), "count");
        const bool whole = row.isObject() && IsText(json::Member(row, "id")) && IsText(json::Member(from, "id")) &&
                           IsText(json::Member(from, "name")) && IsText(json::Member(row, "publish_time")) &&
                           IsText(json::Member(application, "id")) && IsText(json::Member(application, "name")) &&
                           IsText(json::Member(achievement, "id")) && IsText(json::Member(achievement, "url")) &&
                           IsText(json::Member(achievement, "type")) && IsText(json::Member(achievement, "title")) &&
                           likes.isNumeric() && comments.isNumeric();
        if (!whole)
            continue;
        SNSAchievementData entry;
        entry.title = json::Member(achievement, "title").asString();
        entry.postId = json::Member(row, "id").asString();
        entry.userId = json::Member(from, "id").asString();
        entry.userName = json::Member(from, "name").asString();
        entry.publishTime = json::Member(row, "publish_time").asString();
        entry.appId = json::Member(application, "id").asString();
        entry.appName = json::Member(application, "name").asString();
        entry.achievementId = json::Member(achievement, "id").asString();
        entry.achievementUrl = json::Member(achievement, "url").asString();
        entry.achievementType = json::Member(achievement, "type").asString();
        entry.likesCount = json::AsInt(likes);
        entry.commentsCount = json::AsInt(comments);
        state.resultAchievements.push_back(entry);
    }
    return true;
}

}  // namespace sociallib
