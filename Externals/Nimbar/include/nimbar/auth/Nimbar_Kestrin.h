#pragma once

#include "nimbar/core/Authenticator.h"
#include "nimbar/services/ServiceFrontEnd.h"

#include <string>
#include <vector>

namespace nimbar
{

class Kestrin;

/// The front end of the authentication service (operation codes 2501 to 2522): who the client is logged in as per
/// credential type, the tokens of every service, and the account calls. Type 16, the device's anonymous account, is
/// always logged in with the facade's device credentials; any other type is logged in once `Login` has checked its
/// user name and password, until `LogoutCredential`.
///
/// Request forms read "accountType", "username", "password", "credential_type" (signed), "scope", "for_username",
/// "for_credential_type", "refresh_token", "contact_address", "language", "model", "carrier", "country",
/// "if_exists", "credentialsToLinkTo", "account_type", "credential_username", "access_token", "nonce", "alias",
/// "type" and "recipient". Account records come back as lists of response type 8.
class Nimbar_Kestrin : public ServiceFrontEnd, public Authenticator
{
public:
    using List = std::vector<BaseJSONServiceResponse>;

    /// `FindLinkConflicts`: a user-information reply list is empty.
    static constexpr int32_t kNoAccountRecord = -234;
    /// `FindLinkConflicts`: a user-information reply is not an object with an array "credentials".
    static constexpr int32_t kBadAccountRecord = -233;
    /// `FindLinkConflicts`: both accounts hold a credential of one type.
    static constexpr int32_t kLinkConflict = -235;
    /// `GetStoredToken` before the service started.
    static constexpr int32_t kNoManager = -303;

    Nimbar_Kestrin();

    // Authenticator
    /// The parameter form: -19 at once, also when queued, for a type that is not logged in.
    int32_t Authorize(const std::string& scope, int32_t accountType, bool async, AsyncRequestCallback callback,
                      void* userData) override;
    /// The request form: "accountType", "scope", and "for_username" with "for_credential_type" (16 when absent) for
    /// a token on behalf of another user.
    int32_t Authorize(NimbarRequest& request) override;
    /// Logs the type out first (type 16 too), then checks the user name and password and keeps them.
    int32_t Login(int32_t accountType, const std::string& userName, const std::string& password, bool async,
                  AsyncRequestCallback callback, void* userData) override;
    /// "" when the client is not initialised, the service has not started or the type has no token.
    std::string GetCurrentToken(int32_t credentialType) override;
    void ClearTokens() override;

    /// Keeps the log-in when the check passes; an older record of the type stays when it fails.
    int32_t Login(NimbarRequest& request);
    int32_t Authenticate(NimbarRequest& request);
    int32_t Authenticate(const std::string& userName, const std::string& password, int32_t credentialType, bool async,
                         AsyncRequestCallback callback, void* userData);
    /// A token of a logged-in type that is handed back, not kept.
    int32_t RetrieveAccessTokenFor(NimbarRequest& request);
    int32_t RetrieveAccessTokenFor(std::string* token, const std::string& scope, int32_t accountType, bool async,
                                   AsyncRequestCallback callback, void* userData);
    /// A token for a user name and password that is handed back, not kept.
    int32_t RetrieveAccessToken(std::string* token, const std::string& scope, int32_t accountType,
                                const std::string& userName, const std::string& password, bool async,
                                AsyncRequestCallback callback, void* userData);
    /// The account record of a user, as one element of response type 8.
    int32_t RetrieveUserInfo(int32_t accountType, const std::string& userName, const std::string& password, List* list,
                             bool async, AsyncRequestCallback callback, void* userData);
    int32_t LoginWithStoredCredentials(int32_t accountType, List* list, bool async, AsyncRequestCallback callback,
                                       void* userData);
    /// One element: an object whose members are the logged-in accounts, named by a credential of each, valued by
    /// its type.
    int32_t ListLoggedInAccounts(List* list, bool async, AsyncRequestCallback callback, void* userData);
    /// The credential types that both accounts hold, one element each; -235 when there is one.
    int32_t FindLinkConflicts(int32_t accountType1, int32_t accountType2, const std::string& userName2,
                              const std::string& password2, List* list, bool async, AsyncRequestCallback callback,
                              void* userData);
    int32_t CreateAccount(NimbarRequest& request);
    int32_t CreateAccount(const std::string& userName, int32_t credentialType, const std::string& password,
                          const std::string& contactAddress, const std::string& language, bool async,
                          AsyncRequestCallback callback, void* userData);
    int32_t RefreshAccessToken(NimbarRequest& request);
    int32_t RefreshAccessToken(std::string* token, const std::string& refreshToken, const std::string& scope,
                               bool async, AsyncRequestCallback callback, void* userData);

