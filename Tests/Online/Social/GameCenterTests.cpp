/*
 * Drives the social facade against an in-memory Game Center and checks what comes back to the
 * game: request types, statuses, texts and stored records. The fixture installs the fake client
 * and a keychain kept in a map; Start then builds and initialises a facade, and Drain pumps it
 * until no more reports come. A test prepares players, matches or a failure in the fake, makes a
 * request through the facade or pushes one built by hand, and reads the report. Statuses are
 * compared as plain numbers: 2 for a request that ended well, 4 for one that failed.
 */
#include "Online/Social/SocialFixture.h"

#include "sociallib/FakeGameCenter.h"
#include "sociallib/GCEncoding.h"
#include "sociallib/GameCenterCVSocialLib.h"
#include "sociallib/GameCenterSNSWrapper.h"

#include "host/Reachability.h"

#include <chrono>
#include <regex>
#include <thread>

using sociallib::ClientSNSInterface;
using sociallib::FakeGameCenter;
using sociallib::GameCenterScreen;
using sociallib::SNSRequestState;
using test::Reported;

namespace
{

constexpr int kGameCenter = sociallib::CLIENT_SNS_GAME_CENTER;
// Only its address is used; static storage keeps that address valid for the whole run.
const int kGameView = 0;  ///< stands for the game's view controller

// Client and library object live outside the fixture, so they are installed before a facade is
// built and taken down by the destructor. The fake and the keychain belong to the fixture and
// outlast any number of starts within a test.
class SocialGameCenter : public test::SocialTest
{
protected:
    SocialGameCenter()
    {
        sociallib::setGameCenterClient(m_center);
        sociallib::gameCenterSetGameViewController(&kGameView);
        sociallib::SocialPlatform platform;
        // Looks up with find, because operator[] would add an empty entry for an item that was
        // merely asked for. A missing item reads as an empty string.
        platform.getSharedKeychainItem = [this](const std::string& item) {
            const auto found = m_keychain.find(item);
            return found == m_keychain.end() ? std::string() : found->second;
        };
        // Writes go straight into the test's map, so a test can seed, compare or clear what the
        // library stored.
        platform.setSharedKeychainItem = [this](const std::string& item, const std::string& value) {
            m_keychain[item] = value;
            return true;
        };
        sociallib::setSocialPlatform(platform);
        host::SetReachability(host::Reachability::WiFi);
    }

    ~SocialGameCenter() override
    {
        host::SetReachability(std::nullopt);
        // The order matters: answers still running on worker threads are waited for while the
        // library object exists, then that object is reset, and the client is withdrawn last.
        m_center->joinWorkers();
        sociallib::GameCenterCVSocialLib::reset();
        sociallib::setGameCenterClient(nullptr);
    }

    /// A new facade and Game Center object, initialised; returns what the initialisation reported.
    std::vector<Reported> Start()
    {
        // Drops the library object first, so that a second start within a test must find its token
        // again in the keychain or in a match and cannot take it from memory.
        sociallib::GameCenterCVSocialLib::reset();
        ClientSNSInterface& facade = MakeFacadeFor(R"("GameCenter": {})");
        facade.initNetwork(kGameCenter);
        return Drain();
    }

    // Looks the facade up at each call, because Start replaces it and a reference kept from before
    // would point to the old one.
    ClientSNSInterface& Facade() { return *ClientSNSInterface::getInstance(); }

    /// Every report until the queue is empty or nothing comes for a while.
    std::vector<Reported> Drain(int maxUpdates = 30)
    {
        std::vector<Reported> reports;
        // The allowance is per report, not for the whole drain: each round hands over the full
        // maxUpdates again. With the default, two reports may be followed by up to 30 more updates
        // before the queue counts as quiet.
        while (const auto next = NextReported(Facade(), maxUpdates))
            reports.push_back(*next);
        return reports;
    }

    // Drains the queue and expects exactly one report, so anything left over from earlier steps
    // must be drained first. The check does not stop the test; with no report the caller gets a
    // default Reported, whose fields then fail the comparisons instead of an empty vector being
    // read.
    Reported One(int maxUpdates = 30)
    {
        const std::vector<Reported> reports = Drain(maxUpdates);
        EXPECT_EQ(reports.size(), 1u);
        return reports.empty() ? Reported{} : reports.front();
    }

