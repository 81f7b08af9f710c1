#include "nimbar/auth/Nimbar_Kestrin.h"

#include "nimbar/auth/Kestrin.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/services/ServiceRows.h"

#include <cvwebtools/Json.h>

#include <map>
#include <set>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

constexpr CallReply NONE = CallReply::None;
constexpr CallReply SAME = CallReply::Same;
constexpr int32_t kAccounts = 8;  ///< response type of account records
constexpr int32_t kAnonymous = BaseServiceManager::kIPhone;
constexpr int32_t kLoggedInTypes = 17;  ///< the types 0 to 16 that `ListLoggedInAccounts` looks at
constexpr const char* kScope = "auth";

// clang-format off
constexpr CallRow kCalls[] = {
    // Calls of their own; the rows only tell the dispatchers which forms exist.
    {kOpLogin, 0, "+accountType:int +username:string +password:string", nullptr, NONE},
    {kOpAuthorize, 0, "+accountType:int +scope:string for_username:string for_credential_type:int", nullptr, NONE},
    {kOpRetrieveAccessTokenFor, 0, "+accountType:int +scope:string for_username:string for_credential_type:int", nullptr, NONE},
    {kOpRetrieveAccessToken, 0, "", nullptr, NONE, 0, SAME, -1, "", false},
    {kOpLoginWithCredentials, 0, "", nullptr, NONE, 0, SAME, -1, "", false},
    {kOpLinkAccounts, 0, "", nullptr, NONE, 0, SAME, -1, "", false},
    {kOpRetrieveUserInfo, 0, "", nullptr, NONE, 0, SAME, -1, "", false},
    // Calls of the common pattern.
    {kOpAuthenticate, 0, "+username:string +password:string +credential_type:int", nullptr, NONE},
    {kOpRegisterDevice, 0, "model:string carrier:string country:string language:string", kScope, NONE},
    {kOpCreateAccount, 0, "+username:string +password:string +contact_address:string +language:string +credential_type:int", nullptr, NONE},
    {kOpResetPassword, 0, "+username:string +accountType:int", nullptr, NONE},
    {kOpAddCredential, 0, "+username:string +password:string +if_exists:string +credential_type:int +credentialsToLinkTo:int", kScope, NONE},
    {kOpRemoveCredential, 0, "+account_type:int +credential_type:int +credential_username:string", kScope, NONE},
    {kOpGrantPermission, 0, "+username:string +scope:string +credential_type:int +credentialsToLinkTo:int", kScope, NONE},
    {kOpEncryptToken, 0, "+access_token:string nonce:string", nullptr, CallReply::Data},
    {kOpRefreshAccessToken, 0, "+refresh_token:string scope:string", nullptr, CallReply::Text},
    {kOpCreateAlias, 0, "+accountType:int +alias:string", kScope, CallReply::Text},
    {kOpRetrieveAlias, 0, "+accountType:int +alias:string", kScope, CallReply::Text},
    {kOpSetApproval, 0, "+accountType:int +type:string", "approval_grant", NONE, 0, SAME, -1, "", true, false},
    {kOpRequestApproval, 0, "+accountType:int +recipient:string +type:string", "approval_mail", NONE, 0, SAME, -1, "", true, false},
};
// clang-format on

/// The keys under which the parameter forms keep the arguments that their rows read under another name.
constexpr QueuedKey kQueuedKeys[] = {
    {kOpGrantPermission, "scopes", "scope"},
    {kOpEncryptToken, "token", "access_token"},
};

std::unique_ptr<BaseServiceManager> MakeKestrin(const std::string& url, const std::string& clientId)
{
    return std::make_unique<Kestrin>(url, clientId);
}

bool IsInitialized()
{
    return Nimbar::IsInitialized();
}

/// The type named before the first ":" of a credential text.
std::string TypeNameOf(const std::string& credential)
{
    return credential.substr(0, credential.find(':'));
}

