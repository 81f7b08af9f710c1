#include "ProfileTest.h"
#include "host/Reachability.h"
#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/FakeGameCenter.h"
#include "sociallib/GameCenterCVSocialLib.h"
#include "sociallib/GameCenterSNSWrapper.h"
#include "sociallib/SocialPlatform.h"

#include <map>

namespace
{

using sociallib::ClientSNSInterface;
using testing::ElementsAre;

const int kGameView = 0;  ///< stands for the game's view controller

/// Game Center served by the library's fake, the player signed in there or not.
class GameCenterAchievements : public ProfileTest
{
protected:
    GameCenterAchievements()
    {
        sociallib::setGameCenterClient(center);
        sociallib::gameCenterSetGameViewController(&kGameView);
        sociallib::SocialPlatform platform;
        platform.readConfigFile = [](const std::string& name) {
            return name == "snsconfig.json" ? R"({"snsConfig": {"iPhone": {"GameCenter": {}}}})" : "";
        };
        platform.getSharedKeychainItem = [this](const std::string& item) { return keychain[item]; };
        platform.setSharedKeychainItem = [this](const std::string& item, const std::string& value) {
            keychain[item] = value;
            return true;
        };
        sociallib::setSocialPlatform(platform);
        host::SetReachability(host::Reachability::WiFi);
        sociallib::GameCenterCVSocialLib::reset();
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
    }

    ~GameCenterAchievements() override
    {
        center->joinWorkers();
        sociallib::CSingleton<ClientSNSInterface>::DestroyInstance();
        sociallib::GameCenterCVSocialLib::reset();
        sociallib::setGameCenterClient(nullptr);
        sociallib::resetSocialPlatform();
        host::SetReachability(std::nullopt);
    }

    CSocialManager& Social() { return run->social; }

    /// Frames until the library has nothing queued.
    void Settle()
    {
        for (int frame = 0; frame < 50 && ClientSNSInterface::getInstance()->getRequestCount() > 0; ++frame)
            Social().handleSocialResponses();
        ClientSNSInterface::getInstance()->update();  // the reports posted back from Game Center's answers
    }

    void SignIn()
    {
        center->signIn("G:1", "Ann");
        Social().startSocialSession(true);
        Settle();
        ASSERT_TRUE(Social().isLoggedIn(ESocialNetwork::GameCenter));
    }

    std::vector<std::string> Reported() const
    {
        std::vector<std::string> identifiers;
        for (const sociallib::GameCenterAchievement& achievement : center->reportedAchievements())
            identifiers.push_back(achievement.identifier);
        return identifiers;
    }

    std::shared_ptr<sociallib::FakeGameCenter> center = std::make_shared<sociallib::FakeGameCenter>();
    std::map<std::string, std::string> keychain;
};

const std::string& Label(int32_t achievement)
{
    return AchievementsManager::GetInstance().FindAchievementTemplate(achievement).m_label;
}

// What the player earned while signed out is reported when Game Center signs in, in the order of the achievements,
// the track's family at its place; what the player earns then goes at once.
TEST_F(GameCenterAchievements, EarnedAchievementsReachGameCenter)
{
    const int32_t track = GetTrackIdAt(GetTrackList(), 0);
    Profile().UnlockAchievement(5, 0);
    Profile().UnlockTrackAchievement(track, PlayerProfile::TrackAchievementEarned, 0);
    Profile().UnlockAchievement(0, 0);
    EXPECT_TRUE(Reported().empty());  // not signed in: nothing is sent

    const std::string trackId = Social().makeTrackAchievementId(track, 0);
    EXPECT_EQ(trackId, Label(AchievementAllTurns) + FindTrack(GetTrackList(), track).m_achievementSuffix);
    EXPECT_EQ(Social().makeTrackAchievementId(track, 1), "");
    EXPECT_EQ(Social().makeChampionshipAchievementId(12, 0), Label(AchievementChampionship) + "12");

    SignIn();
    EXPECT_THAT(Reported(), ElementsAre(Label(0), trackId, Label(5)));

    Profile().UnlockAchievement(7, 0);
    Settle();
    EXPECT_EQ(center->achievements().count(Label(7)), 1u);

    // A second sign-in reports only what Game Center lacks.
    const size_t before = Reported().size();
    Social().syncGameCenterAchievements();
    Settle();
    EXPECT_EQ(Reported().size(), before);
}

// An achievement that a race earns reaches Game Center through the achievements manager.
TEST_F(GameCenterAchievements, ARaceEarnsAnAchievementOnGameCenter)
{
    SignIn();
    AchievementsManager& manager = AchievementsManager::GetInstance();
    game.race = {.raceType = RaceType::Standard, .trackIndex = 0, .racerCount = 8, .finishingPlace = 4};
    game.car = {.carId = 1, .place = 5, .raceTimeMs = 60000, .brakingAssist = 1.0f};
    manager.ResetForRace();
    manager.Update();
    manager.OnLapCompleted(true);
    manager.ApplyRaceEnd(-1);
    ASSERT_FALSE(game.achievements.empty());
    Settle();
    for (const int32_t achievement : game.achievements)
        EXPECT_EQ(center->achievements().count(Label(achievement)), 1u) << achievement;
}

TEST_F(GameCenterAchievements, ScoresAndTheViewNeedASignedInPlayerAndSomethingToPost)
{
    Social().postGameCenterScore("speedhall2_leaderboard_rating", 1200);
    Settle();
    EXPECT_TRUE(center->reportedScores().empty());

    SignIn();
    Social().postGameCenterScore("", 1200);
    Social().postGameCenterScore("speedhall2_leaderboard_rating", 0);
    Social().postGameCenterScore("speedhall2_leaderboard_rating", 1200);
    Social().showGameCenterAchievements();
    Settle();
    ASSERT_EQ(center->reportedScores().size(), 1u);
    EXPECT_EQ(center->reportedScores()[0].value, 1200);
    EXPECT_EQ(center->shownScreens().back(), sociallib::GameCenterScreen::Achievements);
}

// The game knows while Game Center's log-in sheet is up, and signing in there takes it down.
TEST_F(GameCenterAchievements, TheLogInSheetIsKnownWhileItIsUp)
{
    EXPECT_FALSE(IsGameCenterLoginPresented());
    center->setShowsLoginWhenSignedOut(true);
    Social().startSocialSession(true);
    Settle();
    EXPECT_TRUE(IsGameCenterLoginPresented());
    center->signIn("G:1", "Ann");
    Settle();
    EXPECT_TRUE(Social().isLoggedIn(ESocialNetwork::GameCenter));
    EXPECT_FALSE(IsGameCenterLoginPresented());
}

}  // namespace
