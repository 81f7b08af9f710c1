#pragma once

#include "host/WebView.h"

#include <memory>
#include <optional>
#include <string>

namespace sociallib
{

/// The VK log-in screen: the OAuth page in the host's web view, whose navigation filter picks the access token out
/// of the redirect. The log-in it receives is kept in the host's keychain and restored at the next start.
class VkScreen
{
public:
    static constexpr const char* kTokenItem = "VKAccessToken";
    static constexpr const char* kTokenDateItem = "VKAccessTokenDate";  ///< expiry, calendar seconds as text
    static constexpr const char* kUserIdItem = "VKAccessUserId";
    static constexpr int kLoadTimeoutSeconds = 15;

    VkScreen();
    ~VkScreen();

    void showOnView();
    void quitVK();
    /// The time-out of a page that did not finish loading.
    void timeout();
    /// The navigation filter: false for the redirect that ends the log-in.
    bool shouldStartLoad(const std::string& url);
    void authorizeComplete(const std::string& token);
    void authorizeNotComplete(const std::string& message);
    void getVKLink();
    /// Called by the library once per update: the load time-out.
    void update();
    bool isInVKScreen() const { return _isInVKScreen; }
    /// The web view of the log-in page while the screen is up, or null.
    host::WebView* view() const { return _welcomeScreenWebView.get(); }
    const std::string& urlAddressVKAuth() const { return _urlAddressVKAuth; }

    /// The text between the first `start` and the next `end` after it; none when either is missing.
    static std::optional<std::string> stringBetweenString(const std::string& text, const std::string& start,
                                                          const std::string& end);

private:
    void restoreStoredLogin();

    std::unique_ptr<host::WebView> _welcomeScreenWebView;
    std::unique_ptr<host::WebView> _closedWebView;  ///< closed from inside one of its own events
    std::string _urlAddressVKAuth;
    bool isAuthorizeComplete = false;
    bool _isInVKScreen = false;
    uint64_t _welcomeScreenTimer = 0;  ///< monotonic ms at which the page load times out; 0 when not running
};

/// The platform side of VK: its log-in screen.
class VKiOSCVSocialLib
{
public:
    VKiOSCVSocialLib();
    static VKiOSCVSocialLib* current();

    std::unique_ptr<VkScreen> m_VKController;
};

void vkCreatePlatformComponent();
void vkShowLoginScreen();
/// Forgets the stored log-in.
void vkClearStoredLogin();
/// Reads the picture at `photoUrl` (https, or a local file) and posts it as the multipart field "photo" to
/// `uploadUrl`; `answer` is the reply's text, empty when there was none. Blocks the calling thread.
void vkUploadPhoto(std::string& answer, const std::string& photoUrl, const std::string& uploadUrl);

}  // namespace sociallib