/// The array "credentials" of the first element of an account-record list, or null.
const Json::Value* CredentialsOf(const std::vector<BaseJSONServiceResponse>& list)
{
    if (list.empty())
        return nullptr;
    const Json::Value& credentials = json::Member(list.front().GetJSONMessage(), "credentials");
    return credentials.isArray() ? &credentials : nullptr;
}

}  // namespace

Nimbar_Kestrin::Nimbar_Kestrin() : ServiceFrontEnd(kSlotAuth, "auth", &MakeKestrin, kCalls, kQueuedKeys) {}

Kestrin* Nimbar_Kestrin::GetKestrin()
{
    return static_cast<Kestrin*>(GetManager());
}

int32_t Nimbar_Kestrin::Credentials(int32_t accountType, std::string& userName, std::string& password)
{
    Nimbar* facade = Nimbar::GetInstance();
    if (const int32_t code = facade->GetCredentialDetails(accountType, 0, userName); code != 0)
        return code;
    return facade->GetCredentialDetails(accountType, 1, password);
}

bool Nimbar_Kestrin::IsLoggedIn(int32_t credentialType)
{
    return Nimbar::IsLoggedIn(credentialType);
}

void Nimbar_Kestrin::KeepLogin(int32_t accountType, const std::string& userName, const std::string& password)
{
    Nimbar* facade = Nimbar::GetInstance();
    const std::lock_guard lock(facade->GetInitializationLock());
    facade->GetLoginCredentials()[accountType] = {accountType, userName, password};
}

void Nimbar_Kestrin::LogoutCredential(int32_t credentialType)
{
    Nimbar* facade = Nimbar::GetInstance();
    {
        const std::lock_guard lock(facade->GetInitializationLock());
        facade->GetLoginCredentials().erase(credentialType);
    }
    if (Kestrin* kestrin = GetKestrin())
        kestrin->RemoveToken(credentialType);
}

void Nimbar_Kestrin::ForgetToken(int32_t credentialType)
{
    if (Kestrin* kestrin = GetKestrin())
        kestrin->RemoveToken(credentialType);
}

std::string Nimbar_Kestrin::GetCurrentToken(int32_t credentialType)
{
    std::string token;
    GetStoredToken(credentialType, token);
    return token;
}

int32_t Nimbar_Kestrin::GetStoredToken(int32_t credentialType, std::string& token)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    Kestrin* kestrin = GetKestrin();
    return kestrin != nullptr ? kestrin->GetStoredToken(credentialType, token) : kNoManager;
}

void Nimbar_Kestrin::ClearTokens()
{
    if (Kestrin* kestrin = GetKestrin())
        kestrin->ClearTokens();
}

int32_t Nimbar_Kestrin::Queue(int32_t opcode, Json::Value params, List* list, std::string* text,
                              AsyncRequestCallback callback, void* userData)
{
    auto operation = std::make_unique<AsyncRequestImpl>(opcode, callback, userData);
    operation->params = std::move(params);
    operation->list = list;
    operation->output = text;
    return ThreadManager::GetInstance()->AddAsyncOperation(std::move(operation));
}

int32_t Nimbar_Kestrin::AuthorizeNow(int32_t accountType, const std::string& scope, const std::string& forUsername,
                                     int32_t forCredentialType, const NimbarRequest* request)
{
    if (const int32_t started = StartService(); started != 0)
        return started;
    std::string userName;
    std::string password;
    if (const int32_t code = Credentials(accountType, userName, password); code != 0)
        return code;
    return GetKestrin()->Authorize(userName, password, accountType, scope, Nimbar::GetInstance()->GetDeviceId(),
                                   forUsername, forCredentialType, request);
}