    /// Runs a slot that the facade has no request method for, on a request made here.
    Reported RunSlot(int type, sociallib::SNSOperation operation, const std::function<void(SNSRequestState&)>& params)
    {
        // Parameters are filled in before the push, because the move hands the request to the
        // facade. The request is made with no result kind, so this helper suits slots whose status
        // or text is checked, not those that return a list.
        auto state = std::make_unique<SNSRequestState>(kGameCenter, operation, type, sociallib::SNS_RESULT_NONE);
        params(*state);
        Facade().pushRequestFront(std::move(state));
        return One();
    }

    std::string Token() { return Facade().getSessionToken(kGameCenter); }

    std::shared_ptr<FakeGameCenter> m_center = std::make_shared<FakeGameCenter>();
    // Survives Start and so carries records from one start to the next.
    std::map<std::string, std::string> m_keychain;
};

// Drops the texts so that a run of reports can be compared in order. In the pairs used here 22 is
// the initialisation, 17 the log-in, 18 the log-out and 32 an unlocked achievement.
std::vector<std::pair<int, int>> TypesAndStatus(const std::vector<Reported>& reports)
{
    std::vector<std::pair<int, int>> out;
    for (const Reported& report : reports)
        out.push_back({report.type, report.status});
    return out;
}

}  // namespace

// A player already signed in: the initialisation finishes, and the log-in right behind it finishes once a token is
// made. Stored through the online log-in, the record is found again on the next start.
TEST_F(SocialGameCenter, SignsInAtStartAndKeepsOneTokenPerPlayer)
{
    m_center->signIn("G:1", "Ann");
    EXPECT_EQ(TypesAndStatus(Start()), (std::vector<std::pair<int, int>>{{22, 2}, {17, 2}}));
    const std::string token = Token();
    // The token is the player's id, an underscore and 32 lowercase hexadecimal digits, so the
    // owner can be read from its start.
    EXPECT_TRUE(std::regex_match(token, std::regex("G:1_[0-9a-f]{32}"))) << token;
    EXPECT_TRUE(m_center->matches().empty());  // nothing is written before the online log-in succeeds

    // This call is what stores the record: the same text lands in the keychain, under a key that
    // ends in the player's id, and in one new match.
    sociallib::gameCenterGetMatchToken();
    Drain();
    EXPECT_EQ(m_keychain["GameCenterMatchData_G:1"], "CorvantiMatchSocial = " + token);
    ASSERT_EQ(m_center->matches().size(), 1u);
    EXPECT_EQ(m_center->matches().begin()->second, "CorvantiMatchSocial = " + token);

    // From the keychain, then (another device: no keychain) from the record match.
    Start();
    EXPECT_EQ(Token(), token);
    // With the keychain empty, the match written above is the only place left that holds the
    // token. Getting the same value back shows that none was made anew.
    m_keychain.clear();
    Start();
    EXPECT_EQ(Token(), token);
}

TEST_F(SocialGameCenter, ReadsTheTokenOutOfAStoredRecord)
{
    struct Case
    {
        const char* stored;
        const char* token;
    };
    // The first row loses its prefix, and the second has none and is taken whole. In the third
    // nothing follows the prefix, so the stored text itself becomes the token and not an empty
    // string.
    for (const Case& row : {Case{"CorvantiMatchSocial = G:1_abc", "G:1_abc"}, Case{"bare-token", "bare-token"},
                            Case{"CorvantiMatchSocial = ", "CorvantiMatchSocial = "}})
    {
        m_keychain["GameCenterMatchData_G:1"] = row.stored;
        m_center->signIn("G:1", "Ann");
        Start();
        EXPECT_EQ(Token(), row.token) << row.stored;
    }
}

// Two matches hold a record: the first listed wins. Matches of other data are passed over.
TEST_F(SocialGameCenter, FindsTheFirstRecordMatch)
{
    // The keychain starts empty, so the token has to come from the matches. Putting the foreign
    // match first shows that its place in the list is not enough to be chosen.
    m_center->addMatch("some other game's data");
    m_center->addMatch("CorvantiMatchSocial = G:1_first");
    m_center->addMatch("CorvantiMatchSocial = G:1_second");
    m_center->signIn("G:1", "Ann");
    Start();
    EXPECT_EQ(Token(), "G:1_first");
}

