#include "sociallib/FacebookiOSCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"

#include "host/Log.h"

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";

std::shared_ptr<FacebookiOSCVSocialLib> s_instance;

std::string JoinedIds(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

/// Splits at each comma and trims each item, so that "email, user_birthday" asks for "user_birthday".
std::vector<std::string> SplitPermissions(const std::string& text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t comma = std::min(text.find(',', start), text.size());
        std::string item = text.substr(start, comma - start);
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty())
            items.push_back(item);
        start = comma + 1;
    }
    return items;
}

}  // namespace

const std::vector<std::string>& FacebookiOSCVSocialLib::readPermissions()
{
    static const std::vector<std::string> permissions = SplitPermissions("email, user_birthday");
    return permissions;
}

const std::vector<std::string>& FacebookiOSCVSocialLib::publishPermissions()
{
    static const std::vector<std::string> permissions = {"publish_actions"};
    return permissions;
}

std::shared_ptr<FacebookiOSCVSocialLib> FacebookiOSCVSocialLib::init(std::shared_ptr<FacebookClient> client)
{
    s_instance = std::make_shared<FacebookiOSCVSocialLib>(std::move(client));
    return s_instance;
}

std::shared_ptr<FacebookiOSCVSocialLib> FacebookiOSCVSocialLib::instance()
{
    return s_instance;
}

void FacebookiOSCVSocialLib::reset()
{
    s_instance.reset();
}

FacebookiOSCVSocialLib::FacebookiOSCVSocialLib(std::shared_ptr<FacebookClient> client) : m_client(std::move(client)) {}

void FacebookiOSCVSocialLib::complete(int32_t requestId, Completion completion)
{
    // Called from the client's threads: the facade is only looked up, never made, here.
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postCompletion(requestId, std::move(completion));
}

void FacebookiOSCVSocialLib::later(std::function<void()> work)
{
    std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postToUpdateThread([weak, work] {
            if (weak.lock())
                work();
        });
}

FacebookParameters FacebookiOSCVSocialLib::withToken(FacebookParameters parameters)
{
    if (const std::optional<std::string> token = m_client->accessToken(); token && !token->empty())
        parameters.texts["access_token"] = *token;
    return parameters;
}

// Session

void FacebookiOSCVSocialLib::openSession(bool allowLoginUI)
{
    const bool readOnly = publishPermissions().empty() || m_client->canPresentShareDialog();
    std::vector<std::string> permissions = readOnly ? std::vector<std::string>() : publishPermissions();
    permissions.insert(permissions.end(), readPermissions().begin(), readPermissions().end());
    std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
    m_client->openActiveSession(permissions, allowLoginUI,
                                [this, weak](FacebookSessionState state, std::optional<FacebookError> error) {
                                    if (weak.lock())
                                        later([this, state, error] { sessionStateChanged(state, error, true); });
                                });
}

void FacebookiOSCVSocialLib::openSilently()
{
    m_sessionRequestId = -1;
    m_client->activateApp();
    openSession(false);
}

void FacebookiOSCVSocialLib::login(SNSRequestState& state)
{
    m_sessionRequestId = state.id;
    openSession(true);
}

void FacebookiOSCVSocialLib::logout(SNSRequestState& state)
{
    m_sessionRequestId = state.id;
    if (m_client->hasActiveSession())
        m_client->closeSession(true);
    else
        state.finish();
}

void FacebookiOSCVSocialLib::sessionStateChanged(FacebookSessionState state, const std::optional<FacebookError>& error,
                                                 bool isFirstRequest)
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    SNSRequestState* request = facade->findRequest(m_sessionRequestId);
    if (request && request->status != SNS_REQUEST_STATUS_IN_PROGRESS)
        request = nullptr;
    if (isClosedSessionState(state))
        m_client->closeSession(true);
    else if (isOpenSessionState(state))
    {
        if (error)
        {
            if (request)
                setError(*error, *request);
            return;
        }
        host::Log(host::LogLevel::Debug, kLogSource, "User session found");
        const bool readOnly = publishPermissions().empty() || m_client->canPresentShareDialog();
        if (isFirstRequest && request && request->requestType == SNS_REQUEST_TYPE_LOGIN && readOnly)
        {
            std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
            m_client->graphRequest(
                "me/permissions", withToken({}), "GET",
                [this, weak, state](std::optional<Json::Value> result, std::optional<FacebookError> failure) {
                    if (!weak.lock())
                        return;
                    later([this, state, result, failure] {
                        for (const std::string& permission : publishPermissions())
                        {
                            const std::optional<std::string> reason = HasPermission(permission, result, failure);
                            if (!reason)
                                continue;
                            host::Log(host::LogLevel::Debug, kLogSource, *reason);
                            m_client->requestNewPublishPermissions(
                                publishPermissions(), [this, state](std::optional<FacebookError> asked) {
                                    later([this, state, asked] { sessionStateChanged(state, asked, false); });
                                });
                            return;
                        }
                        facebookiOSCVSocialLib_checkLoginDelegateWithState(state);
                    });
                });
            return;
        }
    }
    if (error)
    {
        if (request)
            setError(*error, *request);
        return;
    }
    facebookiOSCVSocialLib_checkLoginDelegateWithState(state);
}

