#pragma once

#include <cstdint>
#include <string>

struct pollfd;

/// The flat bridge through which the game reaches the platform's services. Plain types only; every caller in the game
/// goes through it. For the thread that drives the game.
namespace Platform
{

// Device, paths and system

/// The device model index from the hardware model text; -1 for a model the game does not know.
int GetPlatform();
/// The model index of a hardware model text such as "iPad2,5".
int GetPlatformCode(const std::string& model);
int GetDeviceOrientation();
/// The home directory followed by "/Library/Caches/".
std::string GetCachesPath();
/// The first of the user's preferred languages, such as "pt-BR".
std::string GetPreferredLanguage();
int GetScreenCount();
/// The device's push-notification token; empty when there is none.
const char* GetPushState();
/// The online account's name, which the in-game browser sends with its requests.
bool IsLocalMultiplayerAvailable();
/// 4 or 8, the framework's two landscape orientations.
void SetGameOrientation(int frameworkOrientation);
/// Bytes free on the file system that holds the saves.
uint64_t GetFreeSpace(const std::string& path);
/// The system's `poll`: waits up to `timeoutMs` for the descriptors; the local multiplayer transport's sockets.
int Poll(pollfd* descriptors, unsigned count, int timeoutMs);

// Start-up and views

void ShowLogo();
void HideLogo();
void CreateAdViewController();

// Alerts

void ShowUpdateAlert(const char* message, const char* updateButton, const char* cancelButton);
void ShowUpdateAlertSingle(const char* message, const char* button);
void ShowChallengeAlert();
/// A plain message with one button, for failures the player must know of.
void ShowMessage(const char* title, const char* message);

// Links

void OpenUpdateLink();
/// Another game of the maker's, or with `update` this one's update, through the redirect service; nothing without a
/// server address.
void OpenPromotionLink(int languageIndex, const char* sourceCode, const char* targetCode, const char* gameVersion,
                       const char* cancelText, const char* titleText, const char* category, bool update);
/// The privacy-policy page of the redirect service, addressed with the game's, the device's and the language's codes;
/// empty without a server address.
std::string MakePrivacyPolicyLink(const char* productCode, const char* gameVersion, int languageIndex);
void OpenPrivacyPolicy(const char* productCode, const char* gameVersion, int languageIndex);
/// The store's page of the game, where the player can rate it; the texts are those of the confirmation.
void RateGame(int languageIndex, const char* productCode, const char* gameVersion, const char* cancelText,
              const char* titleText);
/// The store's page of the game through the redirect service, for posts that link to the game; empty without a
/// server address.
void GetAppStoreLink(std::string& link, int languageIndex, const char* productCode, const char* gameVersion);
/// The customer-care page in the in-game browser.
void ShowCustomerCare();

// Sharing

/// Takes the picture of a screenshot as the one to share: rows of `width` pixels of `bitsPerPixel / bitsPerComponent`
/// components, top row first; the screenshots pass 8 and 24. The desktop's share view is the photo album, so the
/// picture is added there as a PNG file. Only pictures of three 8-bit components are taken.
void SetSharePhotoImage(const uint8_t* pixels, int width, int height, int bitsPerComponent, int bitsPerPixel);
/// The file of the last picture that the photo album took in this run; empty before the first, or after a failure.
const std::string& GetLastPhotoFile();
/// The platform's share view with the message and the last screenshot. The desktop has none: the screenshot is in the
/// photo album already, and the message goes to the log.
void ShowSharePhoto(const char* message);

// Cross-promotion, welcome screen, in-game browser, ads. The language index is the service language index.

/// Gives the welcome screen the game version and makes it the CRM's pop-up view.
void InitWelcomeScreen();
void SetWelcomeScreenLanguage(int languageIndex);
/// While the welcome screen is open and on screen.
bool IsWelcomeScreenShown();
void InitInGameBrowser(const char* gameVersion, int languageIndex);
void SetBrowserAnonymousAccount(const char* account);
void SetBrowserFacebookId(const char* id);
void SetBrowserGameCenterId(const char* id);
bool IsInGameBrowserShown();
/// Starts the ad networks with the service language index, the game version and the product code.
void InitAdServer();
/// Asks whether free-cash offers exist, without showing any.
void CheckFreeCash(int languageIndex, const char* productCode);
bool IsShowingFreeCash();
/// Registers the game's interstitial callback, which reaches the ad placement manager.
void SetInterstitialCallback();
void ShowInterstitial(int languageIndex, const char* productCode);

// Background tasks: the id, or -1 when one runs already

int BeginBackgroundTask();
void EndBackgroundTask();
void EndBackgroundTaskNow();

// Notifications

void ScheduleLocalNotification(const char* body, const char* action, const char* userInfoKey, const char* userInfoValue,
                               int delaySeconds);
void CancelAllLocalNotifications();

// Reports, motion, movies

void SendLaunchReport(int languageIndex, const char* gameVersion, const char* gameCode, int productId);
void SendResumeReport(int languageIndex, const char* gameVersion, const char* gameCode, int productId);
void EnableMotionSensors(int on);
/// Releases the film that played last and plays the file over the whole window, with the skip overlay unless
/// `hideControls`. False, with the reason logged, when the file cannot be opened as a film.
bool PlayMovie(const char* fileName, bool hideControls);
/// Stops the current film, if any.
void StopMovie();

// Network reachability

/// Reachable over a local Wi-Fi network.
bool IsWiFiAvailable();
/// Reachable over the carrier's data network.
bool IsInternetAvailable();

}  // namespace Platform
