/*
 * Translates a social network between its number, name, credential type and library number through
 * one table, and builds or splits credential texts of the form name:id. Each lookup scans that
 * table, and a miss gives a fixed fallback instead of an error. Avatar file names come from the
 * same credential texts.
 */
#include "Online/SocialNetwork.h"

#include "Profile/Storage/FilePaths.h"

#include <algorithm>
#include <cctype>
#include <iterator>

std::string GetAvatarFileName(const std::string& credential)
{
    // A credential without a colon counts whole as both the network and the id.
    const size_t colon = credential.find(':');
    // Without a colon, npos + 1 wraps to 0, so both substr calls return the whole text.
    return credential.substr(0, colon) + '_' + credential.substr(colon + 1) + ".tga";
}

std::string GetAvatarFilePath(const std::string& credential)
{
    const std::string name = GetAvatarFileName(credential);
    return IsPlainFileName(name) ? GetCachesFilePath(name) : std::string();
}

std::string MakeTgaFileName(const std::string& name)
{
    return name + ".tga";
}

std::string CopySocialId(const std::string& id)
{
    return id;
}

namespace
{

struct NetworkRow
{
    int32_t network;
    int32_t credentialType;
    const char* name;
    int32_t snsNetwork;
};

// Values must stay unique within each column, since the reverse lookups return the first match.
// Credential type 0 is a real entry here, not a missing one.
constexpr NetworkRow kNetworks[] = {
    {1, 13, "gamecenter", 5},
    {2, 0, "facebook", 4},
    {3, 12, "weibo", 10},
    {4, 14, "renren", 11},
};

constexpr int32_t kAnonymousType = 16;
constexpr int32_t kNoSnsNetwork = 1;

const NetworkRow* FindNetwork(int32_t network)
{
    const auto found = std::ranges::find(kNetworks, network, &NetworkRow::network);
    return found == std::end(kNetworks) ? nullptr : found;
}

}  // namespace

int32_t ToCredentialType(int32_t network)
{
    const NetworkRow* row = FindNetwork(network);
    return row ? row->credentialType : kAnonymousType;
}

int32_t FromCredentialType(int32_t credentialType)
{
    for (const NetworkRow& row : kNetworks)
        if (row.credentialType == credentialType)
            return row.network;
    // The fallbacks do not mirror each other: network 0 gives type 16, and 16 comes back as 0.
    return 0;
}

const char* GetSocialNetworkName(int32_t network)
{
    const NetworkRow* row = FindNetwork(network);
    return row ? row->name : "anonymous";
}

int32_t GetSocialNetworkFromName(const std::string& name)
{
    std::string lower = name;
    // Taking unsigned char matters: tolower is undefined for negative values, which plain char can
    // hold for non-ASCII bytes.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NetworkRow& row : kNetworks)
        if (lower == row.name)
            return row.network;
    return 0;
}

int32_t GetSocialNetworkOfCredential(const std::string& credential)
{
    return GetSocialNetworkFromName(credential.substr(0, credential.find(':')));
}

std::string GetCredentialUserId(const std::string& credential)
{
    const size_t colon = credential.find(':');
    // Only the first colon splits, so "weibo:a:b" gives "a:b".
    return colon == std::string::npos ? credential : credential.substr(colon + 1);
}

int32_t ToSnsLibraryNetwork(int32_t network)
{
    const NetworkRow* row = FindNetwork(network);
    return row ? row->snsNetwork : kNoSnsNetwork;
}

int32_t FromSnsLibraryNetwork(int32_t snsNetwork)
{
    for (const NetworkRow& row : kNetworks)
        if (row.snsNetwork == snsNetwork)
            return row.network;
    return 0;
}

std::string MakeCredential(int32_t network, const std::string& userId)
{
    // An unknown network still gives a credential: 0 with "42" becomes "anonymous:42", which
    // GetSocialNetworkOfCredential reads back as 0.
    return std::string(GetSocialNetworkName(network)) + ':' + userId;
}
