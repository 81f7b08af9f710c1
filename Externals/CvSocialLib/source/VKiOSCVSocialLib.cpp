/*
 * Runs the VK log-in in a web view, keeps the resulting token between runs, and uploads pictures
 * as multipart posts. A VkScreen restores a stored log-in when it is constructed; otherwise
 * showOnView() opens the authorize page and shouldStartLoad() watches each address until one
 * carries a token or an error. Both outcomes end in quitVK(), which closes the view and makes the
 * screen ready to be opened again. The log-in state itself lives in the VKCVSocialLib singleton,
 * while token, expiry time and user id are stored in the keychain. update() has to be called
 * regularly for the load timeout to work.
 */
#include "sociallib/VKiOSCVSocialLib.h"

#include "HttpExchange.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"
#include "sociallib/VKCVSocialLib.h"

#include "cvwebtools/UrlEncoding.h"

#include "host/Clock.h"
#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <fstream>
#include <sstream>

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";
constexpr host::WebViewFrame kScreenFrame{0, 0, 1136, 640};
constexpr int kUploadTimeoutSeconds = 60;
// Separates the parts of the upload body, so this text must not occur within the picture's own
// bytes.
constexpr const char* kUploadBoundary = "*****gfdalfndaslgbvadfnvldfcndfjgvpweamfcdloaewofcdnpaoedmcloasehfnlcd*****";

// Owns the platform component. It is empty until vkCreatePlatformComponent() runs, and a further
// call replaces and destroys the former component.
std::unique_ptr<VKiOSCVSocialLib> s_current;

std::string Escaped(const std::string& value)
{
    std::string out;
    cvwebtools::UrlEncode(value, out);
    return out;
}

/// The request waiting for the log-in screen: VK's log-in, and no other.
SNSRequestState* PendingLogin()
{
    // Another request may be the active one when the screen closes; null then keeps the callers
    // from finishing or failing it.
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    return facade->isCurrentActiveRequest(CLIENT_SNS_VK, SNS_REQUEST_TYPE_LOGIN)
               ? facade->getCurrentActiveRequestState()
               : nullptr;
}

/// The picture's bytes: an https address is fetched, any other text is a file of this machine.
std::string ReadPhoto(const std::string& photoUrl)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (photoUrl.rfind("https://", 0) == 0)
    {
        const DynamicDataBuffer bytes = Utils::downloadToBuffer(photoUrl);
        return std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getLength());
    }
    const std::string path = photoUrl.rfind("file://", 0) == 0 ? photoUrl.substr(7) : photoUrl;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A file that could not be opened gives an empty string, which vkUploadPhoto() takes as having
    // no picture.
    return file ? bytes.str() : std::string();
}

}  // namespace

// Both markers are required. With "access_token=" and "&", the text
// "access_token=abc&expires_in=60" gives "abc"; without a closing "&" after the value there is no
// result.
std::optional<std::string> VkScreen::stringBetweenString(const std::string& text, const std::string& start,
                                                         const std::string& end)
{
    const size_t from = text.find(start);
    if (from == std::string::npos)
        return std::nullopt;
    const size_t begin = from + start.size();
    const size_t to = text.find(end, begin);
    if (to == std::string::npos)
        return std::nullopt;
    return text.substr(begin, to - begin);
}

VkScreen::VkScreen()
{
    restoreStoredLogin();
}

VkScreen::~VkScreen() = default;

void VkScreen::restoreStoredLogin()
{
    host::KeyValueStore& keychain = host::Keychain();
    std::optional<std::string> token = keychain.GetString(kTokenItem);
    if (!token)
    {
        // A log-in that an older build kept in the user defaults moves into the keychain, once.
        host::KeyValueStore& defaults = host::UserDefaults();
        token = defaults.GetString(kTokenItem);
        if (token)
        {
            for (const char* item : {kTokenItem, kTokenDateItem, kUserIdItem})
            {
                if (const std::optional<std::string> value = defaults.GetString(item))
                    keychain.SetString(item, *value);
                // Removed even if there was nothing to copy, so that no old item stays behind to
                // be picked up at a later start.
                defaults.Remove(item);
            }
        }
    }
    // The stored date is an absolute time in seconds. A missing one counts as 0 and therefore as
    // expired, which leads to the clearing below.
    const int64_t expires = std::atoll(keychain.GetString(kTokenDateItem).value_or("0").c_str());
    if (token && !token->empty() && expires > host::CalendarSeconds())
    {
        VKCVSocialLib* vk = VKCVSocialLib::getInstance();
        vk->m_accessToken = *token;
        vk->m_userId = keychain.GetString(kUserIdItem).value_or("");
        vk->m_isLoggedIn = true;
        return;
    }
    vkClearStoredLogin();
}