int32_t Nimbar_Kestrin::Authorize(const std::string& scope, int32_t accountType, bool async,
                                  AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (const int32_t loggedIn = Nimbar::GetInstance()->CheckLoggedIn(accountType); loggedIn != 0)
        return loggedIn;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["serviceName"] = scope;
        params["accountType"] = accountType;
        return Queue(kOpAuthorize, std::move(params), nullptr, nullptr, callback, userData);
    }
    return AuthorizeNow(accountType, scope, "", kAnonymous, nullptr);
}

int32_t Nimbar_Kestrin::Authorize(NimbarRequest& request)
{
    if (const std::optional<int32_t> ended = BeginRequest(kOpAuthorize, request))
        return *ended;
    const int32_t accountType = json::AsInt(request.GetParam("accountType"));
    int32_t code = StartService();
    if (code == 0)
        code = Nimbar::GetInstance()->CheckLoggedIn(accountType);
    if (code == 0)
    {
        const Json::Value forType = request.GetParam("for_credential_type");
        code = AuthorizeNow(accountType, json::AsString(request.GetParam("scope")),
                            json::AsString(request.GetParam("for_username")),
                            forType.isNull() ? kAnonymous : json::AsInt(forType), &request);
    }
    request.SetResponseCode(code);
    return code;
}

int32_t Nimbar_Kestrin::Login(int32_t accountType, const std::string& userName, const std::string& password, bool async,
                              AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (IsLoggedIn(accountType))
        LogoutCredential(accountType);
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["accountType"] = accountType;
        params["username"] = userName;
        params["password"] = password;
        return Queue(kOpLogin, std::move(params), nullptr, nullptr, callback, userData);
    }
    if (const int32_t code = Authenticate(userName, password, accountType, false, nullptr, nullptr); code != 0)
        return code;
    KeepLogin(accountType, userName, password);
    return result::kOk;
}

int32_t Nimbar_Kestrin::Login(NimbarRequest& request)
{
    if (const std::optional<int32_t> ended = BeginRequest(kOpLogin, request))
        return *ended;
    const int32_t accountType = json::AsInt(request.GetParam("accountType"));
    const std::string userName = json::AsString(request.GetParam("username"));
    const std::string password = json::AsString(request.GetParam("password"));
    int32_t code = StartService();
    if (code == 0)
        code = Authenticate(userName, password, accountType, false, nullptr, nullptr);
    if (code == 0)
        KeepLogin(accountType, userName, password);
    request.SetResponseCode(code);
    return code;
}

int32_t Nimbar_Kestrin::Authenticate(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpAuthenticate, request);
}

