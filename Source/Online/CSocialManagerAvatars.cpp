// The crew friends' pictures, fetched one at a time from their addresses into their avatar files, with the address
// that each file came from kept in "avatars_urls_info.json", so that an unchanged picture is not fetched again.

#include "Online/CSocialManager.h"

#include "Online/COnlineManager.h"
#include "Online/SocialNetwork.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlConnection.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstring>

namespace json = cvwebtools::json;

namespace
{

constexpr const char* kAvatarCacheFile = "avatars_urls_info.json";
/// The longest cache file that is read.
constexpr uint32_t kLongestCache = 0x3FFFFFF;
constexpr int kTimeoutSeconds = 10;
constexpr int64_t kLargestPicture = 4 << 20;

bool IsHttps(const std::string& url)
{
    return url.rfind("https://", 0) == 0;
}

}  // namespace

void CSocialManager::loadAvatarUrlCache()
{
    std::vector<uint8_t> bytes;
    if (!IOManager::ReadFile(GetDocumentFilePath(kAvatarCacheFile), bytes) || bytes.size() < 4)
        return;
    // The file opens with the length of the JSON text in four bytes, lowest first: 2C 01 00 00
    // gives 0x2C + (1 << 8) = 300. The last byte is made unsigned before its shift, since a value
    // of 0x80 or more shifted by 24 would not fit an int.
    const uint32_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // A short or damaged file leaves the cache as it is.
    if (length == 0 || length > kLongestCache || length > bytes.size() - 4)
        return;
    Json::Value cache;
    // Only a JSON object is taken over, because onAvatarDownloaded later assigns members by
    // credential, which JsonCpp does not accept on an array or a string.
    if (json::Parse(std::string(bytes.begin() + 4, bytes.begin() + 4 + length), cache) && cache.isObject())
        m_avatarUrlCache = cache;
}

void CSocialManager::saveAvatarUrlCache() const
{
    const std::string text = Json::FastWriter().write(m_avatarUrlCache);
    const auto length = static_cast<uint32_t>(text.size());
    // The same lowest-first length that loadAvatarUrlCache reads back; the two have to change
    // together.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    IOManager::ReplaceFile(GetDocumentFilePath(kAvatarCacheFile), bytes);
}

// Only arms a pass; the fetching happens in stepAvatarDownloads. A call during a running pass
// changes nothing, so the current index is not lost.
void CSocialManager::startAvatarDownloads()
{
    if (m_avatarDownloadActive)
        return;
    // One before the first player, as the step moves the index on before it looks at a player.
    m_avatarDownloadIndex = -1;
    m_avatarDownloadActive = true;
}

cvwebtools::Result CSocialManager::startAvatarDownload(
    cvwebtools::Result (CSocialManager::*setup)(cvwebtools::UrlRequest&))
{
    m_webTools.Initialize(cvwebtools::CvWebTools::CreationSettings());
    // Pictures come over https only, within ten seconds and four megabytes, and are not redirected elsewhere.
    cvwebtools::UrlConnectionSettings settings;
    settings.m_followRedirects = false;
    settings.m_connectTimeout = kTimeoutSeconds;
    settings.m_transferTimeout = kTimeoutSeconds;
    settings.m_maxBodyBytes = kLargestPicture;
    m_connection = m_webTools.CreateUrlConnection(settings);
    m_request = m_webTools.CreateUrlRequest();
    if (const cvwebtools::Result result = (this->*setup)(m_request); result != cvwebtools::Result::Ok)
        return result;
    if (const cvwebtools::Result result = m_connection.StartRequest(m_request); result != cvwebtools::Result::Ok)
        return result;
    m_avatarDownloadActive = true;
    return cvwebtools::Result::Ok;
}

cvwebtools::Result CSocialManager::setupAvatarRequest(cvwebtools::UrlRequest& request)
{
    // The index counts all crew players, fixed ones included, so every lookup of the pass has to
    // give false for friendsOnly.
    const std::string url = getCrewPlayerAvatar(m_avatarDownloadIndex, false);
    if (!IsHttps(url))
        return cvwebtools::Result::InvalidArgument;
    if (const cvwebtools::Result result = request.SetUrl(url, 0); result != cvwebtools::Result::Ok)
        return result;
    return request.SetMethod(cvwebtools::UrlRequest::Get);
}

// Stores the picture of the player at m_avatarDownloadIndex, so it has to run before the index
// moves on. An invalid or failed response stores nothing and leaves the cache entry alone, but the
// connection is still released.
cvwebtools::Result CSocialManager::onAvatarDownloaded(cvwebtools::UrlResponse response)
{
    if (response.IsValid() && !response.IsHTTPError())
    {
        const uint8_t* data = nullptr;
        int size = 0;
        if (const cvwebtools::Result result = response.GetData(data, size); result != cvwebtools::Result::Ok)
            return result;
        const std::string credential = getCrewPlayerCredential(m_avatarDownloadIndex, false);
        const std::string path = GetAvatarFilePath(credential);
        // The file is written whole; only then does the cache name the address it came from.
        if (!path.empty() && IOManager::ReplaceFile(path, {data, static_cast<size_t>(size)}))
            m_avatarUrlCache[credential] = getCrewPlayerAvatar(m_avatarDownloadIndex, false);
    }
    // The handles made by the web tools are let go before the tools themselves shut down.
    m_connection = {};
    m_request = {};
    m_response = {};
    m_webTools.Shutdown();
    return cvwebtools::Result::Ok;
}

bool CSocialManager::needsAvatarDownload(int32_t index) const
{
    const std::string avatar = getCrewPlayerAvatar(index, false);
    if (avatar.empty())
        return false;
    if (getCrewPlayerAvatarPath(index, false).empty())
        return true;
    const std::string credential = getCrewPlayerCredential(index, false);
    // The kept address is compared with the present one, so a friend who changes the picture no
    // longer matches and is fetched again. With no cache yet, nobody counts as cached.
    const bool cached =
        !m_avatarUrlCache.isNull() && json::AsString(json::Member(m_avatarUrlCache, credential.c_str())) == avatar;
    return !(isCrewPlayerFixed(index) || cached);
}

// Meant to be called repeatedly: each call either waits for the running transfer, or finishes it
// and starts the next one or ends the pass. It does not read m_avatarDownloadActive, so a call
// between passes would begin a new scan.
void CSocialManager::stepAvatarDownloads()
{
    if (m_connection.IsValid() && m_connection.IsRunning())
        return;
    // On the first step of a pass there is no connection yet; the empty response makes
    // onAvatarDownloaded store nothing while the index is still -1.
    m_response = m_connection.IsValid() ? m_connection.GetUrlResponse() : cvwebtools::UrlResponse();
    onAvatarDownloaded(m_response);
    const int32_t count = getCrewPlayerCount(false);
    // The index moves at least once, so a picture that failed is not asked for again in the same
    // pass. From -1, with players 0 to 2 fixed and player 3 in need of a picture, it stops at 3.
    do
        ++m_avatarDownloadIndex;
    while (m_avatarDownloadIndex < count && !needsAvatarDownload(m_avatarDownloadIndex));
    if (m_avatarDownloadIndex < count)
    {
        startAvatarDownload(&CSocialManager::setupAvatarRequest);
        return;
    }
    // The cache is written once, when the index has reached the count, and not after each picture.
    saveAvatarUrlCache();
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setConfigRefreshNeeded();
    m_avatarDownloadActive = false;
    m_avatarDownloadIndex = -1;
}
