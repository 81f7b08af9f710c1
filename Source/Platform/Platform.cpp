/*
 * Carries the game's plain-typed calls to the host layer, the application delegate and the helpers
 * for links, reports and films. Three flows keep state between calls: SetSharePhotoImage fills the
 * picture and file name that ShowSharePhoto and GetLastPhotoFile read, one slot holds the running
 * background task, and SendLaunchReport must fill the report slot before SendResumeReport has an
 * effect. The store links start from the ad server's address and a query template, which
 * CreateLink joins; an empty address ends the call before anything is built or opened.
 */
#include "Platform/Platform.h"

#include "App/Core/Log.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/CSocialManager.h"
#include "Online/GameIdentification.h"
#include "Platform/DeviceModel.h"
#include "Platform/GameCenterViewController.h"
#include "Platform/MoviePlayer.h"
#include "Platform/NewDelegate.h"
#include "Platform/PlatformServices.h"
#include "Platform/RateGameInterface.h"
#include "Platform/SendInfoInterface.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/UrlEncoding.h"
#include "dravo/iphone/AppDelegate.h"
#include "host/Alerts.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/KeyValueStore.h"
#include "host/Notifications.h"
#include "host/Reachability.h"
#include "host/Screens.h"
#include "ombrel/IDevice.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IWriteFile.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/image/IImageWriter.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

namespace
{

// Doubles as the empty state of the slot and as the answer BeginBackgroundTask gives when it
// refuses.
constexpr int kNoBackgroundTask = -1;
constexpr int kShareBitsPerComponent = 8;
constexpr int kShareBitsPerPixel = 24;
constexpr const char* kPhotoFolder = "Photos";
// Holds kNoBackgroundTask or the id of the one running task. Neither this nor the counter below is
// locked, so both belong to the thread that drives the game.
int g_backgroundTask = kNoBackgroundTask;
// Only grows, so an id is not handed out again after its task has ended.
int g_nextBackgroundTask = 1;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: this form of std::equal takes no end for the second range
    // and would read past a shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 0x7F can
               // be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsOneOf(std::string_view model, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return EqualsIgnoringCase(model, name); });
}

/// What a link may carry as it is: the characters that an address can hold. Every other byte, a blank or one of
/// the UTF-8 sequences of a value, becomes "%XX".
std::string EscapeForAddress(std::string_view text)
{
    // Keeps '&', '=' and '?' so that a whole link can be passed without losing its query
    // structure, and '%' so that "%20" already in the text does not turn into "%2520".
    static constexpr std::string_view kKept = "!#$&'()*+,-./:;=?@[]_~%";
    std::string escaped;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        // The 0x80 test comes first because std::isalnum depends on the locale and might accept a
        // byte of a UTF-8 sequence as a letter.
        if ((byte < 0x80 && std::isalnum(byte)) || kKept.find(c) != std::string_view::npos)
            escaped += c;
        else
        {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Appends three characters, the high half of the byte before the low one: 0xC3 gives
            // 'C' from 12 and '3' from 3, so "é" (C3 A9) becomes "%C3%A9".
            escaped += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return escaped;
}

/// The photo album's next free file name, "speedhall_<number>.png"; empty when the album cannot be made.
std::string NextPhotoFileName()
{
    const std::filesystem::path folder =
        std::filesystem::path(host::GetDirectory(host::Directory::Documents)) / kPhotoFolder;
    std::error_code error;
    // An existing folder is not an error here, so the same call serves the first picture and all
    // later ones.
    std::filesystem::create_directories(folder, error);
    if (error)
        return {};
    // Counts up from 1 and takes the first gap: with files 1, 2 and 4 present the answer is number
    // 3. The name is not reserved; the file comes into being only when WriteImage opens it.
    for (int number = 1;; ++number)
    {
        std::filesystem::path file = folder / ("speedhall_" + std::to_string(number) + ".png");
        // A missing file leaves `error` clear, so a set error means the lookup itself failed. The
        // loop must then stop, since every further number could fail the same way.
        if (!std::filesystem::exists(file, error) && !error)
            return file.string();
        if (error)
            return {};
    }
}

/// Writes the image with the first of the driver's writers that takes the file's name.
bool WriteImage(ombrel::video::IVideoDriver& driver, const ombrel::video::CImage& image, const std::string& file)
{
    ombrel::IDevice* device = driver.getDevice();
    const boost::intrusive_ptr<ombrel::io::IWriteFile> out =
        device ? device->getFileSystem()->createWriteFile(file) : nullptr;
    // Reached with a null `out` both when the driver has no device and when the file could not be
    // created.
    if (!out)
        return false;
    // The writers are tried in the texture manager's order and the file name alone decides, so the
    // ".png" ending from NextPhotoFileName selects the format.
    for (const auto& writer : driver.getTextureManager()->getWriters())
        if (writer->acceptsFileName(file))
            return writer->writeImage(*out, image);
    return false;
}

}  // namespace