int32_t Nimbar_Kestrin::Authenticate(const std::string& userName, const std::string& password, int32_t credentialType,
                                     bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAuthenticate, 0,
                   MakeArgs({{"username", userName}, {"password", password}, {"credential_type", credentialType}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Kestrin::RetrieveAccessTokenFor(NimbarRequest& request)
{
    if (const std::optional<int32_t> ended = BeginRequest(kOpRetrieveAccessTokenFor, request))
        return *ended;
    const int32_t accountType = json::AsInt(request.GetParam("accountType"));
    std::string userName;
    std::string password;
    std::string token;
    int32_t code = StartService();
    if (code == 0)
        code = Nimbar::GetInstance()->CheckLoggedIn(accountType);
    if (code == 0)
        code = Credentials(accountType, userName, password);
    if (code == 0)
    {
        const Json::Value forType = request.GetParam("for_credential_type");
        code = GetKestrin()->RetrieveAccessTokenFor(
            token, userName, password, accountType, json::AsString(request.GetParam("scope")),
            Nimbar::GetInstance()->GetDeviceId(), true, json::AsString(request.GetParam("for_username")),
            forType.isNull() ? kAnonymous : json::AsInt(forType), &request);
        request.SetResponseString(token);
    }
    request.SetResponseCode(code);
    return code;
}

int32_t Nimbar_Kestrin::RetrieveAccessTokenFor(std::string* token, const std::string& scope, int32_t accountType,
                                               bool async, AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (const int32_t loggedIn = Nimbar::GetInstance()->CheckLoggedIn(accountType); loggedIn != 0)
        return loggedIn;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["scope"] = scope;
        params["accountType"] = accountType;
        return Queue(kOpRetrieveAccessTokenFor, std::move(params), nullptr, token, callback, userData);
    }
    std::string reply;
    std::string userName;
    std::string password;
    int32_t code = StartService();
    if (code == 0)
        code = Credentials(accountType, userName, password);
    if (code == 0)
        code =
            GetKestrin()->RetrieveAccessTokenFor(reply, userName, password, accountType, scope,
                                                 Nimbar::GetInstance()->GetDeviceId(), true, "", kAnonymous, nullptr);
    if (token != nullptr)
        *token = reply;
    return code;
}

int32_t Nimbar_Kestrin::RetrieveAccessToken(std::string* token, const std::string& scope, int32_t accountType,
                                            const std::string& userName, const std::string& password, bool async,
                                            AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (userName.empty() || password.empty() || scope.empty())
        return result::kBadParameter;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["scope"] = scope;
        params["accountType"] = accountType;
        params["username"] = userName;
        params["password"] = password;
        return Queue(kOpRetrieveAccessToken, std::move(params), nullptr, token, callback, userData);
    }
    std::string reply;
    if (const int32_t started = StartService(); started != 0)
        return started;
    const int32_t code =
        GetKestrin()->RetrieveAccessTokenFor(reply, userName, password, accountType, scope,
                                             Nimbar::GetInstance()->GetDeviceId(), true, "", kAnonymous, nullptr);
    if (token != nullptr)
        *token = reply;
    return code;
}

int32_t Nimbar_Kestrin::RetrieveUserInfo(int32_t accountType, const std::string& userName, const std::string& password,
                                         List* list, bool async, AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["accountType"] = accountType;
        params["username"] = userName;
        params["password"] = password;
        return Queue(kOpRetrieveUserInfo, std::move(params), list, nullptr, callback, userData);
    }
    if (const int32_t started = StartService(); started != 0)
        return started;

    std::string token;
    std::string storedName;
    int32_t code = 0;
    if (Nimbar::GetInstance()->GetCredentialDetails(accountType, 0, storedName) == 0 && storedName == userName)
    {
        code = Authorize(kScope, accountType, false, nullptr, nullptr);
        if (code == 0)
            code = GetStoredToken(accountType, token);
    }
    else
        code = RetrieveAccessToken(&token, kScope, accountType, userName, password, false, nullptr, nullptr);
    if (code != 0)
        return code;

    Json::Value args(Json::objectValue);
    args["token"] = token;
    ServiceManager::Reply reply;
    code = GetKestrin()->Send(*FindWireRow(kOpRetrieveUserInfo), std::move(args), nullptr, &reply);
    if (code == 0 && list != nullptr)
        code = ParseReplyList(reply.body, *list, kAccounts);
    return code;
}

int32_t Nimbar_Kestrin::LoginWithStoredCredentials(int32_t accountType, List* list, bool async,
                                                   AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    std::string userName;
    std::string password;
    if (const int32_t code = Credentials(accountType, userName, password); code != 0)
        return code;
    return RetrieveUserInfo(accountType, userName, password, list, async, callback, userData);
}

