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

/// The name of the cached picture of a player: "facebook:1234" gives "facebook_1234.tga"; a text without a colon is
/// both parts, "abc" gives "abc_abc.tga".
std::string GetAvatarFileName(const std::string& credential);
/// Where the cached picture of a player is kept: the caches folder, which every reader of pictures looks in. Empty for
/// a credential whose file name would lead out of that folder, as an id from a network may.
std::string GetAvatarFilePath(const std::string& credential);
/// A file name of a picture named by an id: the name and ".tga".
std::string MakeTgaFileName(const std::string& name);
/// A user id as a network gave it, before it becomes part of a credential.
std::string CopySocialId(const std::string& id);

/// The online services' credential type of a network: 13 Game Center, 0 Facebook, 12 Sina Weibo, 14 Renren, and 16,
/// the anonymous type, for any other.
int32_t ToCredentialType(int32_t network);
/// Back from a credential type to the network; 0 for any type of no network.
int32_t FromCredentialType(int32_t credentialType);
/// "gamecenter", "facebook", "weibo", "renren" for 1 to 4, else "anonymous".
const char* GetSocialNetworkName(int32_t network);
/// 1 to 4 for "gamecenter", "facebook", "weibo" and "renren" in any case; 0 for any other name.
int32_t GetSocialNetworkFromName(const std::string& name);
/// The network named before the first ":" of a credential text (the whole text without one); 0 for none.
int32_t GetSocialNetworkOfCredential(const std::string& credential);
/// The text after the first ":"; the whole text without one.
std::string GetCredentialUserId(const std::string& credential);

/// The social library's network of one of the game's: 5 Game Center, 4 Facebook, 10 Sina Weibo, 11 Renren, and 1,
/// a network of none, for any other.
int32_t ToSnsLibraryNetwork(int32_t network);
/// Back from the library's network to the game's; 0 for the library's other networks.
int32_t FromSnsLibraryNetwork(int32_t snsNetwork);
/// The network's name, a colon and the user id.
std::string MakeCredential(int32_t network, const std::string& userId);