namespace Platform
{

// Works from specific to general: exact names first, then a family prefix for phones and pods.
// "iPhone5,2" gives IPhone5, while an unlisted "iPhone9,9" falls through to IPhoneOther. The
// tablets have no such general case, so an unlisted "iPad4,1" ends as UnknownDevice.
int GetPlatformCode(const std::string& model)
{
    if (IsOneOf(model, {"iPhone1,1"}))
        return IPhone1G;
    if (IsOneOf(model, {"iPhone1,2"}))
        return IPhone3G;
    if (IsOneOf(model, {"iPhone2,1"}))
        return IPhone3GS;
    if (IsOneOf(model, {"iPhone3,1", "iPhone3,2", "iPhone3,3"}))
        return IPhone4;
    if (IsOneOf(model, {"iPhone4,1"}))
        return IPhone4S;
    if (IsOneOf(model, {"iPhone5,1", "iPhone5,2"}))
        return IPhone5;
    // Must stay below the exact phone names, or it would swallow all of them.
    if (StartsWith(model, "iPhone"))
        return IPhoneOther;
    if (IsOneOf(model, {"iPod1,1"}))
        return IPod1G;
    if (IsOneOf(model, {"iPod2,1"}))
        return IPod2G;
    if (IsOneOf(model, {"iPod3,1"}))
        return IPod3G;
    if (IsOneOf(model, {"iPod4,1"}))
        return IPod4G;
    if (IsOneOf(model, {"iPod5,1"}))
        return IPod5G;
    if (StartsWith(model, "iPod"))
        return IPodOther;
    if (IsOneOf(model, {"iPad1,1"}))
        return IPad1;
    // Has to precede the "iPad2" prefix test below, which these three models also match and which
    // would report them as IPad2.
    if (StartsWith(model, "iPad2,5") || StartsWith(model, "iPad2,6") || StartsWith(model, "iPad2,7"))
        return IPadMini;
    if (StartsWith(model, "iPad2"))
        return IPad2;
    if (IsOneOf(model, {"iPad3,1", "iPad3,2", "iPad3,3"}))
        return IPad3;
    if (IsOneOf(model, {"iPad3,4", "iPad3,5", "iPad3,6"}))
        return IPad4;
    return UnknownDevice;
}

int GetPlatform()
{
    return GetPlatformCode(host::Device().machine);
}

// The leading `::` in the body picks the system call. The result is passed on unchanged: the
// number of ready descriptors, 0 on a timeout, or -1 with errno set.
int Poll(pollfd* descriptors, unsigned count, int timeoutMs)
{
    return ::poll(descriptors, count, timeoutMs);
}

int GetDeviceOrientation()
{
    return g_deviceOrientation;
}

std::string GetCachesPath()
{
    // The trailing slash lets callers append a file name directly.
    return host::GetDirectory(host::Directory::Caches) + "/";
}

std::string GetPreferredLanguage()
{
    // A stored setting wins over the system locale and is returned whole, so "pt-BR" keeps its
    // region. A missing or empty entry falls back to the bare language code of the device.
    if (std::optional<std::string> stored = host::UserDefaults().GetString("AppleLanguages");
        stored && !stored->empty())
        return *stored;
    return host::Device().locale.languageCode;
}

int GetScreenCount()
{
    return host::ScreenCount();
}

const char* GetPushState()
{
    // The pointer refers to the global string's own buffer, so it is valid only until g_pushToken
    // is next changed. Copy the text to keep it.
    return g_pushToken.c_str();
}

bool IsLocalMultiplayerAvailable()
{
    // The peer-to-peer session class of the phone does not exist here.
    return false;
}

// Translates the framework's 4 and 8 into the delegate's 3 and 4, ignoring other values. A repeat
// of the current orientation ends early, so the views are touched only on a real change;
// g_delegateOrientation starts at 0, which lets the first valid call through.
void SetGameOrientation(int frameworkOrientation)
{
    int orientation = 0;
    if (frameworkOrientation == 4)
        orientation = 3;
    else if (frameworkOrientation == 8)
        orientation = 4;
    else
        return;
    if (orientation == g_delegateOrientation)
        return;
    // Both globals are recorded before the log-in check, so they hold the new orientation even
    // when the views are left as they are.
    g_delegateOrientation = orientation;
    g_gameOrientation = orientation;
    // On a phone Game Center's log-in sheet keeps the views as they are while it is up.
    if (!IsTablet(GameApp::GetDeviceType()) && CSocialManager::FindInstance() && IsGameCenterLoginPresented())
        return;
    if (NewDelegate* delegate = NewDelegate::sharedInstance())
        delegate->setGameOrientation(orientation);
}

uint64_t GetFreeSpace(const std::string& path)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    // `available` counts what an ordinary process may use, which can be less than all free blocks.
    // A failed query, such as for a path that does not exist, yields 0 and so reads as a full
    // disk.
    return error ? 0 : static_cast<uint64_t>(space.available);
}