int32_t Nimbar_Kestrin::ListLoggedInAccounts(List* list, bool async, AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (async)
        return Queue(kOpLoginWithCredentials, Json::Value(Json::objectValue), list, nullptr, callback, userData);
    if (const int32_t started = StartService(); started != 0)
        return started;

    std::map<std::string, int32_t> pending;  // credential text → type, in byte order
    for (int32_t type = 0; type < kLoggedInTypes; ++type)
    {
        std::string credential;
        if (IsLoggedIn(type) && Nimbar::GetInstance()->GetCredentialDetails(type, 2, credential) == 0)
            pending[credential] = type;
    }
    Json::Value accounts(Json::objectValue);
    if (pending.size() == 1)
    {
        accounts[pending.begin()->first] = pending.begin()->second;
        pending.clear();
    }
    while (!pending.empty())
    {
        const auto [credential, type] = *pending.begin();
        pending.erase(pending.begin());
        accounts[credential] = type;

        std::string userName;
        std::string password;
        if (const int32_t code = Credentials(type, userName, password); code != 0)
            return code;
        List records;
        if (const int32_t code = RetrieveUserInfo(type, userName, password, &records, false, nullptr, nullptr);
            code != 0)
            return code;
        const Json::Value* credentials = CredentialsOf(records);
        if (credentials == nullptr)
            return result::kNotJson;
        for (const Json::Value& entry : json::Elements(*credentials))
        {
            std::string text;
            if (entry.isString())
                text = entry.asString();
            else if (entry.isObject())
            {
                const Json::Value& entryType = json::Member(entry, "type");
                const Json::Value& entryUser = json::Member(entry, "username");
                if (entryType.isString() && entryUser.isString())
                    text = entryType.asString() + ":" + entryUser.asString();
            }
            else
                return result::kNotJson;
            pending.erase(text);
        }
    }
    if (list != nullptr)
        list->emplace_back(accounts, kAccounts);
    return result::kOk;
}

int32_t Nimbar_Kestrin::FindLinkConflicts(int32_t accountType1, int32_t accountType2, const std::string& userName2,
                                          const std::string& password2, List* list, bool async,
                                          AsyncRequestCallback callback, void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (!IsLoggedIn(accountType1))
        return result::kNotLoggedIn;
    if (async)
    {
        Json::Value params(Json::objectValue);
        params["accountType1"] = accountType1;
        params["accountType2"] = accountType2;
        params["username2"] = userName2;
        params["password2"] = password2;
        return Queue(kOpLinkAccounts, std::move(params), list, nullptr, callback, userData);
    }
    std::string userName1;
    std::string password1;
    if (const int32_t code = Credentials(accountType1, userName1, password1); code != 0)
        return code;
    List records1;
    List records2;
    RetrieveUserInfo(accountType1, userName1, password1, &records1, false, nullptr, nullptr);
    int32_t code = RetrieveUserInfo(accountType2, userName2, password2, &records2, false, nullptr, nullptr);
    for (const List* records : {&records1, &records2})
    {
        if (records->empty())
            return kNoAccountRecord;
        if (CredentialsOf(*records) == nullptr)
            return kBadAccountRecord;
    }
    for (const Json::Value& a : json::Elements(*CredentialsOf(records1)))
    {
        for (const Json::Value& b : json::Elements(*CredentialsOf(records2)))
        {
            if (!a.isString() || !b.isString() || TypeNameOf(a.asString()) != TypeNameOf(b.asString()))
                continue;
            Json::Value conflict(Json::objectValue);
            conflict[TypeNameOf(a.asString())]["1"] = a;
            conflict[TypeNameOf(a.asString())]["2"] = b;
            if (list != nullptr)
                list->emplace_back(conflict, kAccounts);
            code = kLinkConflict;
        }
    }
    return code;
}

int32_t Nimbar_Kestrin::CreateAccount(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpCreateAccount, request);
}