void FacebookiOSCVSocialLib::facebookiOSCVSocialLib_checkLoginDelegateWithState(FacebookSessionState state)
{
    SNSRequestState* request = ClientSNSInterface::getInstance()->findRequest(m_sessionRequestId);
    if (!request || request->status != SNS_REQUEST_STATUS_IN_PROGRESS)
        return;
    if (request->requestType == SNS_REQUEST_TYPE_LOGIN)
    {
        if (state == FacebookSessionState::Opening)
            return;
        if (isOpenSessionState(state))
            request->finish();
        else
            setErrorForRequest(*request, "Login error\n");
    }
    else if (request->requestType == SNS_REQUEST_TYPE_LOGOUT)
    {
        if (state == FacebookSessionState::Closed)
            request->finish();
        else
            setErrorForRequest(*request, "Logout error\n");
    }
}

bool FacebookiOSCVSocialLib::facebookiOSCVSocialLib_isLoggedIn()
{
    isLoggedIn = m_client->hasActiveSession() && m_client->isSessionOpen();
    return isLoggedIn;
}

bool FacebookiOSCVSocialLib::handleOpenURL(const std::string& url)
{
    valueHandleOpenUrl = m_client->hasActiveSession() && m_client->handleOpenURL(url);
    return valueHandleOpenUrl;
}

// Permissions

std::optional<std::string> FacebookiOSCVSocialLib::HasPermission(const std::string& permission,
                                                                 const std::optional<Json::Value>& result,
                                                                 const std::optional<FacebookError>& error)
{
    if (error)
        return error->description.value_or("");
    if (!result || !result->isObject())
        return std::string("result of list of permissions is nil or it's not a dictionary");
    const Json::Value& data = json::Member(*result, "data");
    if (!data.isArray())
        return std::string("result of list of permissions doesn't have data field or it's not an array");
    if (data.size() != 1 || !data[0].isObject())
        return std::string("result of list of permissions doesn't have a dictionary with all permissions");
    const Json::Value& value = json::Member(data[0], permission);
    if (value.isNull())
        return "user does not have " + permission + " permission";
    if (!value.isNumeric())
        return permission + " permission does not have an int value";
    if (json::AsInt(value) == 0)
        return permission + " permission has 0 value";
    return std::nullopt;
}

void FacebookiOSCVSocialLib::publish(SNSRequestState& state, PendingAction action,
                                     std::function<void(int32_t requestId)> work)
{
    FacebookPendingAction = action;
    m_pendingWork = std::move(work);
    CheckPublishPermissions(state.id, publishPermissions().front(), true);
}

void FacebookiOSCVSocialLib::CheckPublishPermissions(int32_t requestId, const std::string& permission, bool ask)
{
    std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
    m_client->graphRequest("me/permissions", withToken({}), "GET",
                           [this, weak, requestId, permission, ask](std::optional<Json::Value> result,
                                                                    std::optional<FacebookError> error) {
                               if (!weak.lock())
                                   return;
                               const std::optional<std::string> reason = HasPermission(permission, result, error);
                               later([this, requestId, permission, ask, reason] {
                                   if (!reason)
                                       return CallPendingRequest(requestId);
                                   host::Log(host::LogLevel::Debug, kLogSource, *reason);
                                   if (ask)
                                       return RequestPublishPermissions(requestId);
                                   if (SNSRequestState* state =
                                           ClientSNSInterface::getInstance()->findRequest(requestId);
                                       state && state->status == SNS_REQUEST_STATUS_IN_PROGRESS)
                                       setErrorForRequest(*state, "User didn't approve " + permission);
                               });
                           });
}