// Without a delegate this does nothing, and HideLogo behaves the same way.
void ShowLogo()
{
    if (NewDelegate* delegate = NewDelegate::sharedInstance())
        delegate->showCorvantiLogo();
}

void HideLogo()
{
    if (NewDelegate* delegate = NewDelegate::sharedInstance())
        delegate->hideCorvantiLogo();
}

void CreateAdViewController()
{
    if (dravo::AppDelegate* delegate = dravo::AppDelegate::GetInstance())
        delegate->CreateAdViewController();
}

// The order of the buttons carries the meaning: cancel is index 0 and update is index 1, the one
// that opens the link. Swapping the labels in the list means changing the test in the callback
// too.
void ShowUpdateAlert(const char* message, const char* updateButton, const char* cancelButton)
{
    LogInfo("Showing optional update version message");
    host::ShowAlert({"",
                     message ? message : "",
                     {cancelButton ? cancelButton : "", updateButton ? updateButton : ""},
                     [](int index) {
                         if (index == 1)
                             OpenUpdateLink();
                     }});
}

// With a single button there is nothing to decline, so the callback ignores the index and opens
// the link however the alert is answered.
void ShowUpdateAlertSingle(const char* message, const char* button)
{
    LogInfo("Showing optional update version message");
    host::ShowAlert({"", message ? message : "", {button ? button : ""}, [](int) { OpenUpdateLink(); }});
}

// Reads its four texts from g_challengeAlertTexts, which must be filled beforehand. The answer
// comes back through g_challengePushHandled rather than a return value, and only the OK button at
// index 1 sets it.
void ShowChallengeAlert()
{
    LogInfo("Showing challenge alert view from PN");
    host::ShowAlert({g_challengeAlertTexts[0],
                     g_challengeAlertTexts[1],
                     {g_challengeAlertTexts[2], g_challengeAlertTexts[3]},
                     [](int index) {
                         if (index == 1)
                             g_challengePushHandled = true;
                     }});
}

void ShowMessage(const char* title, const char* message)
{
    host::ShowAlert({title ? title : "", message ? message : "", {"OK"}, nullptr});
}

namespace
{

// The capital words after the equals signs are placeholders for the link builder. "ctg=UPDATE" is
// fixed here, whereas the promotion template leaves CATEGORY open.
constexpr const char* kUpdateTemplate =
    "from=FROMGAME&op=IPHO&pp=1&t=game&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f=FIRMWARE"
    "&udid=UDIDPHONE&ctg=UPDATE&idfa=D_IDFA&idfv=D_IDFV";
constexpr const char* kPromotionTemplate =
    "from=FROMGAME&op=IPHO&pp=1&game=TOGAME&ctg=CATEGORY&ctg_source=1&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE"
    "&f=FIRMWARE&udid=UDIDPHONE&idfa=D_IDFA&idfv=D_IDFV";
constexpr const char* kRateTemplate =
    "from=FROMGAME&op=IPHO&pp=1&t=review&game=TOGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&f=FIRMWARE"
    "&udid=UDIDPHONE&ctg=GAME_REVIEW&idfa=D_IDFA&idfv=D_IDFV";

/// The redirect service's address; empty when none is configured, and then no link opens.
std::string RedirectService()
{
    return AdDeployment::Shared().adServer;
}

}  // namespace

