#pragma once

#include "Online/Ads/AdLinkServices.h"
#include "Online/Ads/AdServices.h"

/// The ads' view of the game: the server's clock, the current profile, the online manager's addresses, the device's
/// identifiers and the web tools.
class GameAdServices final : public AdServices
{
public:
    uint32_t getServerTime() override;
    int32_t getPlayerLevel() override;
    int isPayingPlayer() override;
    bool isTutorialDone(int32_t flag) override;
    Json::Value& getPointcutDocument() override;
    void saveProfile() override;
    void addEarnedCash(int32_t amount) override;
    uint32_t getCashBalance() override;
    uint32_t getTotalEarnedCash() override;
    void refreshCurrencyBar() override;
    void trackEvent(int32_t eventId, const Json::Value& parameters) override;
    std::string getServiceAddress(const std::string& service) override;
    std::string getProductId() override;
    std::string getProductCode() override;
    std::string getGameVersion() override;
    std::string getLanguageCode() override;
    std::string getMacAddress() override;
    std::string getAdvertisingId() override;
    std::string getVendorId() override;
    std::unique_ptr<RewardTransport> createTransport() override;
};

/// The platform side as the placement manager reaches it: the platform glue's ad calls, the sound and the screens.
class GameAdPlatform final : public AdPlatform
{
public:
    void initAdServer() override;
    void checkFreeCash(int language, const std::string& productCode) override;
    bool isShowingFreeCash() override;
    void setInterstitialCallback() override;
    void showInterstitial(int language, const std::string& productCode) override;
    void showBanner(int language) override;
    void hideBanner() override;
    void showFreeCash(int language) override;
    void initInGameBrowser(const std::string& gameVersion, int language) override;
    void setWelcomeScreenLanguage(int language) override;
    bool isInGameBrowserShown() override;
    bool isSnsLoginInProgress() override;
    void restartCrm() override;
    int32_t getCurrentScreen() override;
    int getServiceLanguageIndex() override;
    SoundState getSoundState() override;
    void suspendSound() override;
    void resumeSound() override;
};

/// The link commands' view of the game: its menus, prices, events, tracking and the welcome screen.
class GameAdLinkServices final : public AdLinkServices
{
public:
    void closeWelcomeScreen() override;
    void launchWelcomeScreen(int language) override;
    void initWelcomeScreen() override;
    bool isWelcomeScreenShown() override;
    int getServiceLanguageIndex() override;
    bool isInRace() override;
    void showMenu(int32_t screen) override;
    void showFriendsList(int32_t mode) override;
    int32_t findCarId(const std::string& name) override;
    void selectDealerCar(int32_t carId) override;
    bool hasTimeLimitedEvent() override;
    void trackLocation(int32_t location, int32_t other) override;
    void trackLocationFromMenu(int32_t location, int32_t screen) override;
    void trackNextRedirection(int32_t location) override;
};