// Nobody signed in: Game Center's log-in screen is shown and the initialisation waits for the player.
TEST_F(SocialGameCenter, ShowsItsLogInScreenUntilThePlayerSignsIn)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("GameCenter": {})");
    // Set before the initialisation, which is why Start is not used here. With a limit this short
    // a time-out would show up as an early or failed report; none is expected while the log-in
    // screen waits.
    facade.setRequestTimeLimitMs(1);
    facade.initNetwork(kGameCenter);
    EXPECT_TRUE(Drain(10).empty());
    EXPECT_TRUE(facade.isLoginModalPresented(kGameCenter));
    EXPECT_EQ(m_center->shownScreens(), std::vector<GameCenterScreen>{GameCenterScreen::Login});

    // One sign-in completes both waiting steps, first the initialisation and then the log-in
    // behind it, and takes the screen down.
    m_center->signIn("G:2", "Bea");
    EXPECT_EQ(TypesAndStatus(Drain()), (std::vector<std::pair<int, int>>{{22, 2}, {17, 2}}));
    EXPECT_FALSE(facade.isLoginModalPresented(kGameCenter));
    EXPECT_TRUE(m_center->shownScreens().empty());
    EXPECT_TRUE(facade.isLoggedIn(kGameCenter));
}

TEST_F(SocialGameCenter, AStartWithoutAPlayerEndsTheLogInFailed)
{
    // With the screen turned off there is nothing to wait for: the initialisation still ends well,
    // and the log-in behind it is the request that fails.
    m_center->setShowsLoginWhenSignedOut(false);
    const std::vector<Reported> reports = Start();
    EXPECT_EQ(TypesAndStatus(reports), (std::vector<std::pair<int, int>>{{22, 2}, {17, 4}}));
    EXPECT_EQ(reports[1].text, " You weren't previously logged in");

    // A log-in that Game Center refuses.
    m_center->refuseLogin({"GKErrorDomain", 2, "The requested operation has been cancelled.", std::nullopt});
    // Whatever the refusal set off is emptied first, so that One counts just the log-in asked for
    // next. Its text is the library's own and does not repeat the description given in the
    // refusal.
    Drain();
    Facade().login(kGameCenter);
    const Reported login = One();
    EXPECT_EQ(login.status, 4);
    EXPECT_EQ(login.text, "GameCenterCVSocialLib:onAuthenticateHandler: ERROR: Player wasn't authenticated!");
}

// Changes made outside the game reach it as requests: a done log-out ahead of everything, and a log-in of the new
// player that ends when that player's token is known.
TEST_F(SocialGameCenter, ReportsSignOutsAndPlayerChangesMadeOutsideTheGame)
{
    m_center->signIn("G:1", "Ann");
    Start();
    // Puts an achievement into the library's list; without one, finding the list empty after the
    // sign-out would prove nothing.
    Facade().unlockAchievement(kGameCenter, "first-win");
    Drain();
    ASSERT_FALSE(sociallib::GameCenterCVSocialLib::instance()->getAchievements().empty());

    m_center->signOut();
    EXPECT_EQ(TypesAndStatus(Drain()), (std::vector<std::pair<int, int>>{{18, 2}}));
    EXPECT_TRUE(sociallib::GameCenterCVSocialLib::instance()->getAchievements().empty());
    EXPECT_EQ(Token(), "");

    // The log-out was never asked for by the game, and neither is this log-in: both arrive as
    // reports of their own, without a new start.
    m_center->signIn("G:7", "Cid");
    EXPECT_EQ(TypesAndStatus(Drain()), (std::vector<std::pair<int, int>>{{17, 2}}));
    // rfind with position 0 tests just the start of the string, so a result of 0 means that the
    // token begins with the new player's id.
    EXPECT_EQ(Token().rfind("G:7_", 0), 0u);
    m_center->signIn("G:7", "Cid");  // the same player again: nothing
    EXPECT_TRUE(Drain(5).empty());
}