void OpenUpdateLink()
{
    LogInfo("Opening App Store");
    const std::string server = RedirectService();
    if (server.empty())
        return;
    // The product code is passed twice because the game is both the source and the target of its
    // own update.
    const std::string link = rateGameInterface::CreateLink(server + "/redir/?data=%@&enc=2", kUpdateTemplate,
                                                           static_cast<int>(GetCurrentProfile().GetLanguage()),
                                                           GetProductCode(), GetProductCode(), GetGameVersion(), "");
    if (!link.empty())
        rateGameInterface::shared().ExecuteLink(link, "", "");
}

// `update` switches the template. The update template has no CATEGORY placeholder, so `category`
// only finds a place in the promotion link. The two texts go to ExecuteLink, not into the link.
void OpenPromotionLink(int languageIndex, const char* sourceCode, const char* targetCode, const char* gameVersion,
                       const char* cancelText, const char* titleText, const char* category, bool update)
{
    LogInfo("Opening App Store");
    const std::string server = RedirectService();
    if (server.empty())
        return;
    // The codes come from a push notification's payload; the link builder escapes them into the query.
    const std::string link =
        rateGameInterface::CreateLink(server + "/redir/?data=%@&enc=2", update ? kUpdateTemplate : kPromotionTemplate,
                                      languageIndex, sourceCode ? sourceCode : "", targetCode ? targetCode : "",
                                      gameVersion ? gameVersion : "", category ? category : "");
    if (!link.empty())
        rateGameInterface::shared().ExecuteLink(link, cancelText ? cancelText : "", titleText ? titleText : "");
}

void RateGame(int languageIndex, const char* productCode, const char* gameVersion, const char* cancelText,
              const char* titleText)
{
    LogInfo("Redirecting user to rate game!");
    const std::string server = RedirectService();
    if (server.empty())
        return;
    const std::string link =
        rateGameInterface::CreateLink(server + "/redir/?", kRateTemplate, languageIndex, productCode ? productCode : "",
                                      gameVersion ? gameVersion : "");
    LogInfo("Rate the game link: %s", link.c_str());
    rateGameInterface::shared().ExecuteLink(link, cancelText ? cancelText : "", titleText ? titleText : "");
}

void GetAppStoreLink(std::string& link, int languageIndex, const char* productCode, const char* gameVersion)
{
    // Cleared before the server check, so a caller that reuses its string gets an empty one rather
    // than an old link.
    link.clear();
    const std::string server = RedirectService();
    if (server.empty())
        return;
    link = rateGameInterface::CreateLink(server + "/redir/", "?from=FROMGAME&op=IPHO&game=TOGAME&ctg=FBOOK",
                                         languageIndex, productCode ? productCode : "", gameVersion ? gameVersion : "");
    LogInfo("appstore game link: %s", link.c_str());
}