void VkScreen::getVKLink()
{
    // The log-in page is asked for over https only.
    _urlAddressVKAuth =
        VKCVSocialLib::apiUrl() + "/oauth/authorize?client_id=" + Escaped(VKCVSocialLib::getInstance()->m_appId) +
        "&scope=wall,photos,friends&redirect_uri=" + Escaped(VKCVSocialLib::oauthUrl() + "/blank.html") +
        "&display=touch&response_type=token";
}

void VkScreen::showOnView()
{
    // A second call while the screen is open must not replace the view and its running log-in.
    if (_isInVKScreen)
        return;
    getVKLink();
    if (_urlAddressVKAuth.rfind("https://", 0) != 0)
    {
        authorizeNotComplete("no VK address is configured");
        return;
    }
    host::WebViewEvents events;
    events.shouldLoad = [this](const host::WebNavigation& navigation) { return shouldStartLoad(navigation.url); };
    // Zero switches the deadline off: a loaded page may wait for the user as long as it likes.
    events.loadFinished = [this] { _welcomeScreenTimer = 0; };
    events.loadFailed = [this](const host::WebLoadError& error) {
        // quitVK() resets the flag, so a late error from a view that is already closed cannot fail
        // a log-in that has ended.
        if (error.interrupted || !_isInVKScreen)
            return;
        quitVK();
        host::LogFormat(host::LogLevel::Debug, kLogSource, "Error:%s", error.description.c_str());
        authorizeNotComplete(error.description);
    };
    // Set before Load(), because the failure handler above ignores errors while the flag is false.
    _isInVKScreen = true;
    _welcomeScreenWebView = host::CreateWebView(std::move(events));
    _welcomeScreenWebView->SetFrame(kScreenFrame);
    host::WebRequest request;
    request.url = _urlAddressVKAuth;
    _welcomeScreenWebView->Load(request);
    _welcomeScreenWebView->SetHidden(false);
}

bool VkScreen::shouldStartLoad(const std::string& url)
{
    // Every navigation starts the time limit afresh, in monotonic milliseconds, so a change of the
    // wall clock does not affect it.
    _welcomeScreenTimer = host::MonotonicMilliseconds() + kLoadTimeoutSeconds * 1000;
    // The address carrying the token is the end of the log-in: its values are taken from the text
    // and false stops the view from loading it.
    if (url.find("access_token=") == std::string::npos)
    {
        if (url.find("error") == std::string::npos)
            return true;
        host::Log(host::LogLevel::Debug, kLogSource, "Error: the log-in page answered an error");
        authorizeNotComplete(url);
        return false;
    }
    VKCVSocialLib* vk = VKCVSocialLib::getInstance();
    host::KeyValueStore& keychain = host::Keychain();
    const std::optional<std::string> token = stringBetweenString(url, "access_token=", "&");
    const size_t userAt = url.rfind("&user_id=");
    const std::string userId = userAt == std::string::npos ? url : url.substr(userAt + 9);
    if (!userId.empty())
    {
        keychain.SetString(kUserIdItem, userId);
        vk->m_userId = userId;
    }
    if (token)
    {
        keychain.SetString(kTokenItem, *token);
        vk->m_accessToken = *token;
        // The reply gives a duration, but a moment is stored: 3600 received at second 1000 is kept
        // as 4600, which restoreStoredLogin() can compare with the current time after a restart.
        if (const std::optional<std::string> seconds = stringBetweenString(url, "expires_in=", "&"))
            keychain.SetString(kTokenDateItem, std::to_string(host::CalendarSeconds() + std::atoll(seconds->c_str())));
    }
    authorizeComplete(token.value_or(""));
    return false;
}

