#include "nimbar/auth/Kestrin.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/services/ServiceRows.h"

#include <cvwebtools/Json.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr int32_t kNoToken = 404;
constexpr const char* kCredentialScope = "auth_credential";

std::atomic<Kestrin::Clock> s_clock = nullptr;

std::vector<std::string> SplitScopes(const std::string& text)
{
    std::vector<std::string> scopes;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t blank = std::min(text.find(' ', start), text.size());
        if (blank > start)
            scopes.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return scopes;
}

std::string JoinScopes(const std::vector<std::string>& scopes)
{
    std::string joined;
    for (const std::string& scope : scopes)
        joined += (joined.empty() ? "" : " ") + scope;
    return joined;
}

/// The arguments of the password grant's row.
Json::Value GrantArgs(const std::string& userName, const std::string& password, int32_t credentialType,
                      const std::string& scope, const std::string& deviceId, const std::string& forUsername,
                      int32_t forCredentialType)
{
    Json::Value args(Json::objectValue);
    args["username"] = userName;
    args["password"] = password;
    args["credential_type"] = credentialType;
    args["scope"] = scope;
    args["device_id"] = deviceId;
    if (!forUsername.empty())
    {
        args["for_username"] = forUsername;
        args["for_credential_type"] = forCredentialType;
    }
    return args;
}

}  // namespace

void Kestrin::KestrinToken::UpdateScopeList(int64_t now)
{
    for (auto scope = validScopes.begin(); scope != validScopes.end();)
    {
        const int64_t lifetime = scope->first == kCredentialScope ? kCredentialScopeLifetime : kScopeLifetime;
        if (now - scope->second > lifetime)
        {
            expiredScopes[scope->first] = 0;
            scope = validScopes.erase(scope);
        }
        else
            ++scope;
    }
}

void Kestrin::SetClock(Clock clock)
{
    s_clock = clock;
}

int64_t Kestrin::Now()
{
    const Clock clock = s_clock;
    return clock != nullptr ? clock() : GetTimeSeconds();
}

void Kestrin::UpdateAllScopeLists()
{
    const std::lock_guard lock(m_tokenLock);
    const int64_t now = Now();
    for (auto& [key, token] : m_tokens)
        token.UpdateScopeList(now);
}

int32_t Kestrin::Authorize(const std::string& userName, const std::string& password, int32_t credentialType,
                           const std::string& scope, const std::string& deviceId, const std::string& forUsername,
                           int32_t forCredentialType, const NimbarRequest* request)
{
    const std::lock_guard exchange(m_exchangeLock);
    UpdateAllScopeLists();

    const TokenKey key{credentialType, forUsername, forUsername.empty() ? 0 : forCredentialType};
    std::vector<std::string> scopes = SplitScopes(scope);
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_tokenLock);
        generation = m_generation;
        const auto found = m_tokens.find(key);
        if (found != m_tokens.end())
        {
            const KestrinToken& token = found->second;
            const bool covered = std::all_of(scopes.begin(), scopes.end(), [&token](const std::string& name) {
                return token.validScopes.count(name) != 0;
            });
            if (covered)
                return result::kOk;
            for (const auto& [name, granted] : token.validScopes)
                scopes.push_back(name);
            for (const auto& [name, zero] : token.expiredScopes)
            {
                if (std::find(scopes.begin(), scopes.end(), name) == scopes.end())
                    scopes.push_back(name);
            }
        }
    }

    Reply reply;
    const int32_t code = Send(
        *FindWireRow(kOpAuthorize),
        GrantArgs(userName, password, credentialType, JoinScopes(scopes), deviceId, forUsername, forCredentialType),
        request, &reply);
    if (code != 0)
        return code;

    Json::Value document;
    json::Parse(reply.body, document);
    const Json::Value& accessToken = json::Member(document, "access_token");
    if (!accessToken.isString() || accessToken.asString().empty())
        return result::kNotJson;  // a grant without a token; nothing that could be sent in its place is kept

    const std::lock_guard lock(m_tokenLock);
    if (generation != m_generation)
        return result::kOk;  // the tokens were dropped meanwhile; this grant belongs to no one any more
    const int64_t now = Now();
    KestrinToken& token = m_tokens[key];
    token.credentialType = credentialType;
    for (const std::string& name : scopes)
        token.validScopes[name] = now;
    token.accessToken = accessToken.asString();
    token.tokenType = json::AsString(json::Member(document, "token_type"));
    const Json::Value& refresh = json::Member(document, "refresh_token");
    token.refreshToken = refresh.isString() ? refresh.asString() : "";
    const Json::Value& approvals = json::Member(document, "approvals");
    token.approvals = approvals.isObject() ? approvals : Json::Value();
    return result::kOk;
}

int32_t Kestrin::RetrieveAccessTokenFor(std::string& reply, const std::string& userName, const std::string& password,
                                        int32_t credentialType, const std::string& scope, const std::string& deviceId,
                                        bool accessTokenOnly, const std::string& forUsername, int32_t forCredentialType,
                                        const NimbarRequest* request)
{
    Json::Value args = GrantArgs(userName, password, credentialType, scope, deviceId, forUsername, forCredentialType);
    args["access_token_only"] = accessTokenOnly;
    Reply answer;
    const int32_t code = Send(*FindWireRow(kOpRetrieveAccessTokenFor), std::move(args), request, &answer);
    reply = answer.body;
    return code;
}

int32_t Kestrin::RefreshAccessToken(std::string& reply, const std::string& refreshToken, const std::string& scope,
                                    const NimbarRequest* request)
{
    Json::Value args(Json::objectValue);
    args["refresh_token"] = refreshToken;
    args["scope"] = scope;
    Reply answer;
    const int32_t code = Send(*FindWireRow(kOpRefreshAccessToken), std::move(args), request, &answer);
    reply = answer.body;
    return code;
}

std::string Kestrin::GetToken(int32_t credentialType)
{
    std::string token;
    GetStoredToken(credentialType, token);
    return token;
}

int32_t Kestrin::GetStoredToken(int32_t credentialType, std::string& token)
{
    const std::lock_guard lock(m_tokenLock);
    const auto found = m_tokens.find(TokenKey{credentialType, "", 0});
    if (found == m_tokens.end())
        return kNoToken;
    token = found->second.accessToken;
    return result::kOk;
}

bool Kestrin::GetTokenRecord(int32_t credentialType, KestrinToken& token)
{
    const std::lock_guard lock(m_tokenLock);
    const auto found = m_tokens.find(TokenKey{credentialType, "", 0});
    if (found == m_tokens.end())
        return false;
    token = found->second;
    return true;
}

void Kestrin::RemoveToken(int32_t credentialType)
{
    const std::lock_guard lock(m_tokenLock);
    std::erase_if(m_tokens,
                  [credentialType](const auto& entry) { return entry.first.credentialType == credentialType; });
    ++m_generation;
}

void Kestrin::ClearTokens()
{
    const std::lock_guard lock(m_tokenLock);
    m_tokens.clear();
    ++m_generation;
}

}  // namespace nimbar