TEST_F(SocialGameCenter, AnswersForTheLocalPlayer)
{
    ClientSNSInterface& facade = MakeFacadeFor(R"("GameCenter": {})");
    facade.initNetwork(kGameCenter);
    m_center->setShowsLoginWhenSignedOut(false);
    Drain();
    facade.getUid(kGameCenter);
    EXPECT_EQ(One().text, "GameCenterSNSWrapper ERROR: Player is not authenticated!\n");

    m_center->signIn("G:1", "Ann");
    Drain();
    m_center->setPhoto("G:1", {0x89, 'P', 'N', 'G'});
    // Three requests are queued before any update, and the reports are expected in the order the
    // requests were made.
    facade.getUid(kGameCenter);
    facade.getName(kGameCenter);
    facade.getAvatar(kGameCenter, sociallib::SNS_AVATAR_SMALL);
    const std::vector<Reported> reports = Drain();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].text, "G:1");
    EXPECT_EQ(reports[1].text, "Ann");
    EXPECT_EQ(reports[2].status, 2);

    // An answer with neither a picture nor an error still ends the request.
    m_center->setPhoto("G:1", {});
    facade.getAvatar(kGameCenter, sociallib::SNS_AVATAR_LARGE);
    EXPECT_EQ(One().text, "Game Center error: UIImagePNGRepresentation returns null.");
}

TEST_F(SocialGameCenter, AnswersForOtherPlayers)
{
    m_center->signIn("G:1", "Ann");
    Start();
    ClientSNSInterface& facade = Facade();
    // The flag marks a friend, as the isFriend values below show: "true" for G:2 and "false" for
    // G:4. G:3 has no alias, which makes a request that includes it fail as a whole.
    m_center->addPlayer({"G:2", "Bea"}, true);
    m_center->addPlayer({"G:3", std::nullopt}, true);
    m_center->addPlayer({"G:4", "Dan"}, false);
    m_center->setPhoto("G:2", {1, 2, 3});

    // Refused because no data of G:2 has been loaded yet; the same call works further down, once
    // getUserData has succeeded.
    facade.getUserAvatar(kGameCenter, "G:2");
    EXPECT_EQ(One().text, "Error: you should call getUserData before trying to get a user's avatar");

    facade.getUserData(kGameCenter, {"G:2", "G:3", "G:4"}, false);
    const Reported data = One();
    EXPECT_EQ(data.text, "Error: A user has a null id or alias");

    facade.getUserData(kGameCenter, {"G:4", "G:2"}, false);
    // Pumped by hand instead of through One, because the result is read from the facade while the
    // finished request is still the current one. The first update returns 0, the second 1 to
    // signal the report; removeCurrentRequest then makes way for the next request.
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    const auto users = facade.retrieveUserData();
    // Results are looked up by id, so asking for G:4 before G:2 makes no difference.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users.at("G:2").getValue("isFriend"), "true");
    EXPECT_EQ(users.at("G:4").getValue("isFriend"), "false");
    EXPECT_EQ(users.at("G:4").getValue("name"), "Dan");
    facade.removeCurrentRequest();

    facade.getUserAvatar(kGameCenter, "G:2");
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    EXPECT_EQ(facade.retrieveUserAvatar().getLength(), 3);
    facade.removeCurrentRequest();

    // Passes the ids as a single list parameter, hence the count of 1. A player without an alias
    // fails this request too, but with another text than getUserData gives.
    const auto names = [&](const std::vector<std::string>& ids) {
        return RunSlot(sociallib::SNS_REQUEST_TYPE_USER_NAMES, &sociallib::SNSWrapperBase::getUserNames,
                       [&](SNSRequestState& state) {
                           state.setParamCount(1);
                           state.addParamStringList(ids);
                       });
    };
    EXPECT_EQ(names({"G:2", "G:4"}).status, 2);
    EXPECT_EQ(names({"G:2", "G:3"}).text, "Error: no player connected");
}