void VkScreen::authorizeComplete(const std::string&)
{
    isAuthorizeComplete = true;
    // Only the log-in that waits for this screen ends here.
    if (SNSRequestState* login = PendingLogin())
        login->finish();
    VKCVSocialLib::getInstance()->m_isLoggedIn = true;
    quitVK();
}

// Also reached from showOnView() before any view exists, which quitVK() allows for.
void VkScreen::authorizeNotComplete(const std::string& message)
{
    if (SNSRequestState* login = PendingLogin())
        login->fail(message);
    VKCVSocialLib::getInstance()->m_isLoggedIn = false;
    quitVK();
}

void VkScreen::quitVK()
{
    host::Log(host::LogLevel::Debug, kLogSource, "WelcomeScreen...");
    _urlAddressVKAuth.clear();
    isAuthorizeComplete = false;
    _isInVKScreen = false;
    _welcomeScreenTimer = 0;
    // Destroying the view here could destroy the handler that is still running. It is hidden and
    // parked instead, until the next closed view takes its place or the screen itself goes.
    if (_welcomeScreenWebView)
    {
        _welcomeScreenWebView->SetHidden(true);
        _closedWebView = std::move(_welcomeScreenWebView);  // this may run inside one of its events
    }
}

void VkScreen::timeout()
{
    quitVK();
    authorizeNotComplete("Login request timed out");
}

void VkScreen::update()
{
    // Zero means that no load is being timed, so it must be tested before the comparison, which it
    // would otherwise always pass.
    if (_welcomeScreenTimer != 0 && host::MonotonicMilliseconds() >= _welcomeScreenTimer)
        timeout();
}

VKiOSCVSocialLib::VKiOSCVSocialLib() : m_VKController(std::make_unique<VkScreen>()) {}

VKiOSCVSocialLib* VKiOSCVSocialLib::current()
{
    return s_current.get();
}

void vkCreatePlatformComponent()
{
    s_current = std::make_unique<VKiOSCVSocialLib>();
}

void vkShowLoginScreen()
{
    if (s_current && s_current->m_VKController)
        s_current->m_VKController->showOnView();
}

void vkClearStoredLogin()
{
    // The host's web view keeps no cookies of its own between runs; the stored log-in is what remains.
    for (const char* item : {VkScreen::kUserIdItem, VkScreen::kTokenItem, VkScreen::kTokenDateItem})
    {
        // Both stores are emptied, since restoreStoredLogin() would move a token left in the user
        // defaults back into the keychain.
        host::Keychain().Remove(item);
        host::UserDefaults().Remove(item);
    }
}

void vkUploadPhoto(std::string& answer, const std::string& photoUrl, const std::string& uploadUrl)
{
    // Cleared first, so that every early return and every failed upload leaves an empty answer for
    // the caller to recognise.
    answer.clear();
    const std::string photo = ReadPhoto(photoUrl);
    if (photo.empty() || uploadUrl.rfind("https://", 0) != 0)
        return;
    HttpExchange upload;
    upload.method = "POST";
    upload.url = uploadUrl;
    upload.headers.emplace_back("Content-Transfer-Encoding", "8bit");
    const std::string boundary = kUploadBoundary;
    std::string contentType = "multipart/form-data;  boundary=";
    contentType.append(boundary);
    upload.headers.emplace_back("Content-Type", contentType);
    std::string& body = upload.body;
    // In the body each delimiter is the boundary from the header with "--" in front, on a line of
    // its own.
    body.append("--").append(boundary).append("\r\n");
    body.append("Content-Disposition: form-data; name=\"photo\"; filename=\"photo.jpg\"\r\n");
    body.append("Content-Type: image/jpg\r\n\r\n").append(photo);
    body.append("\r\n--").append(boundary).append("\r\n");
    HttpExchange::Options options;
    options.timeoutSeconds = kUploadTimeoutSeconds;
    // A reply with status 400 or above is dropped, so error pages are not mistaken for an upload
    // result.
    if (upload.Run(options) && upload.status < 400)
        answer = upload.reply;
}

}  // namespace sociallib