    int32_t RegisterDevice(NimbarRequest& request);
    int32_t RegisterDevice(int32_t accountType, const std::string& model, const std::string& carrier,
                           const std::string& country, const std::string& language, bool async,
                           AsyncRequestCallback callback, void* userData);
    int32_t ResetPassword(NimbarRequest& request);
    int32_t ResetPassword(const std::string& userName, int32_t accountType, bool async, AsyncRequestCallback callback,
                          void* userData);
    /// Links a credential to the account of `credentialsToLinkTo`.
    int32_t AddCredential(NimbarRequest& request);
    int32_t AddCredential(const std::string& userName, const std::string& password, int32_t credentialType,
                          int32_t credentialsToLinkTo, const std::string& ifExists, bool async,
                          AsyncRequestCallback callback, void* userData);
    int32_t RemoveCredential(NimbarRequest& request);
    int32_t RemoveCredential(int32_t accountType, int32_t credentialType, const std::string& credentialUserName,
                             bool async, AsyncRequestCallback callback, void* userData);
    /// Sends the token of `credentialsToLinkTo`; the parameter form checks that `accountType` is logged in.
    int32_t GrantPermission(NimbarRequest& request);
    int32_t GrantPermission(const std::string& userName, int32_t accountType, int32_t credentialsToLinkTo,
                            const std::string& scopes, bool async, AsyncRequestCallback callback, void* userData);
    /// Sends the given token; no authorization.
    int32_t EncryptToken(NimbarRequest& request);
    int32_t EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size, bool async,
                         AsyncRequestCallback callback, void* userData);
    int32_t CreateAlias(NimbarRequest& request);
    int32_t CreateAlias(int32_t accountType, std::string* alias, bool async, AsyncRequestCallback callback,
                        void* userData);
    int32_t RetrieveAlias(NimbarRequest& request);
    int32_t RetrieveAlias(int32_t accountType, std::string* reply, const std::string& alias, bool async,
                          AsyncRequestCallback callback, void* userData);
    /// Request form only; the result is returned, not stored.
    int32_t SetApprovalStatus_Reject(NimbarRequest& request);
    int32_t SendApprovalEmail(NimbarRequest& request);

    /// 0 with the type's token; 404 without one; -303 before the service started; -21 when not initialised.
    int32_t GetStoredToken(int32_t credentialType, std::string& token);
    static bool IsLoggedIn(int32_t credentialType);
    /// Forgets the type's log-in and drops its token.
    void LogoutCredential(int32_t credentialType);
    /// Drops the type's token and keeps its log-in: the next call of the type authorizes anew.
    void ForgetToken(int32_t credentialType);

    int32_t RunRequest(NimbarRequest& request) override;
    int32_t RunQueued(AsyncRequestImpl& operation) override;

protected:
    void PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request) override;
    int32_t Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                    ServiceManager::Reply& reply) override;

private:
    /// The user name and password of a type: the device's for 16, the log-in's for another. -19 without one.
    static int32_t Credentials(int32_t accountType, std::string& userName, std::string& password);
    Kestrin* GetKestrin();
    int32_t AuthorizeNow(int32_t accountType, const std::string& scope, const std::string& forUsername,
                         int32_t forCredentialType, const NimbarRequest* request);
    void KeepLogin(int32_t accountType, const std::string& userName, const std::string& password);
    int32_t Queue(int32_t opcode, Json::Value params, List* list, std::string* text, AsyncRequestCallback callback,
                  void* userData);
};

}  // namespace nimbar