TEST_F(SocialGameCenter, ListsFriendsAndFailsWhenGameCenterFails)
{
    m_center->signIn("G:1", "Ann");
    Start();
    ClientSNSInterface& facade = Facade();
    m_center->addPlayer({"G:2", "Bea"}, true);
    m_center->addPlayer({"G:3", "Cid"}, true);
    facade.getFriends(kGameCenter, 2, {});
    ASSERT_EQ(facade.update(), 0);
    ASSERT_EQ(facade.update(), 1);
    EXPECT_EQ(facade.retrieveFriends(), (std::vector<std::string>{"G:2", "G:3"}));
    facade.removeCurrentRequest();

    // Only the kind differs from the call above, so the refusal depends on it and not on the
    // network or the player.
    facade.getFriends(kGameCenter, 0, {});
    EXPECT_EQ(One().text, "ERROR: You didn't mark SNS CLIENT_SNS_GAME_CENTER in snsConfig.json as being supported "
                          "or Device/OS Firmware doesn't currently support it!\n");

    // A failed list is a failure, not an empty list.
    m_center->failNext("loadFriends", {"GKErrorDomain", 3, "Communications failure", std::nullopt});
    facade.getFriends(kGameCenter, 2, {});
    const Reported failed = One();
    EXPECT_EQ(failed.status, 4);
    EXPECT_EQ(failed.text, "Communications failure");
}

TEST_F(SocialGameCenter, ReportsAchievements)
{
    m_center->signIn("G:1", "Ann");
    Start();
    ClientSNSInterface& facade = Facade();
    facade.unlockAchievement(kGameCenter, "win");
    // A repeated unlock is not swallowed: it gets its own report and is sent to Game Center a
    // second time.
    facade.unlockAchievement(kGameCenter, "win");
    EXPECT_EQ(TypesAndStatus(Drain()), (std::vector<std::pair<int, int>>{{32, 2}, {32, 2}}));
    // The slot takes the id first and the progress second; the order of the two add calls must
    // stay.
    const auto increment = [&](const std::string& id, int progress) {
        return RunSlot(sociallib::SNS_REQUEST_TYPE_INCREMENT_ACHIEVEMENT,
                       &sociallib::SNSWrapperBase::incrementAchievement, [&](SNSRequestState& state) {
                           state.setParamCount(2);
                           state.addParamString(id);
                           state.addParamInt(progress);
                       });
    };
    increment("laps", 80);
    increment("laps", 30);
    const auto reported = m_center->reportedAchievements();
    // The first two entries are the unlocks of "win", the last two the steps of "laps". Progress
    // adds up, so the last entry is 80 + 30 = 110.
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0].percentComplete, 100.0);
    EXPECT_EQ(reported[1].percentComplete, 100.0);
    EXPECT_EQ(reported[3].percentComplete, 110.0);  // no upper bound here

    // The failure applies to the next call of that name. Its description and its last field are
    // joined by a space to make the reported text.
    m_center->failNext("reportAchievement", {"GKErrorDomain", 3, "Offline", "try later"});
    facade.unlockAchievement(kGameCenter, "other");
    EXPECT_EQ(One().text, "Offline try later");

    facade.resetAchievements(kGameCenter);
    EXPECT_EQ(One().status, 2);
    EXPECT_EQ(m_center->resetCount(), 1);
    // The reset empties the library's own list as well as counting in Game Center.
    EXPECT_TRUE(sociallib::GameCenterCVSocialLib::instance()->getAchievements().empty());

    facade.showAchievements(kGameCenter);
    // The request ends as soon as the screen is up, not when the player closes it, so the screen
    // is still listed afterwards.
    EXPECT_EQ(One().status, 2);
    EXPECT_EQ(m_center->shownScreens(), std::vector<GameCenterScreen>{GameCenterScreen::Achievements});
    m_center->finishScreen(GameCenterScreen::Achievements);
    // Gives the library a few updates after the screen was closed, before the list of screens is
    // checked.
    Drain(3);
    EXPECT_TRUE(m_center->shownScreens().empty());
}

