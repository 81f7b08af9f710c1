/*
 * Fakes of the interfaces through which the ads code reaches the game, the platform and the reward
 * servers. They answer from public fields that a test sets and record the requests made of them,
 * mostly as text lines with the arguments behind the name. The profile services also hand out
 * transports, which write to the services' request log and get their answers from the services'
 * handler, so the services must outlive them. Profile changes stay in memory until they are saved
 * to the optional disk copy.
 */
#pragma once

#include "Online/Ads/AdLinkServices.h"
#include "Online/Ads/AdServices.h"

#include <json/value.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// One request as a fake transport saw it.
struct SentRequest
{
    RewardTransport::Method method = RewardTransport::kGet;
    std::string url;
    std::string data;
};

/// Answers each request at once through a handler, as a reward script would.
class FakeTransport final : public RewardTransport
{
public:
    using Handler = std::function<std::pair<int, std::string>(const SentRequest&)>;

    // Both arguments are kept by reference, so the log and the handler must outlive the transport.
    FakeTransport(std::vector<SentRequest>& log, const Handler& handler) : m_log(log), m_handler(handler) {}

    // The whole exchange happens inside this call: the request is logged, the handler makes the
    // answer, and status and body are ready when it returns.
    bool start(Method method, const std::string& url, const std::string& data) override
    {
        m_log.push_back({method, url, data});
        // The handler gets a reference to the entry inside the log. It must not use that reference
        // after something has added to the log, because a growing vector moves its entries.
        std::tie(m_status, m_body) = m_handler(m_log.back());
        return true;
    }
    // The answer is there when start returns, so a caller that polls goes on at its first look.
    bool isRunning() const override { return false; }
    int getStatus() const override { return m_status; }
    // Reports success even for an empty body; a test expresses a failure through the status.
    bool getBody(std::string& out) const override
    {
        out = m_body;
        return true;
    }

private:
    // Shared by all transports of the same services, so the requests of several transports stand
    // in one sequence.
    std::vector<SentRequest>& m_log;
    const Handler& m_handler;  ///< the services', so that a test can change it between requests
    int m_status = 0;
    std::string m_body;
};

/// The game as the ads code sees it: a clock that tests set, a profile that lives in memory and a "disk" copy of
/// it that only `saveProfile` writes, so that a test can end the game at any point and start it again.
class FakeAdServices final : public AdServices
{
public:
    // What survives the end of a game. Clock, level and the other settings are not part of it and
    // start from their defaults in a new services object.
    struct Disk
    {
        Json::Value pointcut;
        uint32_t cash = 0;
        uint32_t earned = 0;
    };

    // With a disk the profile starts from its last saved state. For example, with 100 cash saved
    // and 50 more earned but not saved, the next services object on that disk starts with 100. The
    // disk belongs to the test and must outlive the services.
    explicit FakeAdServices(Disk* disk = nullptr) : m_disk(disk)
    {
        if (disk != nullptr)
        {
            pointcut = disk->pointcut;
            cash = disk->cash;
            earned = disk->earned;
        }
    }

    uint32_t getServerTime() override { return now; }
    int32_t getPlayerLevel() override { return level; }
    int isPayingPlayer() override { return paying; }
    // Flag 10 is the one flag that can be done; for other numbers the answer is false whatever the
    // field says.
    bool isTutorialDone(int32_t flag) override { return flag == 10 && tutorialDone; }
    // Hands out the document itself, so the ads code edits it in place. The edits reach the disk
    // only with saveProfile.
    Json::Value& getPointcutDocument() override { return pointcut; }
    void saveProfile() override
    {
        // Counted with or without a disk, so a test can check that a save happened without
        // providing one.
        ++saves;
        // Document and both cash values are written together, so the disk holds one consistent
        // moment of the profile.
        if (m_disk != nullptr)
            *m_disk = {pointcut, cash, earned};
    }
    // Raises the balance and the lifetime total by the same amount. They are separate fields, so a
    // test can lower the balance and leave the total alone.
    void addEarnedCash(int32_t amount) override
    {
        // The sum is unsigned: a negative amount is subtracted, as in 100 and -30 giving 70, but a
        // result below zero wraps to a huge number.
        cash += static_cast<uint32_t>(amount);
        earned += static_cast<uint32_t>(amount);
    }
    uint32_t getCashBalance() override { return cash; }
    uint32_t getTotalEarnedCash() override { return earned; }
    void refreshCurrencyBar() override { ++barRefreshes; }
    void trackEvent(int32_t eventId, const Json::Value& parameters) override
    {
        // The parameters are copied, so later changes by the caller don't alter the recorded
        // event.
        events.emplace_back(eventId, parameters);
    }
    // A service without an address yields an empty string, and the lookup leaves an empty entry
    // for it in the map.
    std::string getServiceAddress(const std::string& service) override { return addresses[service]; }
    std::string getProductId() override { return "5011"; }
    std::string getProductCode() override { return "SPH2"; }
    std::string getGameVersion() override { return "2.0.1"; }
    std::string getLanguageCode() override { return "en"; }
    std::string getMacAddress() override { return mac; }
    std::string getAdvertisingId() override { return "6d1f3a2e-0000-4000-8000-00000000a11d"; }
    std::string getVendorId() override { return "00000000-0000-0000-0000-000000000000"; }
    // Every transport gets the same log and the same handler, so replacing the handler also
    // changes the answers of transports that exist already.
    std::unique_ptr<RewardTransport> createTransport() override
    {
        return std::make_unique<FakeTransport>(requests, handler);
    }