// Builds its link here instead of through CreateLink, and takes the address from
// host::ServerAddress() instead of the ad settings behind the store links. Placeholders are filled
// first and the whole link is escaped last, so that blanks or non-ASCII bytes in the values are
// covered too.
std::string MakePrivacyPolicyLink(const char* productCode, const char* gameVersion, int languageIndex)
{
    // The position is the language index, so the order must not change. An index outside 0 to 12
    // takes entry 1, "EN".
    static constexpr std::array<const char*, 13> kLanguageCodes = {"ID", "EN", "FR", "DE", "SP", "IT", "JP",
                                                                   "BR", "CN", "KO", "RU", "TR", "AR"};
    static constexpr const char* kNoIdentifier = "00000000-0000-0000-0000-000000000000";
    const std::string server = host::ServerAddress();
    if (server.empty())
        return {};

    std::string link = server + "/redir/?" +
                       "from=SOURCEGAMECODE&op=IPHO&game=SOURCEGAMECODE&ctg=PRIVACY&ver=GAMEVERSION&lg=LANGCODE"
                       "&country=COUNTRYOFDEVICE&d=DEVICETYPE&f=FIRMWARE&udid=IMEICODE&idfa=D_IDFA&idfv=D_IDFV";
    const bool knownLanguage = languageIndex >= 0 && languageIndex < static_cast<int>(kLanguageCodes.size());
    const std::string advertising = host::AdvertisingIdentifier();
    const std::string vendor = host::VendorIdentifier();
    const std::pair<std::string_view, std::string> fields[] = {
        {"SOURCEGAMECODE", productCode ? productCode : ""},
        {"GAMEVERSION", gameVersion ? gameVersion : ""},
        {"LANGCODE", kLanguageCodes[knownLanguage ? static_cast<size_t>(languageIndex) : 1]},
        {"DEVICETYPE", host::Device().machine},
        {"FIRMWARE", host::Device().systemVersion},
        {"COUNTRYOFDEVICE", host::Device().locale.countryCode},
        {"IMEICODE", GameApp::GetMacAddress()},
        {"D_IDFA", advertising.empty() ? kNoIdentifier : advertising},
        {"D_IDFV", vendor.empty() ? kNoIdentifier : vendor},
    };
    // Replaces every occurrence, since SOURCEGAMECODE stands in the link twice. The search resumes
    // behind the inserted value, so a value that contains its own placeholder cannot cause an
    // endless loop.
    for (const auto& [placeholder, value] : fields)
        for (size_t at = link.find(placeholder); at != std::string::npos;
             at = link.find(placeholder, at + value.size()))
            link.replace(at, placeholder.size(), value);
    return EscapeForAddress(link);
}

void OpenPrivacyPolicy(const char* productCode, const char* gameVersion, int languageIndex)
{
    // The redirect service's address is a setting; without one there is no page to open.
    const std::string link = MakePrivacyPolicyLink(productCode, gameVersion, languageIndex);
    LogInfo("Privacy policy link: %s", link.empty() ? "none is configured" : link.c_str());
    if (!link.empty())
        host::OpenUrl(link);
}

namespace
{

std::string g_lastPhotoFile;
/// The last screenshot taken for sharing; null before the first.
ombrel::video::ImagePtr g_shareImage;

std::string PlatformText(int id)
{
    // Yields an empty string both before the string manager exists and for an id without text.
    const char* text = g_stringManager ? g_stringManager->GetText(id) : nullptr;
    return text ? text : "";
}

}  // namespace

const std::string& GetLastPhotoFile()
{
    return g_lastPhotoFile;
}

// Keeps a copy of the picture for the share view and then tries to store it in the album. The two
// results are independent: when the album fails, g_shareImage still holds the new picture while
// the last file name stays empty.
void SetSharePhotoImage(const uint8_t* pixels, int width, int height, int bitsPerComponent, int bitsPerPixel)
{
    // Cleared up front so that every failure path below leaves it empty instead of naming an older
    // picture.
    g_lastPhotoFile.clear();
    if (bitsPerComponent != kShareBitsPerComponent || bitsPerPixel != kShareBitsPerPixel || width <= 0 || height <= 0)
    {
        LogError("share image: %d by %d pixels of %d bits in %d-bit components cannot be taken", width, height,
                 bitsPerPixel, bitsPerComponent);
        return;
    }
    LogInfo("width=%d, height: %d", width, height);

    ombrel::video::IVideoDriver* driver = PlatformServices::Get().GetVideoDriver();
    const std::string file = NextPhotoFileName();
    // 24 / 8 gives 3 bytes per pixel, so 1024 by 768 needs 2,359,296 bytes. The rows must be
    // packed without padding. Widening to size_t before multiplying keeps large pictures from
    // overflowing an int.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * (bitsPerPixel / bitsPerComponent);
    const ombrel::video::ImagePtr image = ombrel::video::CImage::createFromData(
        ombrel::video::E_PIXEL_FORMAT::R8G8B8, {width, height}, std::vector<uint8_t>(pixels, pixels + bytes));
    g_shareImage = image;
    // The order of the tests matters: the driver and the image are dereferenced only after both
    // are known to exist.
    if (!driver || file.empty() || !image || !WriteImage(*driver, *image, file))
        LogError("%s: the screenshot could not be added to the photo album", file.c_str());
    else
        g_lastPhotoFile = file;
}

