#include "sociallib/FacebookiOSCVSocialLib.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/SocialViewController.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include "host/Log.h"

#include <cctype>

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";
/// Percent-unescapes as UTF-8; false for a '%' that two hexadecimal digits do not follow.
bool Unescape(const std::string& text, std::string& out)
{
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        if (at + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[at + 2])))
            return false;
    return cvwebtools::UrlDecode(text, out);
}

constexpr const char* kCancelledPost = "Facebook iOS SNS ERROR: User canceled the post dialog.\n";

/// The view over which the native share dialog would show; the desktop has none.
const void* s_gameView = nullptr;

}  // namespace

SocialViewController::SocialViewController(FacebookClient& client, Finished finished)
    : m_client(client), m_finished(std::move(finished))
{
}

bool SocialViewController::Initialize(const void* gameView, const std::string& message, const std::string& pictureUrl,
                                      const std::string& link)
{
    if (!gameView)
    {
        host::Log(host::LogLevel::Debug, kLogSource, "SocialViewController does not have a valid view");
        return false;
    }
    return tryAndShowNativeDialog(message, pictureUrl, link);
}

bool SocialViewController::tryAndShowNativeDialog(const std::string& message, const std::string& pictureUrl,
                                                  const std::string& link)
{
    if (!m_client.canPresentShareDialog())
        return false;
    const DynamicDataBuffer picture = Utils::downloadToBuffer(pictureUrl);
    std::optional<std::string> image;
    if (picture.getLength() > 0)
        image = std::string(reinterpret_cast<const char*>(picture.getData()), picture.getLength());
    return m_client.presentShareDialog(message, image, link, m_finished);
}

FacebookParameters FacebookiOSCVSocialLib::feedParameters(const FacebookWallPost& post,
                                                          const std::optional<std::string>& appId)
{
    FacebookParameters parameters;
    if (appId)
        parameters.texts["app_id"] = *appId;
    parameters.texts["link"] = post.link;
    parameters.texts["name"] = post.name;
    parameters.texts["picture"] = post.pictureUrl;
    parameters.texts["caption"] = post.caption.empty() ? "by Corvanti" : post.caption;
    parameters.texts["description"] = post.description;
    parameters.texts["message"] = post.message;
    if (!post.actionName.empty())
    {
        Json::Value action(Json::objectValue);
        action["name"] = post.actionName;
        action["link"] = post.link;
        std::string text = cvwebtools::json::Write(action);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        parameters.texts["actions"] = text;
    }
    return parameters;
}

void FacebookiOSCVSocialLib::postMessageToWallWithoutDialog(SNSRequestState& state, const FacebookWallPost& post)
{
    std::weak_ptr<FacebookiOSCVSocialLib> weak = weak_from_this();
    publish(state, kPendingWallPost, [weak, post](int32_t requestId) {
        const auto self = weak.lock();
        SNSRequestState* current = ClientSNSInterface::getInstance()->findRequest(requestId);
        if (!self || !current)
            return;
        self->sendRequest(*current, "me/feed", feedParameters(post, self->m_client->appID()), "POST");
    });
}

void FacebookiOSCVSocialLib::postMessageToWall(SNSRequestState& state, const FacebookWallPost& post)
{
    const int32_t id = state.id;
    SocialViewController controller(
        *m_client, [id](FacebookClient::ShareResult result, std::optional<FacebookError> error) {
            complete(id, [result, error](SNSRequestState& state) {
                if (error)
                    return setError(*error, state);
                if (result != FacebookClient::ShareResult::Succeeded)
                    return setError(FacebookError{}, state);
                facebookiOSCVSocialLib_getResponseWithId(state, std::nullopt, std::nullopt, {});
            });
        });
    if (controller.Initialize(s_gameView, post.message, post.pictureUrl, post.link))
        return;
    m_client->feedDialog(feedParameters(post, m_client->appID()), [id](bool completed, std::optional<std::string> url,
                                                                       std::optional<FacebookError> error) {
        complete(id, [completed, url, error](SNSRequestState& state) {
            if (error)
                return setError(*error, state);
            if (!completed)
                return setErrorForRequest(state, "Facebook iOS SNS ERROR: User canceled the feed dialog.\n");
            dialogCompleteWithUrl(state, url);
        });
    });
}

void FacebookiOSCVSocialLib::sendGameRequest(SNSRequestState& state, const std::vector<std::string>& ids,
                                             const std::string& message)
{
    std::string recipients;
    for (const std::string& id : ids)
        recipients += (recipients.empty() ? "" : ",") + id;
    FacebookParameters parameters;
    parameters.texts["to"] = recipients;
    const int32_t id = state.id;
    m_client->requestsDialog(message, parameters,
                             [id](bool completed, std::optional<std::string> url, std::optional<FacebookError> error) {
                                 complete(id, [completed, url, error](SNSRequestState& state) {
                                     if (error)
                                         return setError(*error, state);
                                     if (!completed)
                                         return setErrorForRequest(state, "Facebook iOS SNS ERROR: User canceled the "
                                                                          "send game request dialog.\n");
                                     dialogCompleteWithUrl(state, url);
                                 });
                             });
}

void FacebookiOSCVSocialLib::dialogCompleteWithUrl(SNSRequestState& state, const std::optional<std::string>& url)
{
    const size_t question = url ? url->find('?') : std::string::npos;
    const std::string query = question == std::string::npos ? std::string() : url->substr(question + 1);
    if (query.empty())
    {
        state.userCancelled = true;
        setErrorForRequest(state, kCancelledPost);
        host::Log(host::LogLevel::Debug, kLogSource, "User canceled dialog or there was an error");
        return;
    }
    host::Log(host::LogLevel::Debug, kLogSource, "publish successfully");
    if (state.requestType == SNS_REQUEST_TYPE_GAME_REQUEST)
    {
        const UrlParams params = parseURLParams(query);
        const auto request = params.values.find("request");
        if (request == params.values.end())
        {
            state.userCancelled = true;
            return setErrorForRequest(state, kCancelledPost);
        }
        host::LogFormat(host::LogLevel::Debug, kLogSource, "Request ID: %s", request->second.c_str());
        state.resultList = params.to;
        state.finish();
    }
    else if (state.requestType == SNS_REQUEST_TYPE_POST_TO_WALL || state.requestType == SNS_REQUEST_TYPE_LOGIN)
        state.finish();
}

FacebookiOSCVSocialLib::UrlParams FacebookiOSCVSocialLib::parseURLParams(const std::optional<std::string>& query)
{
    UrlParams params;
    if (!query)
        return params;
    size_t start = 0;
    while (start <= query->size())
    {
        const size_t end = std::min(query->find('&', start), query->size());
        const std::string piece = query->substr(start, end - start);
        start = end + 1;
        const size_t first = piece.find('=');
        if (first == std::string::npos)
            continue;
        const size_t second = piece.find('=', first + 1);
        std::string key;
        std::string value;
        if (!Unescape(piece.substr(0, first), key) ||
            !Unescape(piece.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
                      value))
            continue;
        if (key.rfind("to[", 0) == 0)
            params.to.push_back(value);
        else
            params.values[key] = value;
    }
    return params;
}

}  // namespace sociallib