TEST_F(SocialGameCenter, ReportsScoresAndListsLeaderboards)
{
    m_center->signIn("G:1", "Ann");
    Start();
    ClientSNSInterface& facade = Facade();
    facade.postLeaderboardScore(kGameCenter, "laps", -5, true, -1);
    EXPECT_EQ(One().status, 2);
    ASSERT_EQ(m_center->reportedScores().size(), 1u);
    EXPECT_EQ(m_center->reportedScores()[0].value, -5);
    // The context -1 comes out as its unsigned 32-bit form, while the negative score keeps its
    // sign.
    EXPECT_EQ(m_center->reportedScores()[0].context, 0xffffffffu);
    EXPECT_TRUE(m_center->reportedScores()[0].setDefault);

    for (const char* category : {"a", "b", "c"})
        m_center->addLeaderboard({category, std::string("title ") + category, "group"});
    for (const char* version : {"7.0", "5.1"})
    {
        sociallib::SocialPlatform platform;
        // The pointer is captured by value and refers to a string literal, so the function stays
        // usable after the loop has moved on.
        platform.systemVersion = [version] { return std::string(version); };
        sociallib::setSocialPlatform(platform);
        const Reported listed = RunSlot(sociallib::SNS_REQUEST_TYPE_GET_LEADERBOARDS,
                                        &sociallib::SNSWrapperBase::getLeaderboards, [](SNSRequestState&) {});
        // Checks just that the listing ends well under either system version; the returned
        // leaderboards are not compared.
        EXPECT_EQ(listed.status, 2) << version;
    }
}

TEST_F(SocialGameCenter, FindsTheFriendsWhoCanBeChallenged)
{
    m_center->signIn("G:1", "Ann");
    Start();
    const auto challengeable = [&](const std::string& category) {
        return RunSlot(sociallib::SNS_REQUEST_TYPE_SELECT_LEADERBOARD_CHALLENGEABLE_PLAYERS,
                       &sociallib::SNSWrapperBase::selectLeaderboardChallengeablePlayers, [&](SNSRequestState& state) {
                           state.setParamCount(1);
                           state.addParamString(category);
                       });
    };
    // The player has no score in this category yet, so there is nothing to compare friends with
    // and the request fails.
    EXPECT_EQ(challengeable("laps").text,
              "GameCenter error from loadScoresWithCompletionHandler: couldn't get the user's score");

    for (const char* id : {"G:2", "G:3", "G:4"})
        m_center->addPlayer({id, id}, true);
    // The player's own 50 is the measure. G:2 with 40 lies below it and can be challenged; G:3
    // with the same 50 and G:4 with 60 cannot, so the comparison is strict.
    m_center->addScore({"G:1", 50, "laps"});
    m_center->addScore({"G:2", 40, "laps"});
    m_center->addScore({"G:3", 50, "laps"});
    m_center->addScore({"G:4", 60, "laps"});
    ClientSNSInterface& facade = Facade();
    // Built here and not through RunSlot, because the request must ask for a list result and the
    // list must be read before the request is removed.
    auto state = std::make_unique<SNSRequestState>(
        kGameCenter, &sociallib::SNSWrapperBase::selectLeaderboardChallengeablePlayers,
        sociallib::SNS_REQUEST_TYPE_SELECT_LEADERBOARD_CHALLENGEABLE_PLAYERS, sociallib::SNS_RESULT_LIST);
    state->setParamCount(1);
    state->addParamString("laps");
    facade.pushRequestFront(std::move(state));
    // The condition does all the work: it pumps until an update returns 1. The bound of 20 turns a
    // request that never ends into a failed expectation instead of a hang.
    for (int update = 0; update < 20 && facade.update() != 1; ++update)
    {
    }
    EXPECT_EQ(facade.retrieveFriends(), std::vector<std::string>{"G:2"});
    facade.removeCurrentRequest();
}

TEST_F(SocialGameCenter, CountsTheMatches)
{
    m_center->signIn("G:1", "Ann");
    m_center->addMatch("a");
    m_center->addMatch("b");
    Start();
    auto state = std::make_unique<SNSRequestState>(kGameCenter, &sociallib::SNSWrapperBase::getNumberOfMatches,
                                                   sociallib::SNS_REQUEST_TYPE_NUMBER_OF_MATCHES, 0);
    // The push takes ownership, so a plain pointer is kept to read the result. It stays usable
    // because this test never removes the request.
    SNSRequestState* request = state.get();
    Facade().pushRequestFront(std::move(state));
    int reported = 0;
    for (int update = 0; update < 20 && reported == 0; ++update)
        reported = Facade().update();
    ASSERT_EQ(reported, 1);
    EXPECT_EQ(request->status, 2);
    // Both matches count although neither holds a record, and the start has added none of its own.
    EXPECT_EQ(request->m_intData, 2);
}

