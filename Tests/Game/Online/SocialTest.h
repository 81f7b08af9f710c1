/*
 * Provides the fixture for social tests, with fakes at both ends of the social manager.
 * MakeNetworks puts a FakeNetwork for each service into the library and starts the session. Settle
 * then runs frames: the manager's requests reach the fakes, which finish or fail them on the spot,
 * and the manager handles the responses until the queue is empty. What the manager tells the menus
 * ends up in RecordingServices. Library, platform, services and reachability are global state, so
 * the fixture sets them up and its destructor takes them down for the next test.
 */
#pragma once

// A social manager over a scripted Facebook: the network answers each request at once from the data that a test
// gives it, and records what it was asked.

#include "App/Text/StringManager.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/SocialServices.h"
#include "Profile/ProfileSaveManager.h"
#include "Support/TestFiles.h"
#include "host/Directories.h"
#include "host/Reachability.h"
#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/FakeGameCenter.h"
#include "sociallib/GameCenterClient.h"
#include "sociallib/SNSEnums.h"
#include "sociallib/SNSRequestState.h"
#include "sociallib/SNSWrapperBase.h"
#include "sociallib/SocialPlatform.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace socialtest
{

using sociallib::ClientSNSInterface;
using sociallib::SNSRequestState;

/// One request that the network was asked, with its text parameters in order.
struct Asked
{
    int32_t type = 0;
    std::vector<std::string> texts;
    // User ids from a request that carries a list of them: the users whose data is wanted, or the
    // receivers of a game request.
    std::vector<std::string> ids;
    // The filter of a friends request or the score of a score update; 0 for the other requests.
    int32_t number = 0;
};

/// A network that signs in and out at once and answers from its tables. A request type in `failing` fails, once
/// for each time it is listed.
struct FakeNetwork : sociallib::SNSWrapperBase
{
    explicit FakeNetwork(int32_t network) : network(network) {}

    void init(SNSRequestState& state) override
    {
        // Marked before the request finishes, so that a finished start goes with an initialized
        // network.
        ClientSNSInterface::getInstance()->setInitialized(network);
        state.finish();
    }
    void login(SNSRequestState& state) override
    {
        // refuse also completes the request, so each handler calls it once and sets its results
        // beforehand. A refused log-in leaves the flag as it was.
        if (!refuse(state))
            loggedIn = true;
    }
    void logout(SNSRequestState& state) override
    {
        // Does not consult failing, so a log-out cannot be scripted to fail.
        loggedIn = false;
        state.finish();
    }
    void getUid(SNSRequestState& state) override
    {
        // Recorded before refuse decides, so a request that fails is listed too.
        asked.push_back({state.requestType, {}, {}, 0});
        state.resultString = uid;
        refuse(state);
    }
    void getName(SNSRequestState& state) override
    {
        // Names are not recorded in asked, so of() finds no such requests; the same holds for
        // getAvatar.
        state.resultString = name;
        refuse(state);
    }
    void getAvatar(SNSRequestState& state) override
    {
        const std::string bytes = "AVATAR";
        state.resultData.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        refuse(state);
    }
    void getUserAvatar(SNSRequestState& state) override
    {
        // Parameters are read in the order in which they were given. The leading integer is read
        // and dropped to get to the id.
        state.getParamInt();
        const std::string id = state.readString();
        asked.push_back({state.requestType, {id}, {}, 0});
        const std::string bytes = "PICTURE-" + id;
        state.resultData.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        refuse(state);
    }
    void getFriends(SNSRequestState& state) override
    {
        state.getParamInt();
        const int32_t filter = state.readInt();
        asked.push_back({state.requestType, {}, {}, filter});
        // Filter 1 selects the friends who do not play; other values give the playing ones.
        state.resultList = filter == 1 ? nonPlayingFriends : friends;
        refuse(state);
    }
    void getUserData(SNSRequestState& state) override
    {
        state.getParamInt();
        const std::vector<std::string> ids = state.readStringList();
        asked.push_back({state.requestType, {}, ids, 0});
        // Each id gets an answer, even one that no table knows: "7" becomes a user named "Friend
        // 7". A picture value and picture bytes are added independently, so a user may have
        // either, both or neither.
        for (const std::string& id : ids)
        {
            std::map<std::string, std::string> values{{"id", id}, {"name", "Friend " + id}};
            if (auto picture = pictures.find(id); picture != pictures.end())
                values["picture"] = picture->second;
            if (withBytes.count(id))
            {
                sociallib::DynamicDataBuffer bytes;
                const std::string text = "BYTES-" + id;
                bytes.write(text.data(), static_cast<int32_t>(text.size()));
                state.resultUserData.emplace(id, sociallib::SNSUserData(values, bytes));
            }
            else
                state.resultUserData.emplace(id, sociallib::SNSUserData(values));
        }
        refuse(state);
    }
    // The number is how many text parameters follow the leading integer. It has to match what the
    // request carries, as recordTexts reads exactly that many.
    void postMessageToWallWithoutDialog(SNSRequestState& state) override { recordTexts(state, 7); }
    void postPhotoToWall(SNSRequestState& state) override { recordTexts(state, 1); }
    void postOpenGraphAction(SNSRequestState& state) override { recordTexts(state, 4); }
    void sendGameRequestToFriends(SNSRequestState& state) override
    {
        state.getParamInt();
        // The list of ids comes before the message among the parameters, so it must be read first.
        Asked request{state.requestType, {}, state.readStringList(), 0};
        request.texts.push_back(state.readString());
        asked.push_back(request);
        refuse(state);
    }
    void updateScore(SNSRequestState& state) override
    {
        state.getParamInt();
        asked.push_back({state.requestType, {}, {}, state.readInt()});
        refuse(state);
    }
    bool isLoggedIn() override { return loggedIn; }
    std::string getSessionToken() override { return sessionToken; }

    /// The requests of one type, in order.
    std::vector<Asked> of(int32_t type) const
    {
        // Returns copies, so requests made later do not appear in a result already taken.
        std::vector<Asked> found;
        for (const Asked& request : asked)
            if (request.type == type)
                found.push_back(request);
        return found;
    }

    // The id in the library's numbering, not the game's.
    int32_t network;
    // Tests may clear this directly to play a session that ended without a log-out.
    bool loggedIn = false;
    std::string uid = "1234";
    std::string name = "Alexandra Catherine Montgomery";
    std::string sessionToken = "session-token";
    std::vector<std::string> friends;
    std::vector<std::string> nonPlayingFriends;
    std::map<std::string, std::string> pictures;
    std::set<std::string> withBytes;
    // A multiset, so that one type can be listed several times: with two log-in entries the first
    // two attempts fail and the third succeeds.
    std::multiset<int32_t> failing;
    std::vector<Asked> asked;

private:
    /// Fails the request when its type is listed, else finishes it; true when it failed.
    bool refuse(SNSRequestState& state)
    {
        if (auto entry = failing.find(state.requestType); entry != failing.end())
        {
            // Erasing by iterator removes this one entry; erasing by value would use up the equal
            // ones as well.
            failing.erase(entry);
            state.fail("scripted failure");
            return true;
        }
        state.finish();
        return false;
    }

    void recordTexts(SNSRequestState& state, int32_t count)
    {
        Asked request{state.requestType, {}, {}, 0};
        // A photo post carries its picture in resultString instead of a parameter. It becomes
        // texts[0], and the text parameter follows as texts[1].
        if (state.requestType == sociallib::SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG)
            request.texts.push_back(state.resultString);
        state.getParamInt();
        for (int32_t index = 0; index < count; ++index)
            request.texts.push_back(state.readString());
        asked.push_back(request);
        refuse(state);
    }
};

/// The menus as the social manager sees them: what they were told to show.
struct RecordingServices : SocialServices
{
    void ShowNoInternetPopUp(const std::string& text) override { noInternet.push_back(text); }
    void ShowInfoPopup(const std::string& text) override { info.push_back(text); }
    void ShowNotification(int32_t kind) override { notifications.push_back(kind); }
    void ShowSocialBanPopUp(const std::string& text, const std::string&, const std::string&) override
    {
        // Keeps the first text; the other two are ignored.
        bans.push_back(text);
    }
    bool IsPopUpOpen(const char* name) const override { return openPopUps.count(name) != 0; }
    void ShowLoggingInState(const std::string& text) override { loggingIn.push_back(text); }
    int32_t GetLastRacePlacementCurrency() const override { return placementCurrency; }
    void RefreshCurrencyBar() override { ++barRefreshes; }
    void RefreshMainMenu() override { ++mainMenuRefreshes; }

    std::vector<std::string> noInternet;
    std::vector<std::string> info;
    std::vector<int32_t> notifications;
    std::vector<std::string> bans;
    std::vector<std::string> loggingIn;
    // Filled by a test to make the manager believe that these pop-ups are open.
    std::set<std::string> openPopUps;
    int32_t placementCurrency = 150;
    int barRefreshes = 0;
    int32_t mainMenuRefreshes = 0;
};

/// The social manager with the game data and texts of the "social" fixtures.
class SocialTest : public ::testing::Test, protected GameDataOwners
{
protected:
    SocialTest()
    {
        // The order matters: the home directory is redirected before profile code runs, and the
        // string manager is created before g_stringManager is used. The checks are EXPECT because
        // ASSERT cannot be used in a constructor.
        host::SetHomeDirectory(home.Path().string());
        fileSystem.AddFixtures("social");
        StringManager::Create(fileSystem);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        EXPECT_TRUE(data.Create(fileSystem));
        cars.Finalize();
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        host::SetReachability(host::Reachability::WiFi);
        // Drops a state remembered from before, so that the WiFi set above counts.
        COnlineManager::forgetReachability();
        CSocialManager::SetServices(&menus);
    }

    ~SocialTest() override
    {
        // The manager holds a plain pointer to menus, which dies right after this body, so it is
        // cleared first.
        CSocialManager::SetServices(nullptr);
        // The library owns the fake networks, so facebook and gameCenter must not be used from
        // here on.
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::resetSocialPlatform();
        sociallib::setGameCenterClient(nullptr);
        host::SetReachability(std::nullopt);
        COnlineManager::forgetReachability();
        COnlineManager::DestroyInstance();
        StringManager::Destroy();
    }

    /// A library that reads `config` as its configuration; an empty text is a missing file.
    ClientSNSInterface& MakeLibrary(const std::string& config)
    {
        // The old library goes together with its wrappers, so networks have to be set after this
        // call, and pointers to earlier fakes become invalid.
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::SocialPlatform platform;
        // Captures the text by value, because the library may read the file after the caller's
        // string is gone.
        platform.readConfigFile = [config](const std::string& name) {
            return name == "snsconfig.json" ? config : std::string();
        };
        sociallib::setSocialPlatform(platform);
        return *ClientSNSInterface::getInstance();
    }

    /// Facebook and Game Center served by fake networks, both started.
    void MakeNetworks()
    {
        // A Game Center client makes the network available; the fake network below serves its requests.
        sociallib::setGameCenterClient(std::make_shared<sociallib::FakeGameCenter>());
        ClientSNSInterface& library =
            MakeLibrary(R"({"snsConfig": {"iPhone": {"Facebook": {"appID": "1"}, "GameCenter": {}}}})");
        auto facebookWrapper = std::make_unique<FakeNetwork>(sociallib::CLIENT_SNS_FACEBOOK);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. Ownership
        // passes to the library.
        facebook = facebookWrapper.get();
        library.setWrapper(sociallib::CLIENT_SNS_FACEBOOK, std::move(facebookWrapper));
        auto gameCenterWrapper = std::make_unique<FakeNetwork>(sociallib::CLIENT_SNS_GAME_CENTER);
        gameCenter = gameCenterWrapper.get();
        gameCenter->uid = "G:77";
        gameCenter->name = "Racer";
        library.setWrapper(sociallib::CLIENT_SNS_GAME_CENTER, std::move(gameCenterWrapper));
        // Comes after both setWrapper calls, so that the start requests are served by the fakes.
        social.startSocialSession(true);
        Settle();
    }

    /// Frames until every request queued has been handled, each in a frame of its own.
    void Settle()
    {
        // The limit turns a request that never completes into a failed check below instead of an
        // endless loop.
        for (int frame = 0; frame < 2000; ++frame)
        {
            // Runs before the count is checked, because a waiting post may add a request; with the
            // order reversed the loop could stop while one was still pending.
            social.sendPendingOpenGraphPost();
            if (ClientSNSInterface::getInstance()->getRequestCount() == 0)
                break;
            social.handleSocialResponses();
        }
        EXPECT_EQ(ClientSNSInterface::getInstance()->getRequestCount(), 0U);
    }

    test::TempDir home;
    test::MemoryFileSystem fileSystem;
    RecordingServices menus;
    FakeNetwork* facebook = nullptr;
    FakeNetwork* gameCenter = nullptr;
};

}  // namespace socialtest