int32_t Nimbar_Kestrin::CreateAccount(const std::string& userName, int32_t credentialType, const std::string& password,
                                      const std::string& contactAddress, const std::string& language, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpCreateAccount, 0,
                   MakeArgs({{"username", userName},
                             {"credential_type", credentialType},
                             {"password", password},
                             {"contact_address", contactAddress},
                             {"language", language}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Kestrin::RefreshAccessToken(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpRefreshAccessToken, request);
}

int32_t Nimbar_Kestrin::RefreshAccessToken(std::string* token, const std::string& refreshToken,
                                           const std::string& scope, bool async, AsyncRequestCallback callback,
                                           void* userData)
{
    return RunCall(kOpRefreshAccessToken, 0, MakeArgs({{"refresh_token", refreshToken}, {"scope", scope}}),
                   {.text = token}, async, callback, userData);
}

int32_t Nimbar_Kestrin::RegisterDevice(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpRegisterDevice, request);
}

int32_t Nimbar_Kestrin::RegisterDevice(int32_t accountType, const std::string& model, const std::string& carrier,
                                       const std::string& country, const std::string& language, bool async,
                                       AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRegisterDevice, accountType,
                   MakeArgs({{"model", model}, {"carrier", carrier}, {"country", country}, {"language", language}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Kestrin::ResetPassword(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpResetPassword, request);
}

int32_t Nimbar_Kestrin::ResetPassword(const std::string& userName, int32_t accountType, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpResetPassword, accountType, MakeArgs({{"username", userName}, {"accountType", accountType}}), {},
                   async, callback, userData);
}

int32_t Nimbar_Kestrin::AddCredential(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpAddCredential, request);
}

int32_t Nimbar_Kestrin::AddCredential(const std::string& userName, const std::string& password, int32_t credentialType,
                                      int32_t credentialsToLinkTo, const std::string& ifExists, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpAddCredential, credentialsToLinkTo,
                   MakeArgs({{"username", userName},
                             {"password", password},
                             {"credential_type", credentialType},
                             {"credentialsToLinkTo", credentialsToLinkTo},
                             {"if_exists", ifExists}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Kestrin::RemoveCredential(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpRemoveCredential, request);
}

int32_t Nimbar_Kestrin::RemoveCredential(int32_t accountType, int32_t credentialType,
                                         const std::string& credentialUserName, bool async,
                                         AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRemoveCredential, accountType,
                   MakeArgs({{"account_type", accountType},
                             {"credential_type", credentialType},
                             {"credential_username", credentialUserName}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Kestrin::GrantPermission(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpGrantPermission, request);
}

int32_t Nimbar_Kestrin::GrantPermission(const std::string& userName, int32_t accountType, int32_t credentialsToLinkTo,
                                        const std::string& scopes, bool async, AsyncRequestCallback callback,
                                        void* userData)
{
    if (!IsInitialized())
        return result::kNotInitialized;
    if (const int32_t loggedIn = Nimbar::GetInstance()->CheckLoggedIn(accountType); loggedIn != 0)
        return loggedIn;
    return RunCall(kOpGrantPermission, credentialsToLinkTo,
                   MakeArgs({{"username", userName},
                             {"credential_type", accountType},
                             {"credentialsToLinkTo", credentialsToLinkTo},
                             {"scopes", scopes}}),
                   {}, async, callback, userData);
}

int32_t Nimbar_Kestrin::EncryptToken(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpEncryptToken, request);
}

int32_t Nimbar_Kestrin::EncryptToken(const std::string& token, const std::string& nonce, char** data, int32_t* size,
                                     bool async, AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpEncryptToken, 0, MakeArgs({{"token", token}, {"nonce", nonce}}), {.data = data, .size = size},
                   async, callback, userData);
}

int32_t Nimbar_Kestrin::CreateAlias(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpCreateAlias, request);
}

int32_t Nimbar_Kestrin::CreateAlias(int32_t accountType, std::string* alias, bool async, AsyncRequestCallback callback,
                                    void* userData)
{
    return RunCall(kOpCreateAlias, accountType, MakeArgs({}), {.text = alias}, async, callback, userData);
}

int32_t Nimbar_Kestrin::RetrieveAlias(NimbarRequest& request)
{
    return ServiceFrontEnd::RunRequest(kOpRetrieveAlias, request);
}

int32_t Nimbar_Kestrin::RetrieveAlias(int32_t accountType, std::string* reply, const std::string& alias, bool async,
                                      AsyncRequestCallback callback, void* userData)
{
    return RunCall(kOpRetrieveAlias, accountType, MakeArgs({{"alias", alias}}), {.text = reply}, async, callback,
                   userData);
}

int32_t Nimbar_Kestrin::SetApprovalStatus_Reject(NimbarRequest& request)
{
    request.SetOpCode(kOpSetApproval);
    return RunRequest(request);
}

int32_t Nimbar_Kestrin::SendApprovalEmail(NimbarRequest& request)
{
    request.SetOpCode(kOpRequestApproval);
    return RunRequest(request);
}

void Nimbar_Kestrin::PrepareArgs(const CallRow& call, Json::Value& args, NimbarRequest* request)
{
    // The account whose token goes with these calls is named by a key of its own.
    const char* authorizing = nullptr;
    if (call.opcode == kOpAddCredential || call.opcode == kOpGrantPermission)
        authorizing = "credentialsToLinkTo";
    else if (call.opcode == kOpRemoveCredential)
        authorizing = "account_type";
    if (authorizing != nullptr && request != nullptr)
        (*request)["accountType"] = json::AsInt(json::Member(args, authorizing));
    if (call.opcode == kOpResetPassword)
        args["credential_type"] = json::AsInt(json::Member(args, "accountType"));
}

int32_t Nimbar_Kestrin::Execute(const CallRow& call, Json::Value args, const NimbarRequest* request,
                                ServiceManager::Reply& reply)
{
    if (call.opcode == kOpGrantPermission)
        args["token"] = GetCurrentToken(json::AsInt(json::Member(args, "credentialsToLinkTo")));
    return ServiceFrontEnd::Execute(call, std::move(args), request, reply);
}

int32_t Nimbar_Kestrin::RunRequest(NimbarRequest& request)
{
    switch (request.GetOpCode())
    {
    case kOpLogin: return Login(request);
    case kOpAuthorize: return Authorize(request);
    case kOpRetrieveAccessTokenFor: return RetrieveAccessTokenFor(request);
    case kOpSetApproval:
    case kOpRequestApproval: {
        // These hand their result back without keeping it in the request.
        const int32_t kept = request.GetResponseCode();
        const int32_t code = ServiceFrontEnd::RunRequest(request);
        if (!request.IsRunAsync())
            request.SetResponseCode(kept);
        return code;
    }
    default: return ServiceFrontEnd::RunRequest(request);
    }
}

int32_t Nimbar_Kestrin::RunQueued(AsyncRequestImpl& operation)
{
    const Json::Value& params = operation.params;
    const auto text = [&params](const char* name) { return json::AsString(json::Member(params, name)); };
    const int32_t accountType = json::AsInt(json::Member(params, "accountType"));
    auto* output = static_cast<std::string*>(operation.output);
    switch (operation.opCode)
    {
    case kOpLogin: return Login(accountType, text("username"), text("password"), false, nullptr, nullptr);
    case kOpAuthorize: return Authorize(text("serviceName"), accountType, false, nullptr, nullptr);
    case kOpRetrieveAccessTokenFor:
        return RetrieveAccessTokenFor(output, text("scope"), accountType, false, nullptr, nullptr);
    case kOpRetrieveAccessToken:
        return RetrieveAccessToken(output, text("scope"), accountType, text("username"), text("password"), false,
                                   nullptr, nullptr);
    case kOpLoginWithCredentials: return ListLoggedInAccounts(operation.list, false, nullptr, nullptr);
    case kOpLinkAccounts:
        return FindLinkConflicts(json::AsInt(json::Member(params, "accountType1")),
                                 json::AsInt(json::Member(params, "accountType2")), text("username2"),
                                 text("password2"), operation.list, false, nullptr, nullptr);
    case kOpRetrieveUserInfo:
        return RetrieveUserInfo(accountType, text("username"), text("password"), operation.list, false, nullptr,
                                nullptr);
    default: return ServiceFrontEnd::RunQueued(operation);
    }
}

}  // namespace nimbar
