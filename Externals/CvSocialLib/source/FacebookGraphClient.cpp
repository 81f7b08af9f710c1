#include "sociallib/FacebookGraphClient.h"

#include "HttpExchange.h"

#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <algorithm>
#include <cstdlib>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";
constexpr host::WebViewFrame kDialogFrame{0, 0, 1136, 640};

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

FacebookError MakeError(FacebookErrorCategory category, int code, const std::string& description)
{
    FacebookError error;
    error.category = category;
    error.code = code;
    error.description = description;
    return error;
}

/// The category of one of the network's error codes.
FacebookErrorCategory CategoryOf(int code)
{
    if (code == 190 || code == 102)
        return FacebookErrorCategory::AuthenticationReopenSession;
    if (code == 10 || (code >= 200 && code < 300))
        return FacebookErrorCategory::Permissions;
    if (code == 4 || code == 17 || code == 341)
        return FacebookErrorCategory::Throttling;
    return FacebookErrorCategory::Server;
}

std::pair<std::optional<Json::Value>, std::optional<FacebookError>> MapReply(const HttpExchange& exchange)
{
    if (!exchange.answered)
        return {std::nullopt, MakeError(FacebookErrorCategory::Retry, -1, "The network connection was lost.")};
    Json::Value document;
    const bool parsed = json::Parse(exchange.reply, document);
    if (exchange.status >= 400)
    {
        const Json::Value& error = json::Member(document, "error");
        FacebookError mapped =
            MakeError(CategoryOf(json::AsInt(json::Member(error, "code"))), json::AsInt(json::Member(error, "code")),
                      json::AsString(json::Member(error, "message"),
                                     "The server answered with status " + std::to_string(exchange.status)));
        mapped.subcode = json::AsInt(json::Member(error, "error_subcode"));
        if (const Json::Value& user = json::Member(error, "error_user_msg"); user.isString())
        {
            mapped.userMessage = user.asString();
            mapped.shouldNotifyUser = true;
        }
        return {std::nullopt, mapped};
    }
    if (parsed && (document.isObject() || document.isArray()))
        return {document, std::nullopt};
    Json::Value wrapped(Json::objectValue);
    wrapped[FacebookClient::kNonJsonResult] = parsed ? document : Json::Value(exchange.reply);
    return {wrapped, std::nullopt};
}