    // The clock stands still until a test moves it, so time limits pass only when the test says
    // so.
    uint32_t now = 1'700'000'000;
    int32_t level = 5;
    int paying = 0;
    bool tutorialDone = true;
    Json::Value pointcut;
    uint32_t cash = 0;
    uint32_t earned = 0;
    int saves = 0;
    int barRefreshes = 0;
    std::string mac = "0A:1B:2C:3D:4E:5F";
    std::map<std::string, std::string> addresses;
    std::vector<std::pair<int32_t, Json::Value>> events;
    std::vector<SentRequest> requests;
    // Until a test sets its own handler, a request gets status 0, which is no HTTP status, and an
    // empty body.
    FakeTransport::Handler handler = [](const SentRequest&) { return std::pair<int, std::string>(0, ""); };

private:
    Disk* m_disk = nullptr;
};

/// Records what the ads ask of the platform.
class FakeAdPlatform final : public AdPlatform
{
public:
    // Requests that change something leave a line in the call log; the plain questions below leave
    // none, so they don't disturb comparisons of the log.
    void initAdServer() override { calls.push_back("initAdServer"); }
    void checkFreeCash(int language, const std::string& productCode) override
    {
        calls.push_back("checkFreeCash " + std::to_string(language) + " " + productCode);
    }
    // Answers from the field alone. A recorded showFreeCash doesn't raise it; the test sets it
    // when an offer counts as open.
    bool isShowingFreeCash() override { return showingFreeCash; }
    void setInterstitialCallback() override { calls.push_back("setInterstitialCallback"); }
    void showInterstitial(int language, const std::string& productCode) override
    {
        // The counter lets a test check how many were shown without searching the call log.
        ++interstitials;
        calls.push_back("showInterstitial " + std::to_string(language) + " " + productCode);
    }
    void showBanner(int language) override { calls.push_back("showBanner " + std::to_string(language)); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void showFreeCash(int language) override { calls.push_back("showFreeCash " + std::to_string(language)); }
    void initInGameBrowser(const std::string& gameVersion, int language) override
    {
        calls.push_back("initInGameBrowser " + gameVersion + " " + std::to_string(language));
    }
    void setWelcomeScreenLanguage(int language) override
    {
        calls.push_back("setWelcomeScreenLanguage " + std::to_string(language));
    }
    bool isInGameBrowserShown() override { return false; }
    bool isSnsLoginInProgress() override { return false; }
    void restartCrm() override { calls.push_back("restartCrm"); }
    int32_t getCurrentScreen() override { return screen; }
    int getServiceLanguageIndex() override { return language; }
    // Returns what the last suspend or resume left, so the code under test sees the effect of its
    // own calls.
    SoundState getSoundState() override { return sound; }
    void suspendSound() override
    {
        // Suspending twice leaves the same state but adds two lines to the log, so a repeated
        // request shows only there.
        sound = SoundState::Suspended;
        calls.push_back("suspendSound");
    }
    void resumeSound() override
    {
        sound = SoundState::Running;
        calls.push_back("resumeSound");
    }

    std::vector<std::string> calls;
    int interstitials = 0;
    bool showingFreeCash = false;
    int32_t screen = 0;
    int language = 0;
    SoundState sound = SoundState::Running;
};

/// Records what the link commands ask of the game.
class FakeLinkServices final : public AdLinkServices
{
public:
    void closeWelcomeScreen() override
    {
        // The flag falls and the call is logged even when the screen was closed already, so each
        // request to close can be counted.
        welcomeShown = false;
        calls.push_back("closeWelcomeScreen");
    }
    void launchWelcomeScreen(int language) override
    {
        // Only the log changes; welcomeShown stays as it was, and a test that needs the screen
        // open again sets it.
        calls.push_back("launchWelcomeScreen " + std::to_string(language));
    }
    void initWelcomeScreen() override { calls.push_back("initWelcomeScreen"); }
    bool isWelcomeScreenShown() override { return welcomeShown; }
    // Differs from the zero a forgotten language would give, so a test can see that the index was
    // really passed on.
    int getServiceLanguageIndex() override { return 3; }
    bool isInRace() override { return inRace; }
    void showMenu(int32_t screen) override { calls.push_back("showMenu " + std::to_string(screen)); }
    void showFriendsList(int32_t mode) override { calls.push_back("showFriendsList " + std::to_string(mode)); }
    // Knows one car, by its exact name, and answers -1 for others, which lets a test cover both a
    // hit and a miss.
    int32_t findCarId(const std::string& name) override { return name == "Vento GT" ? 41 : -1; }
    void selectDealerCar(int32_t carId) override { calls.push_back("selectDealerCar " + std::to_string(carId)); }
    bool hasTimeLimitedEvent() override { return eventRuns; }
    void trackLocation(int32_t location, int32_t other) override
    {
        calls.push_back("trackLocation " + std::to_string(location) + " " + std::to_string(other));
    }
    void trackLocationFromMenu(int32_t location, int32_t screen) override
    {
        calls.push_back("trackLocationFromMenu " + std::to_string(location) + " " + std::to_string(screen));
    }
    void trackNextRedirection(int32_t location) override
    {
        calls.push_back("trackNextRedirection " + std::to_string(location));
    }

    std::vector<std::string> calls;
    // Starts open, unlike the other flags, so that a close has a visible effect.
    bool welcomeShown = true;
    bool inRace = false;
    bool eventRuns = false;
};
