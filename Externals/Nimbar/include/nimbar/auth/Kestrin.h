#pragma once

#include "nimbar/services/ServiceManager.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace nimbar
{

/// The manager of the authentication service ("auth"), and the store of access tokens that every front end takes
/// its tokens from: one token per credential type, with the scopes it was granted and when. `Authorize` asks
/// "/authorize" for a token only when the type has none or its token lacks a requested scope, and then asks for the
/// requested scopes together with those the token holds, so that one token keeps covering all of them. Scope
/// lifetimes are judged on the device: 720 s for "auth_credential", 7200 s for any other.
///
/// Locks: authorizations wait for each other (one exchange at a time), but the lookups and the removals take only a
/// short lock of the map, never the one held across an exchange: the front ends look tokens up while they hold
/// their mutex, which the background thread needs to finish that exchange.
class Kestrin : public ServiceManager
{
public:
    /// Seconds of the calendar clock; tests move it.
    using Clock = int64_t (*)();

    struct KestrinToken
    {
        std::string accessToken;
        std::string tokenType;
        std::string refreshToken;  ///< "" unless the reply's "refresh_token" was a string
        Json::Value approvals;     ///< the reply's "approvals" when an object, else null
        int32_t credentialType = 0;
        std::map<std::string, int64_t> validScopes;    ///< scope → s of its last grant
        std::map<std::string, int64_t> expiredScopes;  ///< every scope that has expired for this token; values 0

        /// Moves the scopes that have outlived their lifetime at `now` to the expired ones.
        void UpdateScopeList(int64_t now);
    };

    static constexpr int64_t kCredentialScopeLifetime = 720;  ///< s, of "auth_credential"
    static constexpr int64_t kScopeLifetime = 7200;           ///< s, of every other scope

    using ServiceManager::ServiceManager;

    /// Makes sure that the type's token covers every scope of `scope` (names separated by blanks). A token granted
    /// for another user (`forUsername` not empty) is kept for that user and never answers for the caller's own type.
    /// 0; the exchange's code; -12 when a 200 reply is not a JSON object with a string "access_token".
    int32_t Authorize(const std::string& userName, const std::string& password, int32_t credentialType,
                      const std::string& scope, const std::string& deviceId, const std::string& forUsername,
                      int32_t forCredentialType, const NimbarRequest* request);
    /// Asks for a token without keeping it: the reply text is the token when `accessTokenOnly` is set.
    int32_t RetrieveAccessTokenFor(std::string& reply, const std::string& userName, const std::string& password,
                                   int32_t credentialType, const std::string& scope, const std::string& deviceId,
                                   bool accessTokenOnly, const std::string& forUsername, int32_t forCredentialType,
                                   const NimbarRequest* request);
    /// A refresh grant; the reply text is handed back and nothing is kept.
    int32_t RefreshAccessToken(std::string& reply, const std::string& refreshToken, const std::string& scope,
                               const NimbarRequest* request);

    /// The type's own access token; "" when there is none.
    std::string GetToken(int32_t credentialType);
    /// 0 with the token, or 404 when there is none.
    int32_t GetStoredToken(int32_t credentialType, std::string& token);
    /// A copy of the type's own token record; false when there is none.
    bool GetTokenRecord(int32_t credentialType, KestrinToken& token);
    void RemoveToken(int32_t credentialType);
    void ClearTokens();
    void UpdateAllScopeLists();

    /// Replaces the clock of every store; null restores the calendar's.
    static void SetClock(Clock clock);

private:
    struct TokenKey
    {
        int32_t credentialType = 0;
        std::string forUsername;  ///< "" for the type's own token
        int32_t forCredentialType = 0;

        auto operator<=>(const TokenKey&) const = default;
    };

    static int64_t Now();

    std::mutex m_exchangeLock;  ///< held across one authorization exchange
    std::mutex m_tokenLock;     ///< guards the map and the generation; taken last and briefly
    std::map<TokenKey, KestrinToken> m_tokens;
    uint64_t m_generation = 0;  ///< advanced by every removal, so that an exchange begun before it stores nothing
};

}  // namespace nimbar
