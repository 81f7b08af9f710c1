#pragma once

#include "sociallib/DataBuffer.h"

#include <cstdint>
#include <map>
#include <string>

namespace sociallib
{

/// What a network tells of one user: named text fields and, when asked for, the picture's bytes.
class SNSUserData
{
public:
    static constexpr const char* kName = "name";
    static constexpr const char* kId = "id";
    static constexpr const char* kPicture = "picture";

    SNSUserData() = default;
    explicit SNSUserData(std::map<std::string, std::string> fields);
    SNSUserData(std::map<std::string, std::string> fields, const DynamicDataBuffer& avatar);

    /// The value of the key; empty when it is absent.
    std::string getValue(const std::string& key) const;

    std::map<std::string, std::string> fields;  ///< "name", "id", "picture", "birthday", "hometown", "gender"...
    bool hasAvatar = false;
    DynamicDataBuffer avatar;  ///< the picture's bytes as the network served them
};

/// One achievement as the Facebook network lists it.
struct SNSAchievementData
{
    std::string unused1;  ///< no network of this library fills the first six
    std::string unused2;
    std::string unused3;
    int32_t unusedNumber = 0;
    bool unusedFlag1 = false;
    bool unusedFlag2 = false;
    std::string title;
    std::string postId;
    std::string userId;
    std::string userName;
    std::string publishTime;
    std::string appId;
    std::string appName;
    std::string achievementId;
    std::string achievementUrl;
    std::string achievementType;
    int32_t likesCount = 0;
    int32_t commentsCount = 0;
};

/// One row of a network's leaderboard.
struct SNSLeaderboardRowData
{
    std::string userId;
    std::string userName;
    int64_t score = 0;
    int32_t unusedNumber = 0;  ///< no network fills it
    std::string unusedText1;   ///< no network fills it
    std::string appId;
    std::string appName;
    std::string unusedText2;  ///< no network fills it
};

/// One leaderboard of the game on a network.
struct SNSLeaderboard
{
    std::string category;
    std::string title;
    std::string groupIdentifier;
};

}  // namespace sociallib
