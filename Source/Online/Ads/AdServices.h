#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

/// One HTTP request at a time for a reward fetcher, polled from the game thread.
class RewardTransport
{
public:
    enum Method : int
    {
        kGet = 1,
        kPost = 2,
    };

    virtual ~RewardTransport() = default;
    /// Starts the request: a GET carries the data after "?", a POST as its body. False when it could not start.
    virtual bool start(Method method, const std::string& url, const std::string& data) = 0;
    virtual bool isRunning() const = 0;
    /// The HTTP status of the finished request; 0 when no answer came.
    virtual int getStatus() const = 0;
    /// The body of the finished request; false when it cannot be read.
    virtual bool getBody(std::string& out) const = 0;
};

/// What the ads code takes from the game: the server's clock, the current profile, the player's standing, the
/// online services' addresses and the device's identifiers. The game fills it in; tests give their own.
class AdServices
{
public:
    virtual ~AdServices() = default;

    /// Seconds since 1970: the device's clock plus the offset to the server's.
    virtual uint32_t getServerTime() = 0;
    virtual int32_t getPlayerLevel() = 0;
    /// 1 when the online profile has spent money, and also when there is no online profile.
    virtual int isPayingPlayer() = 0;
    virtual bool isTutorialDone(int32_t flag) = 0;

    /// The current profile's "pointcut" document, read and written in place.
    virtual Json::Value& getPointcutDocument() = 0;
    /// Asks for the current profile to be written, so that a credit and its record survive together.
    virtual void saveProfile() = 0;

    /// Adds earned cash to the current profile (the day's and the lifetime totals count it).
    virtual void addEarnedCash(int32_t amount) = 0;
    virtual uint32_t getCashBalance() = 0;
    virtual uint32_t getTotalEarnedCash() = 0;
    /// Shows the new balance in the currency bar.
    virtual void refreshCurrencyBar() = 0;
    /// Queues a tracking event; nothing when there is no tracking manager.
    virtual void trackEvent(int32_t eventId, const Json::Value& parameters) = 0;

    /// The address that the online services' lookup gave for a service ("tapjoy", "cvlive-ope"); empty before.
    virtual std::string getServiceAddress(const std::string& service) = 0;
    virtual std::string getProductId() = 0;
    virtual std::string getProductCode() = 0;
    virtual std::string getGameVersion() = 0;
    /// The current language's code, such as "en".
    virtual std::string getLanguageCode() = 0;
    virtual std::string getMacAddress() = 0;
    virtual std::string getAdvertisingId() = 0;
    virtual std::string getVendorId() = 0;

    virtual std::unique_ptr<RewardTransport> createTransport() = 0;
};

/// The platform side of the ads: the ad networks' views, the in-game browser, the welcome screen, the sound and the
/// screens, as the game reaches them. The game fills it in; tests give their own.
class AdPlatform
{
public:
    virtual ~AdPlatform() = default;

    /// Starts the ad networks.
    virtual void initAdServer() = 0;
    /// Asks whether free-cash offers exist.
    virtual void checkFreeCash(int language, const std::string& productCode) = 0;
    /// True while the free-cash offer view is on screen.
    virtual bool isShowingFreeCash() = 0;
    /// Registers `AdInterstitialStateChanged` with the ad view.
    virtual void setInterstitialCallback() = 0;
    virtual void showInterstitial(int language, const std::string& productCode) = 0;
    virtual void showBanner(int language) = 0;
    virtual void hideBanner() = 0;
    virtual void showFreeCash(int language) = 0;
    virtual void initInGameBrowser(const std::string& gameVersion, int language) = 0;
    virtual void setWelcomeScreenLanguage(int language) = 0;
    virtual bool isInGameBrowserShown() = 0;
    /// True while a social-network log-in runs; false when there is no online manager.
    virtual bool isSnsLoginInProgress() = 0;
    /// When the CRM is ready and shuts down cleanly, asks the online manager to start it again.
    virtual void restartCrm() = 0;

    /// The screen (`eMenus`) that the state machine shows now.
    virtual int32_t getCurrentScreen() = 0;
    /// The current game language as a service language index 0-11.
    virtual int getServiceLanguageIndex() = 0;

    enum class SoundState
    {
        None,  ///< there is no sound manager
        Running,
        Suspended,
    };
    virtual SoundState getSoundState() = 0;
    /// Pauses every sound group and suspends the audio engine.
    virtual void suspendSound() = 0;
    /// Resumes the audio engine and the sound groups.
    virtual void resumeSound() = 0;
};