// The same requests answered from Game Center's own threads: each still ends once, on the library's thread.
TEST_F(SocialGameCenter, AnswersFromGameCentersThreadsArriveOnTheLibrarysThread)
{
    // From here on the fake answers on worker threads, so the number of updates a request needs is
    // no longer fixed.
    m_center->setAnswersFromWorker(true);
    m_center->signIn("G:1", "Ann");
    ClientSNSInterface& facade = MakeFacadeFor(R"("GameCenter": {})");
    facade.initNetwork(kGameCenter);
    for (int round = 0; round < 10; ++round)
        m_center->addPlayer({"G:" + std::to_string(round + 2), "P"}, true);
    std::vector<Reported> reports;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool queued = false;
    // Twelve reports are due: two from the start, then five rounds of one friend list and one
    // achievement each. The deadline makes a lost answer fail the count below instead of hanging
    // the test.
    while (reports.size() < 12 && std::chrono::steady_clock::now() < deadline)
    {
        // Waits until the initialisation and the log-in have been reported. The flag is needed
        // because the count stays at 2 for several passes, and the requests would otherwise be
        // queued again in each of them.
        if (!queued && reports.size() == 2)
        {
            for (int round = 0; round < 5; ++round)
            {
                facade.getFriends(kGameCenter, 2, {});
                facade.unlockAchievement(kGameCenter, "a" + std::to_string(round));
            }
            queued = true;
        }
        // A single update may well find nothing; the loop then yields to let the workers run and
        // tries again.
        if (const auto next = NextReported(facade, 1))
            reports.push_back(*next);
        std::this_thread::yield();
    }
    ASSERT_EQ(reports.size(), 12u);
    for (const Reported& report : reports)
        EXPECT_EQ(report.status, 2) << report.type << ": " << report.text;
    m_center->joinWorkers();
}

// The record goes where one is already, by the save method of the system, and is not written again when it holds
// the same text; a stored match id with empty data gets a new record.
TEST_F(SocialGameCenter, WritesTheRecordOnlyWhereAndWhenItIsNeeded)
{
    m_center->addMatch("CorvantiMatchSocial = G:1_abc");
    m_center->signIn("G:1", "Ann");
    Start();
    sociallib::gameCenterGetMatchToken();  // the same text: nothing is written
    Drain(5);
    // The record found in the match was copied to the keychain, while Game Center itself saw no
    // write.
    EXPECT_EQ(m_keychain["GameCenterMatchData_G:1"], "CorvantiMatchSocial = G:1_abc");
    EXPECT_TRUE(m_center->writes().empty());

    const std::string empty = m_center->addMatch("");
    m_keychain.clear();
    // GameCenterMatchData_ holds the text of a record, GameCenterMatch_ the id of a match. With
    // just the id left, the record goes into that match, although the first one still holds
    // G:1_abc: a stored id comes before the search.
    m_keychain["GameCenterMatch_G:1"] = empty;
    Start();
    EXPECT_EQ(m_center->writes(), std::vector<std::string>{"save:" + empty});
    EXPECT_EQ(m_center->matches().at(empty).rfind("CorvantiMatchSocial = G:1_", 0), 0u);
    // The prefix up to and including the space after the equals sign is 22 characters long; the
    // rest is the token.
    EXPECT_EQ(Token(), m_center->matches().at(empty).substr(22));

    sociallib::SocialPlatform platform;
    // The system version decides how a match is written: under 5.1 the write shows as "endTurn:",
    // where the start above produced "save:".
    platform.systemVersion = [] { return std::string("5.1"); };
    sociallib::setSocialPlatform(platform);
    const std::string third = m_center->addMatch("");
    m_keychain["GameCenterMatch_G:1"] = third;
    Start();
    EXPECT_EQ(m_center->writes().back(), "endTurn:" + third);

    platform.systemVersion = [] { return std::string("4.3"); };
    sociallib::setSocialPlatform(platform);
    auto count = std::make_unique<SNSRequestState>(kGameCenter, &sociallib::SNSWrapperBase::getNumberOfMatches,
                                                   sociallib::SNS_REQUEST_TYPE_NUMBER_OF_MATCHES, 0);
    // No new start comes before this request, so the version is looked at when the request runs;
    // 4.3 is below the 5.0 that the text names.
    Facade().pushRequestFront(std::move(count));
    EXPECT_EQ(One().text, " Matches are not supported on iOS less than 5.0");
}
