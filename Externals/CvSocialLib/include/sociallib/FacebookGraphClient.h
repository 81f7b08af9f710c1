#pragma once

#include "sociallib/FacebookClient.h"

#include "host/WebView.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sociallib
{

/// The desktop's Facebook client: the Graph over HTTPS at a base address of the deployment's, and the log-in and
/// dialog pages in the host's web view, whose navigation filter catches the redirect to "fb<app id>://authorize".
/// Requests run one after the other on a thread of its own, started with the first. The session's token is kept in
/// the host's keychain. Without a base address or an application id every request fails and no page is shown.
class FacebookGraphClient : public FacebookClient
{
public:
    FacebookGraphClient(std::string baseUrl, std::string appId);
    ~FacebookGraphClient() override;

    /// "fb<app id>://authorize".
    std::string redirectUri() const;
    bool isConfigured() const { return !m_baseUrl.empty() && !m_appId.empty(); }

    bool hasActiveSession() override { return true; }
    bool isSessionOpen() override;
    std::optional<std::string> appID() override;
    std::optional<std::string> accessToken() override;
    void openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                           StateHandler handler) override;
    void requestNewPublishPermissions(const std::vector<std::string>& permissions, ErrorHandler done) override;
    void requestNewReadPermissions(const std::vector<std::string>& permissions, ErrorHandler done) override;
    void closeSession(bool clearToken) override;
    bool handleOpenURL(const std::string& url) override;
    void handleDidBecomeActive() override {}
    void activateApp() override {}
    void graphRequest(const std::string& path, const FacebookParameters& parameters, const std::string& method,
                      ResultHandler done) override;
    void meRequest(ResultHandler done) override;
    void friendsRequest(ResultHandler done) override;
    void restRequest(const std::string& restMethod, const FacebookParameters& parameters, ResultHandler done) override;
    void feedDialog(const FacebookParameters& parameters, DialogHandler done) override;
    void requestsDialog(const std::string& message, const FacebookParameters& parameters, DialogHandler done) override;
    bool canPresentShareDialog() override { return false; }  ///< the desktop has no share sheet
    bool presentShareDialog(const std::string&, const std::optional<std::string>&, const std::string&,
                            std::function<void(ShareResult, std::optional<FacebookError>)>) override
    {
        return false;
    }

    /// The view of the log-in or dialog page up now, or null.
    host::WebView* dialogView() const { return m_view.get(); }

    static constexpr int kFriendsPageSize = 100;
    static constexpr int kMaxFriendsPages = 100;

private:
    enum class DialogKind
    {
        Login,
        Permissions,
        Feed,
        Requests,
    };
    struct Dialog
    {
        DialogKind kind = DialogKind::Login;
        std::vector<std::string> permissions;
        ErrorHandler permissionsDone;
        DialogHandler dialogDone;
    };

    void showDialog(const std::string& url, Dialog dialog);
    /// The page went to the redirect address (or failed to load: `url` empty, `loadError` set).
    void finishDialog(const std::string& url, std::optional<FacebookError> loadError);
    void setSession(const std::string& token, const std::vector<std::string>& permissions);
    void forgetSession(bool clearStored);
    bool loadStoredSession();
    std::string keychainItem() const;

    /// Runs `job` on the request thread.
    void runLater(std::function<void()> job);
    void workerLoop();
    /// One Graph exchange: the answer mapped to (result, error).
    std::pair<std::optional<Json::Value>, std::optional<FacebookError>> exchange(const std::string& method,
                                                                                 const std::string& url,
                                                                                 const FacebookParameters& parameters);
    std::string graphUrl(const std::string& path) const;

    const std::string m_baseUrl;  ///< without a final '/'
    const std::string m_appId;

    mutable std::mutex m_sessionMutex;  ///< the token is read on the request thread
    std::optional<std::string> m_token;
    std::vector<std::string> m_permissions;
    FacebookSessionState m_state = FacebookSessionState::Created;
    StateHandler m_stateHandler;

    std::unique_ptr<host::WebView> m_view;
    std::vector<std::unique_ptr<host::WebView>> m_closedViews;  ///< closed from inside their own events
    std::optional<Dialog> m_dialog;

    std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace sociallib