void FacebookiOSCVSocialLib::RequestPublishPermissions(int32_t requestId)
{
    std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
    m_client->requestNewPublishPermissions(
        publishPermissions(), [this, weak, requestId](std::optional<FacebookError> error) {
            if (!weak.lock())
                return;
            later([this, requestId, error] {
                SNSRequestState* state = ClientSNSInterface::getInstance()->findRequest(requestId);
                if (!state || state->status != SNS_REQUEST_STATUS_IN_PROGRESS)
                    return;
                if (error)
                    return setErrorForRequest(*state, "Facebook error: User did not accept publish permission, so the "
                                                      "request couldn't be done. The error from request new publish "
                                                      "permissions: " +
                                                          error->description.value_or(""));
                CheckPublishPermissions(requestId, publishPermissions().front(), false);
            });
        });
}

void FacebookiOSCVSocialLib::CallPendingRequest(int32_t requestId)
{
    std::function<void(int32_t)> work;
    switch (FacebookPendingAction)
    {
    case kPendingWallPost:
    case kPendingOpenGraph:
    case kPendingAchievement:
    case kPendingUpdateScore:
    case kPendingDeleteScore:
    case kPendingResetAchievement: work = std::move(m_pendingWork); break;
    default: break;
    }
    FacebookPendingAction = kNoPendingAction;
    m_pendingWork = nullptr;
    if (work)
        work(requestId);
}

void FacebookiOSCVSocialLib::hasPermission(SNSRequestState& state, const std::string& permission)
{
    const int32_t id = state.id;
    m_client->graphRequest("me/permissions", withToken({}), "GET",
                           [id, permission](std::optional<Json::Value> result, std::optional<FacebookError> error) {
                               complete(id, [permission, result, error](SNSRequestState& state) {
                                   if (error)
                                       return setError(*error, state);
                                   const std::optional<std::string> reason =
                                       HasPermission(permission, result, std::nullopt);
                                   state.withImages = !reason;
                                   state.resultString = reason.value_or("");
                                   state.finish();
                               });
                           });
}

void FacebookiOSCVSocialLib::requestPermissions(SNSRequestState& state, const std::string& permissions, bool read)
{
    const int32_t id = state.id;
    auto done = [id](std::optional<FacebookError> error) {
        complete(id, [error](SNSRequestState& state) {
            facebookiOSCVSocialLib_getResponseWithId(state, std::nullopt, error, {});
        });
    };
    // Split at each comma; each item is trimmed, as the permission names hold no blanks.
    if (read)
        m_client->requestNewReadPermissions(SplitPermissions(permissions), done);
    else
        m_client->requestNewPublishPermissions(SplitPermissions(permissions), done);
}

// Requests

FacebookClient::ResultHandler FacebookiOSCVSocialLib::dispatchTo(const SNSRequestState& state)
{
    return [id = state.id, type = state.requestType,
            withImages = state.withImages](std::optional<Json::Value> result, std::optional<FacebookError> error) {
        Pictures pictures = error ? Pictures() : fetchPictures(type, withImages, result);
        complete(id, [result, error, pictures = std::move(pictures)](SNSRequestState& state) {
            facebookiOSCVSocialLib_getResponseWithId(state, result, error, pictures);
        });
    };
}

void FacebookiOSCVSocialLib::sendRequest(SNSRequestState& state, const std::string& path, FacebookParameters parameters,
                                         const std::string& method)
{
    m_client->graphRequest(path, withToken(std::move(parameters)), method, dispatchTo(state));
}

void FacebookiOSCVSocialLib::meRequest(SNSRequestState& state)
{
    m_client->meRequest(dispatchTo(state));
}

void FacebookiOSCVSocialLib::friendsQuery(SNSRequestState& state, int32_t mode, const std::vector<std::string>& ids)
{
    std::string query;
    if (!ids.empty())
    {
        query = "SELECT uid,name FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me() AND uid2 IN (" +
                JoinedIds(ids) + "))";
        if (mode == 0)
            query += "AND is_app_user = 1";
        else if (mode == 1)
            query += "AND is_app_user = 0";
    }
    else if (mode == 0 || mode == 1)
        query = std::string("SELECT uid FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1 = me()) AND "
                            "is_app_user = ") +
                (mode == 0 ? "1" : "0");
    else if (mode == 2)
        return m_client->friendsRequest(dispatchTo(state));
    FacebookParameters parameters;
    if (!query.empty())
        parameters.texts["query"] = query;
    m_client->restRequest("fql.query", parameters, dispatchTo(state));
}

void FacebookiOSCVSocialLib::friendsDataQuery(SNSRequestState& state, int32_t mode, int32_t page, int32_t pageSize)
{
    const int32_t offset = pageSize == 0 ? 0 : page * pageSize;
    std::string query = "SELECT uid,name,sex,profile_update_time,pic FROM user WHERE uid IN (SELECT uid2 FROM friend "
                        "WHERE uid1 = me())";
    if (mode == 0)
        query += " AND is_app_user = 1";
    else if (mode == 1)
        query += " AND is_app_user = 0";
    if (pageSize > 0)
        query += " LIMIT " + std::to_string(pageSize) + " OFFSET " + std::to_string(offset);
    FacebookParameters parameters;
    parameters.texts["query"] = query;
    m_client->restRequest("fql.query", parameters, dispatchTo(state));
}