/// A multipart body of the texts and the image as "picture".
std::string MultipartBody(const FacebookParameters& parameters, const std::string& boundary)
{
    std::string body;
    for (const auto& [name, value] : parameters.texts)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    if (parameters.image)
    {
        // The picture goes as what its bytes are: a JPEG (a shared screenshot) or a PNG.
        const bool jpeg = parameters.image->rfind("\xFF\xD8\xFF", 0) == 0;
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"picture." +
                (jpeg ? "jpg" : "png") + "\"\r\nContent-Type: image/" + (jpeg ? "jpeg" : "png") + "\r\n\r\n" +
                *parameters.image + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

std::vector<std::pair<std::string, std::string>> Pairs(const std::map<std::string, std::string>& texts)
{
    return {texts.begin(), texts.end()};
}

}  // namespace

FacebookGraphClient::FacebookGraphClient(std::string baseUrl, std::string appId)
    : m_baseUrl(std::move(baseUrl)), m_appId(std::move(appId))
{
    while (!m_baseUrl.empty() && m_baseUrl.back() == '/')
        const_cast<std::string&>(m_baseUrl).pop_back();
}

FacebookGraphClient::~FacebookGraphClient()
{
    {
        std::lock_guard lock(m_jobsMutex);
        m_stopping = true;
    }
    m_jobsChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::string FacebookGraphClient::redirectUri() const
{
    return "fb" + m_appId + "://authorize";
}

std::string FacebookGraphClient::keychainItem() const
{
    return "facebook.session." + m_appId;
}

bool FacebookGraphClient::isSessionOpen()
{
    std::lock_guard lock(m_sessionMutex);
    return isOpenSessionState(m_state);
}

std::optional<std::string> FacebookGraphClient::appID()
{
    return m_appId.empty() ? std::nullopt : std::optional(m_appId);
}

std::optional<std::string> FacebookGraphClient::accessToken()
{
    std::lock_guard lock(m_sessionMutex);
    return m_token;
}

void FacebookGraphClient::setSession(const std::string& token, const std::vector<std::string>& permissions)
{
    {
        std::lock_guard lock(m_sessionMutex);
        m_token = token;
        m_permissions = permissions;
        m_state = FacebookSessionState::Open;
    }
    host::Keychain().SetString(keychainItem(), token + "\n" + Joined(permissions, ","));
}

void FacebookGraphClient::forgetSession(bool clearStored)
{
    {
        std::lock_guard lock(m_sessionMutex);
        m_token.reset();
        m_permissions.clear();
    }
    if (clearStored)
        host::Keychain().Remove(keychainItem());
}

bool FacebookGraphClient::loadStoredSession()
{
    const std::optional<std::string> stored = host::Keychain().GetString(keychainItem());
    if (!stored || stored->empty())
        return false;
    const size_t newline = stored->find('\n');
    std::vector<std::string> permissions;
    const std::string scope = newline == std::string::npos ? std::string() : stored->substr(newline + 1);
    for (size_t start = 0; !scope.empty() && start <= scope.size();)
    {
        const size_t comma = std::min(scope.find(',', start), scope.size());
        permissions.push_back(scope.substr(start, comma - start));
        start = comma + 1;
    }
    std::lock_guard lock(m_sessionMutex);
    m_token = stored->substr(0, newline);
    m_permissions = permissions;
    m_state = FacebookSessionState::Open;
    return true;
}

void FacebookGraphClient::openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                                            StateHandler handler)
{
    m_stateHandler = handler;
    if (isConfigured() && loadStoredSession())
    {
        handler(FacebookSessionState::Open, std::nullopt);
        return;
    }
    if (!allowLoginUI)
        return;
    if (!isConfigured())
    {
        {
            std::lock_guard lock(m_sessionMutex);
            m_state = FacebookSessionState::ClosedLoginFailed;
        }
        handler(FacebookSessionState::ClosedLoginFailed,
                MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address is configured."));
        return;
    }
    {
        std::lock_guard lock(m_sessionMutex);
        m_state = FacebookSessionState::Opening;
    }
    handler(FacebookSessionState::Opening, std::nullopt);
    const std::string url = m_baseUrl + "/dialog/oauth?" +
                            FormEncode({{"client_id", m_appId},
                                        {"redirect_uri", redirectUri()},
                                        {"response_type", "token"},
                                        {"scope", Joined(permissions, ",")}});
    showDialog(url, Dialog{DialogKind::Login, permissions, {}, {}});
}

void FacebookGraphClient::requestNewPublishPermissions(const std::vector<std::string>& permissions, ErrorHandler done)
{
    if (!isConfigured())
        return done(MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address is configured."));
    std::vector<std::string> wanted;
    {
        std::lock_guard lock(m_sessionMutex);
        wanted = m_permissions;
    }
    for (const std::string& permission : permissions)
        if (std::find(wanted.begin(), wanted.end(), permission) == wanted.end())
            wanted.push_back(permission);
    const std::string url = m_baseUrl + "/dialog/oauth?" +
                            FormEncode({{"client_id", m_appId},
                                        {"redirect_uri", redirectUri()},
                                        {"response_type", "token"},
                                        {"scope", Joined(wanted, ",")}});
    showDialog(url, Dialog{DialogKind::Permissions, wanted, std::move(done), {}});
}

void FacebookGraphClient::requestNewReadPermissions(const std::vector<std::string>& permissions, ErrorHandler done)
{
    requestNewPublishPermissions(permissions, std::move(done));
}

void FacebookGraphClient::closeSession(bool clearToken)
{
    forgetSession(clearToken);
    bool wasClosed = false;
    {
        std::lock_guard lock(m_sessionMutex);
        wasClosed = m_state == FacebookSessionState::Closed;
        m_state = FacebookSessionState::Closed;
    }
    // A session that is closed already reports nothing again.
    if (!wasClosed && m_stateHandler)
        m_stateHandler(FacebookSessionState::Closed, std::nullopt);
}

bool FacebookGraphClient::handleOpenURL(const std::string& url)
{
    if (!m_dialog || url.rfind(redirectUri(), 0) != 0)
        return false;
    finishDialog(url, std::nullopt);
    return true;
}

void FacebookGraphClient::showDialog(const std::string& url, Dialog dialog)
{
    if (m_view)
        m_closedViews.push_back(std::move(m_view));
    m_dialog = std::move(dialog);
    host::WebViewEvents events;
    const std::string redirect = redirectUri();
    events.shouldLoad = [this, redirect](const host::WebNavigation& navigation) {
        if (navigation.url.rfind(redirect, 0) != 0)
            return true;
        finishDialog(navigation.url, std::nullopt);
        return false;
    };
    events.loadFailed = [this](const host::WebLoadError& error) {
        if (!error.interrupted && m_dialog)
            finishDialog({}, MakeError(FacebookErrorCategory::Retry, error.code, error.description));
    };
    m_view = host::CreateWebView(std::move(events));
    m_view->SetFrame(kDialogFrame);
    host::WebRequest request;
    request.url = url;
    m_view->Load(request);
    m_view->SetHidden(false);
}

void FacebookGraphClient::finishDialog(const std::string& url, std::optional<FacebookError> loadError)
{
    if (!m_dialog)
        return;
    const Dialog dialog = std::move(*m_dialog);
    m_dialog.reset();
    if (m_view)
    {
        m_view->SetHidden(true);
        m_closedViews.push_back(std::move(m_view));  // the view may be inside one of its own events
    }
    const size_t hash = url.find('#');
    const size_t question = url.find('?');
    const std::string query =
        question == std::string::npos
            ? std::string()
            : url.substr(question + 1,
                         hash == std::string::npos || hash < question ? std::string::npos : hash - question - 1);
    const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash + 1);
    const std::map<std::string, std::string> answer = Utils::decodeQueryPairs(fragment.empty() ? query : fragment);

    if (dialog.kind == DialogKind::Feed || dialog.kind == DialogKind::Requests)
    {
        if (dialog.dialogDone)
            dialog.dialogDone(!loadError, loadError ? std::nullopt : std::optional(url), loadError);
        return;
    }
    std::optional<FacebookError> error = loadError;
    const auto token = answer.find("access_token");
    if (!error && (token == answer.end() || token->second.empty()))
    {
        const auto reason = answer.find("error_reason");
        error = reason != answer.end() && reason->second == "user_denied"
                    ? MakeError(FacebookErrorCategory::UserCancelled, 2, "The user cancelled the log-in.")
                    : MakeError(FacebookErrorCategory::Server, 1, "The log-in page gave no access token.");
    }
    if (dialog.kind == DialogKind::Permissions)
    {
        if (!error)
            setSession(token->second, dialog.permissions);
        if (dialog.permissionsDone)
            dialog.permissionsDone(error);
        return;
    }
    if (error)
    {
        forgetSession(true);
        {
            std::lock_guard lock(m_sessionMutex);
            m_state = FacebookSessionState::ClosedLoginFailed;
        }
        if (m_stateHandler)
            m_stateHandler(FacebookSessionState::ClosedLoginFailed, error);
        return;
    }
    setSession(token->second, dialog.permissions);
    if (m_stateHandler)
        m_stateHandler(FacebookSessionState::Open, std::nullopt);
}

void FacebookGraphClient::feedDialog(const FacebookParameters& parameters, DialogHandler done)
{
    if (!isConfigured())
        return done(false, std::nullopt, MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address."));
    std::map<std::string, std::string> texts = parameters.texts;
    texts.erase("actions");  // the web dialog shows the post; the action link is the Graph post's only
    auto pairs = Pairs(texts);
    pairs.emplace_back("redirect_uri", redirectUri());
    showDialog(m_baseUrl + "/dialog/feed?" + FormEncode(pairs), Dialog{DialogKind::Feed, {}, {}, std::move(done)});
}

void FacebookGraphClient::requestsDialog(const std::string& message, const FacebookParameters& parameters,
                                         DialogHandler done)
{
    if (!isConfigured())
        return done(false, std::nullopt, MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address."));
    auto pairs = Pairs(parameters.texts);
    pairs.emplace_back("app_id", m_appId);
    pairs.emplace_back("message", message);
    pairs.emplace_back("redirect_uri", redirectUri());
    showDialog(m_baseUrl + "/dialog/apprequests?" + FormEncode(pairs),
               Dialog{DialogKind::Requests, {}, {}, std::move(done)});
}

std::string FacebookGraphClient::graphUrl(const std::string& path) const
{
    size_t skip = 0;
    while (skip < path.size() && path[skip] == '/')
        ++skip;
    return m_baseUrl + "/" + path.substr(skip);
}

std::pair<std::optional<Json::Value>, std::optional<FacebookError>> FacebookGraphClient::exchange(
    const std::string& method, const std::string& url, const FacebookParameters& parameters)
{
    HttpExchange call;
    call.method = method;
    if (method == "POST")
    {
        call.url = url;
        if (parameters.image)
        {
            const std::string boundary = "sociallib-part-boundary";
            call.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
            call.body = MultipartBody(parameters, boundary);
        }
        else
        {
            call.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
            call.body = FormEncode(Pairs(parameters.texts));
        }
    }
    else
    {
        const std::string query = FormEncode(Pairs(parameters.texts));
        call.url = query.empty() ? url : url + (url.find('?') == std::string::npos ? "?" : "&") + query;
    }
    call.Run({});
    return MapReply(call);
}

void FacebookGraphClient::runLater(std::function<void()> job)
{
    std::lock_guard lock(m_jobsMutex);
    m_jobs.push_back(std::move(job));
    if (!m_worker.joinable())
        m_worker = std::thread([this] { workerLoop(); });
    m_jobsChanged.notify_one();
}

void FacebookGraphClient::workerLoop()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock lock(m_jobsMutex);
            m_jobsChanged.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

void FacebookGraphClient::graphRequest(const std::string& path, const FacebookParameters& parameters,
                                       const std::string& method, ResultHandler done)
{
    if (!isConfigured())
        return done(std::nullopt, MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address."));
    runLater([this, url = graphUrl(path), parameters, method, done] {
        const auto [result, error] = exchange(method, url, parameters);
        done(result, error);
    });
}

void FacebookGraphClient::meRequest(ResultHandler done)
{
    FacebookParameters parameters;
    if (const std::optional<std::string> token = accessToken())
        parameters.texts["access_token"] = *token;
    graphRequest("me", parameters, "GET", std::move(done));
}

void FacebookGraphClient::friendsRequest(ResultHandler done)
{
    if (!isConfigured())
        return done(std::nullopt, MakeError(FacebookErrorCategory::Invalid, -1, "No Facebook address."));
    runLater([this, done] {
        FacebookParameters parameters;
        parameters.texts["limit"] = std::to_string(kFriendsPageSize);
        if (const std::optional<std::string> token = accessToken())
            parameters.texts["access_token"] = *token;
        Json::Value friends(Json::arrayValue);
        std::string url = graphUrl("me/friends");
        for (int page = 0; page < kMaxFriendsPages && !url.empty(); ++page)
        {
            const auto [result, error] = exchange("GET", url, parameters);
            if (error)
                return done(std::nullopt, error);
            for (const Json::Value& entry : json::Elements(json::Member(*result, "data")))
                friends.append(entry);
            // Only pages of the same service are followed; the next address carries its own query.
            const std::string next = json::AsString(json::Member(json::Member(*result, "paging"), "next"));
            url = next.rfind(m_baseUrl + "/", 0) == 0 ? next : std::string();
            parameters.texts.clear();
        }
        Json::Value answer(Json::objectValue);
        answer["data"] = friends;
        done(answer, std::nullopt);
    });
}

void FacebookGraphClient::restRequest(const std::string& restMethod, const FacebookParameters& parameters,
                                      ResultHandler done)
{
    FacebookParameters withFormat = parameters;
    withFormat.texts["format"] = "json";
    if (const std::optional<std::string> token = accessToken())
        withFormat.texts.try_emplace("access_token", *token);
    graphRequest("method/" + restMethod, withFormat, "GET", std::move(done));
}

}  // namespace sociallib

namespace sociallib
{

namespace
{
std::mutex s_clientMutex;
std::shared_ptr<FacebookClient> s_client;
}  // namespace

void setFacebookClient(std::shared_ptr<FacebookClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<FacebookClient> getFacebookClient()
{
    std::lock_guard lock(s_clientMutex);
    if (!s_client)
    {
        const char* base = std::getenv("SPEEDHALL_FACEBOOK_URL");
        s_client = std::make_shared<FacebookGraphClient>(base ? base : "", getNetworkKeys().facebookAppId);
    }
    return s_client;
}

}  // namespace sociallib