void ShowSharePhoto(const char* message)
{
    constexpr int kCancelText = 0x30000 | 29;
    constexpr int kShareText = 64;
    // Passes g_shareImage as it is, which is null when no screenshot has been taken yet.
    GameCenterViewController::Instance().showSharePhotoView(message ? message : "", PlatformText(kCancelText),
                                                            PlatformText(kShareText), g_shareImage);
}

// Only one task can run at a time. The first call returns 1, a second one before the end returns
// -1 and leaves the first running, and after EndBackgroundTask the next call returns 2.
int BeginBackgroundTask()
{
    if (g_backgroundTask != kNoBackgroundTask)
        return kNoBackgroundTask;
    g_backgroundTask = g_nextBackgroundTask++;
    return g_backgroundTask;
}

// Takes no id because there is only one slot; calling it when nothing runs changes nothing.
void EndBackgroundTask()
{
    g_backgroundTask = kNoBackgroundTask;
}

void EndBackgroundTaskNow()
{
    g_backgroundTask = kNoBackgroundTask;
}

void ScheduleLocalNotification(const char* body, const char* action, const char* userInfoKey, const char* userInfoValue,
                               int delaySeconds)
{
    host::LocalNotification notification;
    // The delay is turned into an absolute calendar time at the moment of the call, so 3600 means
    // one hour from now.
    notification.fireTime = host::CalendarSeconds() + delaySeconds;
    notification.body = body ? body : "";
    notification.action = action ? action : "";
    // A key without a value, or a value without a key, is dropped and the notification is still
    // scheduled.
    if (userInfoKey && userInfoValue)
        notification.userInfo[userInfoKey] = userInfoValue;
    host::ScheduleLocalNotification(std::move(notification));
}

void CancelAllLocalNotifications()
{
    host::CancelAllLocalNotifications();
}

void SendLaunchReport(int languageIndex, const char* gameVersion, const char* gameCode, int productId)
{
    // A reference to the shared slot, not a copy: the assignment below replaces the report held
    // there, which is what SendResumeReport later looks for.
    std::shared_ptr<sendInfoInterface>& report = sendInfoInterface::BridgeReport();
    report = sendInfoInterface::Create();
    LogDebug("QZX Tracking START");
    report->QZXSendGameInfo(ToServiceLanguageIndex(languageIndex), gameVersion, gameCode ? gameCode : "", false,
                            productId);
}

void SendResumeReport(int languageIndex, const char* gameVersion, const char* gameCode, int productId)
{
    std::shared_ptr<sendInfoInterface>& report = sendInfoInterface::BridgeReport();
    // An empty slot means no launch report was made, and then a resume is not reported either.
    // Otherwise a fresh object replaces the old one, and the `true` below marks the report as a
    // resume.
    if (!report)
        return;
    report = sendInfoInterface::Create();
    LogDebug("QZX TRACKING Resume");
    report->QZXSendGameInfo(ToServiceLanguageIndex(languageIndex), gameVersion, gameCode ? gameCode : "", true,
                            productId);
}

void EnableMotionSensors(int /*on*/)
{
    // Nothing switches the motion-control flag on, so the accelerometer stays the only motion source.
}

bool PlayMovie(const char* fileName, bool hideControls)
{
    // The old player is released before anything else, so even a null file name ends the previous
    // film's player.
    g_moviePlayer.reset();
    if (!fileName)
        return false;
    g_moviePlayer = MoviePlayer::initWithFile(fileName, hideControls);
    return g_moviePlayer != nullptr;
}

void StopMovie()
{
    // The player object is kept here; the next PlayMovie releases it.
    if (g_moviePlayer)
        g_moviePlayer->stopMovie();
}

bool IsWiFiAvailable()
{
    return host::GetReachability() == host::Reachability::WiFi;
}

bool IsInternetAvailable()
{
    return host::GetReachability() == host::Reachability::Carrier;
}

}  // namespace Platform