void FacebookiOSCVSocialLib::facebookiOSCVSocialLib_getResponseWithId(SNSRequestState& state,
                                                                      const std::optional<Json::Value>& result,
                                                                      const std::optional<FacebookError>& error,
                                                                      const Pictures& pictures)
{
    if (error)
        return setError(*error, state);
    static const Json::Value kNull;
    const Json::Value& answer = result ? *result : kNull;
    bool parsed = true;
    switch (state.requestType)
    {
    case SNS_REQUEST_TYPE_UID:
    case SNS_REQUEST_TYPE_NAME:
        state.resultString =
            json::AsString(json::Member(answer, state.requestType == SNS_REQUEST_TYPE_UID ? "id" : "name"));
        if (!json::Member(answer, state.requestType == SNS_REQUEST_TYPE_UID ? "id" : "name").isString())
            state.resultString.clear();
        break;
    case SNS_REQUEST_TYPE_FRIENDS: parsed = ParseFriendsResponse(answer, state); break;
    case SNS_REQUEST_TYPE_FRIENDS_DATA: parsed = ParseFriendsDataResponse(answer, state, pictures); break;
    case SNS_REQUEST_TYPE_USER_DATA: parsed = ParseUserData(answer, state, pictures); break;
    case SNS_REQUEST_TYPE_USER_NAMES: parsed = ParseUserNamesResponse(answer, state); break;
    case SNS_REQUEST_TYPE_AVATAR: parsed = ParseAvatarResponse(answer, state, pictures); break;
    case SNS_REQUEST_TYPE_USER_SCORE:
    case SNS_REQUEST_TYPE_APP_SCORES: parsed = ParseScoreResponse(answer, state); break;
    case SNS_REQUEST_TYPE_UPDATE_USER_SCORE:
    case SNS_REQUEST_TYPE_DELETE_USER_SCORE: parsed = ParseChangeScoreResponse(answer, state); break;
    case SNS_REQUEST_TYPE_APP: parsed = ParseAppResponse(answer, state); break;
    case SNS_REQUEST_TYPE_GET_USER_ACHIEVEMENTS: parsed = ParseGetUserAchievements(answer, state); break;
    default: break;
    }
    if (parsed)
        state.finish();
}

void FacebookiOSCVSocialLib::setErrorForRequest(SNSRequestState& state, const std::string& text)
{
    state.fail(text);
}

void FacebookiOSCVSocialLib::setError(const FacebookError& error, SNSRequestState& state)
{
    std::string text = error.description.value_or("");
    if (error.errorMsg)
        text += " " + *error.errorMsg;
    host::LogFormat(host::LogLevel::Debug, kLogSource, "error category %d", static_cast<int>(error.category));
    if (error.shouldNotifyUser)
        state.errorText = error.userMessage.value_or("Something went wrong");
    else if (error.category == FacebookErrorCategory::UserCancelled)
    {
        host::Log(host::LogLevel::Debug, kLogSource, "user cancelled login");
        state.userCancelled = true;
    }
    host::LogFormat(host::LogLevel::Debug, kLogSource, "Facebook iOS SNS ERROR: %s", text.c_str());
    state.fail(text);
}

FacebookiOSCVSocialLib::Pictures FacebookiOSCVSocialLib::fetchPictures(int32_t requestType, bool withImages,
                                                                       const std::optional<Json::Value>& result)
{
    Pictures pictures;
    if (!result)
        return pictures;
    auto fetch = [&](const std::optional<std::string>& url) {
        if (url && !pictures.contains(*url))
            pictures.emplace(*url, Utils::downloadToBuffer(*url));
    };
    if (requestType == SNS_REQUEST_TYPE_AVATAR)
        fetch(PictureUrl(json::Member(*result, "picture")));
    else if (requestType == SNS_REQUEST_TYPE_FRIENDS_DATA && withImages)
        for (const Json::Value& row : json::Elements(*result))
            fetch(PictureUrl(json::Member(row, "pic")));
    else if (requestType == SNS_REQUEST_TYPE_USER_DATA && withImages)
        for (const std::string& key : json::MemberNames(*result))
            fetch(PictureUrl(json::Member(json::Member(*result, key), "picture")));
    return pictures;
}

}  // namespace sociallib
