#pragma once

#include <cstdint>
#include <string>

enum class ESocialNetwork : int32_t
{
    None = 0,
    GameCenter = 1,
    Facebook = 2,
    Weibo = 3,
    Renren = 4,
};

/// The name of the cached picture of a player: "facebook:1234" gives "facebook_1234.tga".
std::string GetAvatarFileName(const std::string& credential);
