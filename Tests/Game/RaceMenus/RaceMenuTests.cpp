/*
 * Runs the race menus over the movies that the game builds and checks what a player would see and
 * touch: texts, visible clips, their bounds and the screen that follows. The HUD reads the
 * fixture's view, whereas the results read the global game, the profile and the achievements, so a
 * test prepares these before it shows the screen with Go(). Frames() must then pass before a
 * change can be read back. Plain functions registered under a callback's name stand in for the
 * game where a test needs its own data, and they keep what they record in globals that the test
 * clears first.
 */
#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "Data/DataBase.h"
#include "Game/Menus/MenuRig.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/MenuReward.h"
#include "Menus/Race/MenuTutorial.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Menus/Race/RaceTutorial.h"
#include "Menus/ScriptObject.h"
#include "States/Race/RaceOverlay.h"
#include "host/Directories.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace menus_test;

// The factory is registered as a plain function pointer, which cannot carry the movie's index. As
// a template argument it makes a separate function for each menu.
template <class Menu, int Movie>
std::unique_ptr<MenuMovie> CreateRaceMenu()
{
    return std::make_unique<Menu>(GetMenuMovieDesc(Movie));
}

// A native callback is a plain function without state of its own, so the record is global and a
// test has to clear it before use.
std::string g_keys;

// The key is a template argument for the same reason as the movie above; the movie passes true for
// a press and false for a release.
template <int Key>
void RecordKey(const swfplayer::FunctionCall& call)
{
    g_keys += std::to_string(Key) + (call.arg(0).toBool() ? " down; " : " up; ");
}

// Assigning a fresh view also resets the fields that an earlier case changed. The highest lap
// stays at its default, with which the HUD does not yet show a lap time.
HudRaceView RunningRace()
{
    HudRaceView view;
    view.raceRunning = true;
    view.raceType = static_cast<int>(RaceType::Standard);
    view.racerCount = view.activeRacerCount = 6;
    view.lapCount = 3;
    return view;
}

/// The race menus over the movies that the game builds, with a game that has no device, and a new player's saved
/// profile in a home of its own.
class RaceMenus : public testing::Test, public MenuRig
{
protected:
    // The home is set before the game is created and the slot selected, so that the player starts
    // with a new profile. The reader captures this fixture and returns a copy of view, so a test's
    // writes reach the HUD without another call.
    RaceMenus()
    {
        const MenuFactoryRegistrar hud{kMovieHUD, &CreateRaceMenu<MenuHUD, kMovieHUD>};
        const MenuFactoryRegistrar rewards{kMovieRewardsMenu, &CreateRaceMenu<MenuReward, kMovieRewardsMenu>};
        const MenuFactoryRegistrar tutorial{kMovieTutorial, &CreateRaceMenu<RaceTutorial, kMovieTutorial>};
        host::SetHomeDirectory(home.Path());
        Game::Create();
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        hud::InstallHudRaceReader([this] { return view; });
    }

    // The reader goes first because it points into this fixture, whose view is about to be
    // destroyed.
    ~RaceMenus() override
    {
        hud::InstallHudRaceReader({});
        Game::Destroy();
    }

    // The index must be that of a movie which the rig has loaded, as the result is a reference and
    // cannot stand for a missing one.
    MenuMovie& Movie(int index)
    {
        MenuMovie* movie = menus.GetMovie(index);
        EXPECT_NE(movie, nullptr) << index;
        return *movie;
    }

    std::string TextOf(int movie, const char* path)
    {
        return Movie(movie).find(path).getMemberByString("text").toString().c_str();
    }

    /// Touches the middle of a clip of the race-end movie, as a finger would; false without it.
    bool Press(const char* path)
    {
        MenuMovie& movie = Movie(kMovieRewardsMenu);
        swfplayer::Character* clip = movie.find(path).getCharacter();
        if (!clip || !clip->isVisible())
            return false;
        const swfplayer::Rect bound = clip->getStageBound();
        // The bounds are in the stage's units while OnTouch() takes screen pixels, so the middle
        // goes through the movie's root.
        const swfplayer::Point centre =
            movie.getRoot()->movieToStage({(bound.xMin + bound.xMax) * 0.5f, (bound.yMin + bound.yMax) * 0.5f});
        // 0 is a press and 2 a release, both by finger 0. The frame between them lets the movie
        // see the button held before it is let go.
        menus.OnTouch(0, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
        Frames();
        menus.OnTouch(2, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
        Frames(2);
        return true;
    }

    bool IsVisible(int movie, const char* path)
    {
        return Movie(movie).find(path).getMemberByString("visible").toBool();
    }

    /// Just after the start of the first race, once the GO! has faded: the driving aids' badges, the boxes, the
    /// buttons and the speed meter show with the control tutorial, and the line hint follows while the boxes and
    /// buttons still show.
    void ShowTheStartOfTheFirstRace()
    {
        DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, 0);  // the longest line of steering
        Go(eMenus::Racing);
        view = RunningRace();
        Frames(2);
        // The tutorial is requested while the GO! still shows and waits for it, so the 31 frames
        // at the end are needed before both hints are visible. The line hint is called directly
        // here; in a real first race it comes after the control tutorial.
        MenuHUD::ShowGo();
        MenuHUD::SetControlSchemeTutorialVisible(1);
        menus.CallMovie(kMovieTutorial, "", "ShowLineHint", {});
        Frames(kCountdownFrames);
    }

    /// Where a clip that shows lies on the stage.
    swfplayer::Rect Bound(int movie, const char* path)
    {
        // A missing clip fails the test but gives an empty rectangle, so the remaining checks
        // still run.
        swfplayer::Character* clip = Movie(movie).find(path).getCharacter();
        EXPECT_NE(clip, nullptr) << path;
        EXPECT_TRUE(IsVisible(movie, path)) << path;
        return clip ? clip->getStageBound() : swfplayer::Rect{};
    }

    /// Where the text of a label that shows is painted on the stage: its field's top left, as wide and as high as
    /// the text that the field lays out.
    swfplayer::Rect PaintedText(int movie, const char* path)
    {
        const swfplayer::Rect field = Bound(movie, path);
        // The text field is the label's first child. Rect takes its values as left, right, top,
        // bottom, not as two corners.
        const swfplayer::CharacterHandle text = Movie(movie).find(path).getChildren().front();
        const auto number = [&](const char* name) {
            return static_cast<float>(text.getMemberByString(name).toNumber());
        };
        return {field.xMin, field.xMin + number("textWidth"), field.yMin, field.yMin + number("textHeight")};
    }

    /// What of the HUD and of the hints shows at that start.
    static constexpr const char* kStartHud[] = {"info.assists", "info.placeBox", "info.lapBox", "info.timeBox",
                                                "btnLookBack",  "btnCamera",     "btnPause",    "meter"};
    /// The chase views show the roof of the car ahead at the horizon, 42% down the screen or lower; the HUD shows
    /// the stage whole, so that is 42% down the stage too.
    static constexpr float kHorizonStageY = 0.42f * 768;
    /// Frames that a number of the countdown shows, fading out over its last ten.
    static constexpr int kCountdownFrames = 31;
    static constexpr std::pair<int, const char*> kStartHints[] = {{kMovieHUD, "schemeTutorial"},
                                                                  {kMovieTutorial, "lineHint"}};

    /// Screen pixels of the middle of a stage rectangle; the rig's screen shows the 1024 x 768 stage at half size.
    static int ToScreen(double stage) { return static_cast<int>(stage * kWidth / 1024); }

    test::TempDir home;
    GameDataOwners owners;
    HudRaceView view;
};

/// The step as the movies number it.
TutorialStep Step(int number)
{
    return static_cast<TutorialStep>(number);
}

}  // namespace

TEST_F(RaceMenus, HudShowsTheCarsSpeedGearLapAndPlaceInBothUnits)
{
    // One row is a frame of the race and the four texts that must come out of it. Gear 0 reads R
    // and -1 reads N. Lap 0 is shown as 1, and lap 9 of a knockout is held at 2/2, because such a
    // race shows one lap fewer than its count of 3.
    struct Case
    {
        float speedKmh;
        bool imperial;
        int gear;
        int lap;
        int place;
        RaceType type;
        const char* speed;
        const char* gearText;
        const char* laps;
        const char* position;
    };
    // Imperial speeds are km/h times 0.62, cut to whole units; reversing shows the speed without its sign.
    const Case cases[] = {
        {12.5f, false, 1, 1, 4, RaceType::Standard, "12", "1", "1/3", "4/6"},
        {12.5f, true, 1, 1, 4, RaceType::Standard, "7", "1", "1/3", "4/6"},
        {-12.5f, false, 0, 2, 1, RaceType::Standard, "12", "R", "2/3", "1/6"},
        {241.0f, true, 6, 3, 6, RaceType::Standard, "149", "6", "3/3", "6/6"},
        {100.0f, false, -1, 0, 2, RaceType::Standard, "100", "N", "1/3", "2/6"},
        {100.0f, false, 4, 9, 3, RaceType::Knockout, "100", "4", "2/2", "3/6"},
    };
    Go(eMenus::Racing);
    for (const Case& c : cases)
    {
        // Starting each row from a fresh race keeps the previous row's values out of it.
        view = RunningRace();
        view.speedKmh = c.speedKmh;
        view.imperial = c.imperial;
        view.gear = c.gear;
        view.lap = c.lap;
        view.place = c.place;
        view.raceType = static_cast<int>(c.type);
        Frames(2);
        EXPECT_EQ(TextOf(kMovieHUD, "meter.speed"), c.speed) << c.speedKmh << (c.imperial ? " mph" : " km/h");
        EXPECT_EQ(TextOf(kMovieHUD, "meter.gear"), c.gearText) << c.gear;
        EXPECT_EQ(TextOf(kMovieHUD, "info.lapBox.lap"), c.laps) << c.lap;
        EXPECT_EQ(TextOf(kMovieHUD, "info.placeBox.place"), c.position) << c.place;
    }
}

TEST_F(RaceMenus, HudShowsTheRaceAndLapTimes)
{
    Go(eMenus::Racing);
    view = RunningRace();
    // 83456 ms is 1 minute, 23 seconds and 456 ms; the last digit is cut, not rounded, which gives
    // 01:23.45.
    view.raceTimeMs = 83456;
    view.lapTimeMs = 1234;
    Frames(2);
    EXPECT_EQ(TextOf(kMovieHUD, "info.timeBox.time"), "01:23.45");
    EXPECT_EQ(TextOf(kMovieHUD, "info.timeBox.lapTime"), "LAP 00:00.00") << "no lap time before the start line";

    // Lap 0 as the highest lap means that the start line has been crossed, and from then on the
    // lap time of 1234 ms shows as 00:01.23.
    view.highestLap = 0;
    Frames(1);
    EXPECT_EQ(TextOf(kMovieHUD, "info.timeBox.lapTime"), "LAP 00:01.23");
}

TEST_F(RaceMenus, HudShowsOnlyTheBoxesThatTheRaceTypeFills)
{
    struct Case
    {
        RaceType type;
        bool places;  // place and laps
        bool clock;   // time left, race and lap times, or time to overtake
    };
    const Case cases[] = {
        {RaceType::Qualification, false, true}, {RaceType::Standard, true, true},
        {RaceType::Knockout, true, false},      {RaceType::Overtake, false, true},
        {RaceType::OneOnOne, false, false},     {RaceType::KingOfTheHill, true, false},
    };
    Go(eMenus::Racing);
    view = RunningRace();
    for (const Case& c : cases)
    {
        // The type is written both to the game and to the view, so that whichever of them the HUD
        // consults names the same race.
        g_game->SetRaceType(static_cast<int>(c.type));
        view.raceType = static_cast<int>(c.type);
        // Hiding makes the HUD show itself again in the next frames, since the race is running,
        // and the boxes are then chosen for the new type.
        MenuHUD::HideHUD();
        Frames(2);
        EXPECT_EQ(IsVisible(kMovieHUD, "info.placeBox"), c.places) << static_cast<int>(c.type);
        EXPECT_EQ(IsVisible(kMovieHUD, "info.lapBox"), c.places) << static_cast<int>(c.type);
        EXPECT_EQ(IsVisible(kMovieHUD, "info.timeBox"), c.clock) << static_cast<int>(c.type);
    }
}

TEST_F(RaceMenus, HudNamesABonusPaidDuringTheRace)
{
    Go(eMenus::Racing);
    view = RunningRace();
    Frames(2);
    MenuHUD::ShowDynamicXP(1, 250);
    Frames();
    EXPECT_EQ(TextOf(kMovieHUD, "xpPopup"), "OVERTAKE  +250 COINS");
    // A smaller y is higher on the stage, so the popup's lower edge has to stay above 0.42 * 768 =
    // 322.56.
    EXPECT_LE(Bound(kMovieHUD, "xpPopup").yMax, kHorizonStageY) << "written across the car ahead";
    MenuHUD::ClearDynamicXPPopUps();
    Frames();
    EXPECT_FALSE(IsVisible(kMovieHUD, "xpPopup"));
}

TEST_F(RaceMenus, HudShowsTheCarBehindBesideTheRoadAboveTheSpeedMeter)
{
    Go(eMenus::Racing);
    view = RunningRace();
    view.place = 2;
    view.forward = {0, 0, 1};
    view.lateral = {1, 0, 0};
    view.rival.found = true;
    view.rival.gap = -18.5f;
    // The 15 along forward puts the rival behind and the negative sideways part turns the arrow to
    // the left. The two give a distance of about 17.5, near enough to show, while the number in
    // the text comes from the gap of -18.5.
    view.rival.fromRival = {-9, 0, 15};
    Frames(2);
    ASSERT_TRUE(IsVisible(kMovieHUD, "info.rival"));
    // Searching backwards from position 0 can match only at the start, so whatever follows the
    // number is left open.
    EXPECT_EQ(TextOf(kMovieHUD, "info.rival").rfind("CAR BEHIND   \u25C0 18.5", 0), 0u)
        << "seen on the left, and said to be behind without a sign";
    // The chase views keep the player's car in the middle third of the stage's width, down to its bottom edge, and
    // the car ahead at the horizon in the middle: the gap to the car behind stands to their right, above the speed
    // meter and below the driving aids, which show with it after the start.
    const swfplayer::Rect gap = Bound(kMovieHUD, "info.rival");
    // The right third begins at 1024 * 2 / 3, about 682.7.
    EXPECT_GE(gap.xMin, 1024.0f * 2 / 3);
    // The icons are shown by a direct call, as this test has no GO! to bring them up, and Bound()
    // requires a clip that is visible.
    Movie(kMovieHUD).getRootHandle().invokeMethod("ShowAssistIcons");
    Frames();
    for (const char* part : {"meter", "info.assists"})
        EXPECT_FALSE(gap.touches(Bound(kMovieHUD, part))) << part;
}

TEST_F(RaceMenus, KingOfTheHillLinesKeepThePlayersRowOnOneLine)
{
    Go(eMenus::Racing);
    Frames(2);
    const auto set = [this](int line, int rank, int score, bool player) {
        Movie(kMovieHUD).getRootHandle().invokeMethod("SetKingOfTheHillInfo",
                                                      {swfplayer::ASValue(line), swfplayer::ASValue(rank),
                                                       swfplayer::ASValue(score), swfplayer::ASValue(player)});
    };
    // Reads from the line's inner text field, because the text's laid-out size and the width it
    // has to fit in are both members of that field.
    const auto field = [this](int line, const char* member) {
        const std::string path = "info.hillBox.hillLine" + std::to_string(line);
        return Movie(kMovieHUD).find(path.c_str()).getChildren().front().getMemberByString(member).toNumber();
    };
    set(0, 1, 5, false);
    set(3, 10, 999, true);
    Frames(1);
    EXPECT_LE(field(3, "textHeight"), field(0, "textHeight")) << "the player's row breaks onto a second line";
    EXPECT_LE(field(3, "textWidth"), field(3, "width"));
}

TEST_F(RaceMenus, HudAidButtonsSwitchThePlayersOwnAidLevels)
{
    PlayerProfile::SettingsData& settings = GetCurrentProfile().settings;
    // The checks below rely on these starting values, so the test stops here if a new profile has
    // others.
    ASSERT_EQ(settings.DASetting, 1) << "a new profile drives with the aid preset";
    ASSERT_EQ(settings.DABreaks, 100);
    ASSERT_EQ(settings.DASteer, 100);
    DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, 0);  // the longest line of steering
    Go(eMenus::Racing);
    view = RunningRace();
    Frames(2);
    MenuHUD::ShowGo();
    Frames();
    ASSERT_TRUE(IsVisible(kMovieHUD, "info.assists"));

    // The button's position is relative to the box it sits in, so both are added before the tap.
    // The offset of 100 by 28 moves the tap from the button's origin to a point inside it.
    const auto press = [this](const char* button) {
        const std::string path = std::string("info.assists.") + button;
        const auto at = [&](const char* axis) {
            return Movie(kMovieHUD).find("info.assists").getMemberByString(axis).toNumber() +
                   Movie(kMovieHUD).find(path.c_str()).getMemberByString(axis).toNumber();
        };
        Tap(ToScreen(at("x") + 100), ToScreen(at("y") + 28));
    };
    press("btnBrakingAid");
    // Switching one aid leaves the preset: DASetting falls to 0 and the braking level goes from
    // 100 to 0, while the steering level keeps its 100.
    EXPECT_EQ(settings.DASetting, 0);
    EXPECT_EQ(settings.DABreaks, 0);
    EXPECT_EQ(settings.DASteer, 100);
    // After this pair the levels have changed places, which shows that each button turns its own
    // aid on or off without touching the other.
    press("btnSteeringAid");
    press("btnBrakingAid");
    EXPECT_EQ(settings.DABreaks, 100);
    EXPECT_EQ(settings.DASteer, 0);
}

TEST_F(RaceMenus, TwoFingersHoldASteeringButtonAndABrakeTogether)
{
    DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, 0);
    Go(eMenus::Racing);
    view = RunningRace();
    MenuHUD::RequestControlSchemeRefresh();
    Frames(2);
    // These replace the game's key callbacks once the HUD is up, so that presses are written down
    // and do not reach the game. The expected text shows the key numbers: 38 for the brake and 39
    // for the left turn.
    swfplayer::registerNativeFunction("CBTurnLeft", RecordKey<MenuHUD::kKeyTurnLeft>);
    swfplayer::registerNativeFunction("CBBreak", RecordKey<MenuHUD::kKeyBrake>);
    swfplayer::registerNativeFunction("CBAccerelate", RecordKey<MenuHUD::kKeyAccelerate>);
    g_keys.clear();

    // The stage's buttons: steer left at x 32-182, brake at 676-826, both from y 546 to 736.
    const int y = ToScreen(640);
    const int left = ToScreen(107);
    const int brake = ToScreen(751);
    // The last argument tells the fingers apart: finger 0 holds the brake and finger 1 the
    // steering, and a release must name the finger that pressed.
    menus.OnTouch(0, brake, y, 0);
    Frames();
    menus.OnTouch(0, left, y, 1);
    Frames();
    EXPECT_EQ(g_keys, "38 down; 39 down; ");

    menus.OnTouch(2, brake, y, 0);
    Frames();
    EXPECT_EQ(g_keys, "38 down; 39 down; 38 up; ") << "lifting one finger lets go of its button only";
    menus.OnTouch(2, left, y, 1);
    Frames();
    EXPECT_EQ(g_keys, "38 down; 39 down; 38 up; 39 up; ");
}

TEST_F(RaceMenus, ResultsShowTheRewardsThatTheProfileReceivedAndWhatTheyAreMadeOf)
{
    test::MemoryFileSystem bonuses;
    bonuses.AddFixtures("rewards");
    ASSERT_TRUE(owners.data.Create(bonuses));
    // The first list holds coins and the second XP, so second place brings 600 coins and 90 XP
    // before any bonus.
    g_game->SetPlacementRewards({900, 600, 300}, {120, 90, 60});
    g_game->m_finalPlace = 2;
    AchievementsManager& achievements = AchievementsManager::GetInstance();
    achievements.ResetForRace();
    // Two laps faster than the online best, which offline there is none of, and the race's top speed.
    achievements.OnLapTime(80000, false);
    achievements.OnLapTime(79000, true);
    achievements.SetRaceTopSpeed(true, 210.0f);
    PlayerProfile& profile = GetCurrentProfile();
    // Both totals are taken before the payout, so the expected rows come from what the profile
    // gained and not from a second calculation of the rewards.
    const uint32_t coins = profile.career.Coins;
    const uint32_t xp = profile.career.XP;
    g_game->ApplyRaceResult(-1);
    const uint32_t coinsGained = profile.career.Coins - coins;
    const uint32_t xpGained = profile.career.XP - xp;
    // Without a paid bonus the sum below would be the 600 of the placement alone and the bonus
    // lines would prove nothing.
    ASSERT_GT(achievements.GetBonusCurrency(), 0);

    Go(eMenus::Results501);
    Frames(10);
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rewardCoins"), "+" + std::to_string(coinsGained));
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rewardXp"), "+" + std::to_string(xpGained));
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rewardCash"), "+0") << "no level was gained";
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.finishPosition"), "FINISHED 2ND");
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.share0"), "2ND PLACE");
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.share0Value"), "+600 COINS   +90 XP");
    // Each bonus of the end list follows with what it paid, and the lines add up to the rows.
    int bonusCoins = 0;
    const std::vector<EndRaceAchievementStruct>& earned = achievements.GetEndRaceList();
    ASSERT_FALSE(earned.empty());
    for (size_t i = 0; i < earned.size(); ++i)
    {
        const int slot = earned[i].slot;
        const std::string line = "screen.share" + std::to_string(i + 1);
        EXPECT_EQ(TextOf(kMovieRewardsMenu, (line + "Value").c_str()),
                  "+" + std::to_string(achievements.GetRewardValue(slot)) + " COINS   +" +
                      std::to_string(achievements.GetRewardXP(slot)) + " XP")
            << slot;
        bonusCoins += achievements.GetRewardValue(slot);
    }
    // Ties the three sources together: the placement's 600 and the bonuses listed on the screen
    // must equal the coins that the profile received.
    EXPECT_EQ(600 + bonusCoins, static_cast<int>(coinsGained));

    // No line's text runs into another's: the lines stand two to a row, each title over what it paid.
    std::vector<std::pair<std::string, swfplayer::Rect>> painted;
    // The loop includes earned.size() itself, because the placement's line comes on top of one
    // line for each bonus.
    for (size_t i = 0; i <= earned.size(); ++i)
        for (const char* part : {"", "Value"})
        {
            const std::string path = "screen.share" + std::to_string(i) + part;
            painted.emplace_back(path, PaintedText(kMovieRewardsMenu, path.c_str()));
        }
    for (size_t a = 0; a < painted.size(); ++a)
        for (size_t b = a + 1; b < painted.size(); ++b)
            EXPECT_FALSE(painted[a].second.touches(painted[b].second))
                << painted[a].first << " runs into " << painted[b].first;
}

TEST_F(RaceMenus, ResultsTellTheOutcomeByTheRaceTypesOwnMeasure)
{
    struct Case
    {
        RaceType type;
        // The outcome of a time trial does not come from this number: with grade 1 and a win, but
        // no lap driven, the screen says that no lap was completed.
        int place;  ///< A time trial's lap grade
        bool won;
        const char* title;
        const char* outcome;
    };
    // A race is won in the top three; a time trial has no field to be placed in, and king of the hill ranks by score.
    const Case cases[] = {
        {RaceType::Standard, 2, true, "YOU WIN", "FINISHED 2ND"},
        {RaceType::Standard, 4, false, "RACE OVER", "FINISHED 4TH"},
        {RaceType::Qualification, 1, true, "YOU WIN", "NO LAP COMPLETED"},
        {RaceType::KingOfTheHill, 3, true, "YOU WIN", "3RD BY SCORE   SCORE 0"},
    };
    // These appear only in the qualification row, where 57000 ms reads 0:57.00 and 61000 ms reads
    // 1:01.00.
    g_game->m_targetTimes = {57000, 61000, 65000};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        g_game->SetRaceType(static_cast<int>(c.type));
        g_game->m_finalPlace = c.place;
        g_raceWon = c.won;
        Go(eMenus::Results501);
        Frames(10);
        EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.title"), c.title);
        EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.finishPosition"), c.outcome);
        // The clip has to be absent for the other race types, not just empty.
        EXPECT_EQ(Movie(kMovieRewardsMenu).find("screen.targets").isValid(), c.type == RaceType::Qualification);
        if (c.type == RaceType::Qualification)
        {
            EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.targets"),
                      "TO BEAT   GOLD 0:57.00   SILVER 1:01.00   BRONZE 1:05.00");
        }
        // Leaving for the ranking makes the next round enter the results afresh, with that round's
        // type, place and outcome.
        Go(eMenus::Results502);
        Frames(5);
    }
    g_game->SetRaceType(static_cast<int>(RaceType::Standard));
    // The flag is a global that outlives the fixture, so it is put back for the tests that follow.
    g_raceWon = false;
}

TEST_F(RaceMenus, TheRankingNamesItsTimeColumns)
{
    Go(eMenus::Results502);
    Frames(5);
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.timeHeading"), "TIME");
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.lapHeading"), "BEST LAP");
}

/// A king of the hill's ranking as the game gives it: the rows by score, the player's second, as the results say,
/// each with its place on the road; a score of 0 has no member.
void KingOfTheHillRanking(const swfplayer::FunctionCall& call)
{
    swfplayer::Player& player = *call.getPlayer();
    struct Row
    {
        int place;
        const char* name;
        int points;
        bool isPlayer;
    };
    auto* rows = new swfplayer::ASArray(&player);
    // The road places run 2, 1, 3 while the scores fall from 72 to 0. A screen that numbered its
    // rows by place would show them out of order.
    for (const Row& row : {Row{2, "Annika Voss", 72, false}, Row{1, "", 41, true}, Row{3, "Tova Lind", 0, false}})
    {
        ScriptObject entry(player);
        entry.Set("rank", row.place).Set("playerName", row.name).Set("isPlayer", row.isPlayer);
        entry.Set("brand", "Ashcombe").Set("model", "Regent GT").Set("playerTime", "02:25.36");
        entry.Set("bestLapTime", "01:11.04");
        // The movie therefore has to show a missing score as 0, which the test checks in the third
        // row.
        if (row.points != 0)
            entry.Set("playerPoints", row.points);
        rows->push(swfplayer::ASValue(entry.Get()));
    }
    call.result->setObject(ScriptObject(player)
                               .Set("arrRanking", rows)
                               .Set("eventType", static_cast<int>(RaceType::KingOfTheHill))
                               .Set("finishPosition", 2)
                               .Get());
}

TEST_F(RaceMenus, AKingOfTheHillsRankingCountsItsRowsByScoreAndShowsTheScores)
{
    // The results' movie registers its callbacks as it loads: the stand-in takes the game's place after that.
    Go(eMenus::Results501);
    Frames(5);
    swfplayer::registerNativeFunction("CBGetRankingData", KingOfTheHillRanking);
    Go(eMenus::Results502);
    Frames(5);
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.lapHeading"), "SCORE");
    // One pair for each row, in the order sent: the number counted by the screen and the score.
    // The first row reads 1. although its car was second on the road.
    const std::pair<const char*, const char*> rows[] = {{"1.", "72"}, {"2.", "41"}, {"3.", "0"}};
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const std::string n = std::to_string(i);
        EXPECT_EQ(TextOf(kMovieRewardsMenu, ("screen.rank" + n).c_str()), rows[i].first) << i;
        EXPECT_EQ(TextOf(kMovieRewardsMenu, ("screen.score" + n).c_str()), rows[i].second) << i;
    }
    // The player's row was sent without a name and is recognised by its isPlayer member.
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.name1"), "YOU");
}

/// A challenge race's ranking: the player first, then the player whose run the opponent followed.
void ChallengeRanking(const swfplayer::FunctionCall& call)
{
    swfplayer::Player& player = *call.getPlayer();
    auto* rows = new swfplayer::ASArray(&player);
    // Index 0 is the player, without a name, and index 1 the opponent. Only the opponent's row is
    // marked as a player with a credential, and only that row is expected to get a profile button.
    for (int index : {0, 1})
        rows->push(swfplayer::ASValue(ScriptObject(player)
                                          .Set("raceCarIndex", index)
                                          .Set("rank", index + 1)
                                          .Set("playerName", index == 0 ? "" : "Ben Hart")
                                          .Set("brand", "Ashcombe")
                                          .Set("model", "Regent GT")
                                          .Set("isPlayer", index == 0)
                                          .Set("isPlayerWithCredential", index == 1)
                                          .Set("playerTime", "02:25.36")
                                          .Set("bestLapTime", "01:11.04")
                                          .Get()));
    call.result->setObject(ScriptObject(player).Set("arrRanking", rows).Set("eventType", 1).Get());
}

/// What the ranking asked to open, and whether the rival's profile has arrived.
std::string g_openedProfile;
// The test flips this to let the profile arrive; until then RivalProfile() returns the empty one.
bool g_rivalArrived = false;

// Writes the row's car index and whether the profile is the player's own, so opening the rival's
// gives 1 other.
void RecordOpenedProfile(const swfplayer::FunctionCall& call)
{
    g_openedProfile = std::to_string(call.arg(0).toInt()) + (call.arg(1).toBool() ? " own" : " other");
}

void RivalProfile(const swfplayer::FunctionCall& call)
{
    swfplayer::Player& player = *call.getPlayer();
    auto* upgrades = new swfplayer::ASArray(&player);
    // The four upgrade stages are the same before and after the profile arrives; the members that
    // change are the name, the level, the rating and the car.
    for (int stage : {2, 1, 0, 3})
        upgrades->push(swfplayer::ASValue(static_cast<double>(stage)));
    // Until the read ends the profile is the empty one, which names no car.
    call.result->setObject(ScriptObject(player)
                               .Set("playerName", g_rivalArrived ? "Ben Hart" : "")
                               .Set("playerLevel", g_rivalArrived ? 4 : 1)
                               .Set("playerXpPercentage", 40)
                               .Set("playerRating", g_rivalArrived ? 1340 : 1300)
                               .Set("pvpGoldMedals", 2)
                               .Set("pvpSilverMedals", 0)
                               .Set("pvpBronzeMedals", 1)
                               .Set("carID", g_rivalArrived ? 1201 : -1)
                               .Set("usingRacemod", false)
                               .Set("currentUpgrades", upgrades)
                               .Get());
}

TEST_F(RaceMenus, ARivalsRowInTheRankingOpensThatPlayersProfileOnceItIsRead)
{
    Go(eMenus::Results501);
    Frames(5);
    swfplayer::registerNativeFunction("CBGetRankingData", ChallengeRanking);
    swfplayer::registerNativeFunction("CBMenuRankingOpenProfileExporer", RecordOpenedProfile);
    swfplayer::registerNativeFunction("CBMenuProfileExplorerGetProfileToDisplayData", RivalProfile);
    g_openedProfile.clear();
    // Reset here because the global would keep the true of an earlier run of this test, and the
    // waiting text would then never appear.
    g_rivalArrived = false;
    Go(eMenus::Results502);
    Frames(5);
    EXPECT_FALSE(Movie(kMovieRewardsMenu).find("screen.btnRivalProfile0").isValid()) << "the player's own row";
    ASSERT_TRUE(Press("screen.btnRivalProfile1"));
    EXPECT_EQ(g_openedProfile, "1 other");
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rivalStatus"), "Reading the profile...");

    g_rivalArrived = true;
    // Nothing tells the screen that the profile has arrived. It has to ask again by itself within
    // these frames, and it takes a car other than -1 as the sign that the read has ended.
    Frames(12);
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rivalName"), "Ben Hart");
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.rivalRating"), "1340");

    // Back leads to the ranking, not out of it.
    GetCurrentMenu()->GoBack();
    Frames(5);
    EXPECT_EQ(states.current, eMenus::Results502);
    EXPECT_EQ(TextOf(kMovieRewardsMenu, "screen.name1"), "Ben Hart");
}

TEST_F(RaceMenus, TheReplayControlsStandClearOfTheMiddleWhereThePlayersCarIs)
{
    constexpr double kStageWidth = 1024;
    Go(eMenus::Replay507);
    Frames(5);
    for (const char* button :
         {"screen.btnReplayBack", "screen.btnReplayPause", "screen.btnReplayForward", "screen.btnDone"})
    {
        const swfplayer::CharacterHandle clip = Movie(kMovieRewardsMenu).find(button);
        ASSERT_TRUE(clip.isValid()) << button;
        // The controls must start beyond x 716.8, well to the right of the middle at 512.
        EXPECT_GT(clip.getMemberByString("x").toNumber(), 0.7 * kStageWidth) << button;
    }
}

TEST_F(RaceMenus, ADailyRacesResultsShowItsPrizeAloneAndOfferNoRestart)
{
    AchievementsManager& achievements = AchievementsManager::GetInstance();
    achievements.ResetForRace();
    achievements.SetRaceTopSpeed(true, 210.0f);
    // The end list is built directly, with no payout, so that both rounds start from the same
    // earned bonus.
    achievements.BuildEndRaceList();
    for (const bool daily : {false, true})
    {
        SCOPED_TRACE(daily ? "daily race" : "career race");
        g_game->m_dailyRace = daily;
        Go(eMenus::Results501);
        Frames(10);
        // The restart button and the first share line exist for the career race alone, whereas the
        // continue button is expected in both rounds.
        EXPECT_EQ(Movie(kMovieRewardsMenu).find("screen.btnRestart").isValid(), !daily)
            << "a daily race is entered again from its screen, for its entry";
        EXPECT_TRUE(Movie(kMovieRewardsMenu).find("screen.btnContinue").isValid());
        EXPECT_EQ(Movie(kMovieRewardsMenu).find("screen.share0").isValid(), !daily)
            << "no bonus is paid in a daily race";
        Go(eMenus::Results502);
        Frames(5);
    }
}

std::vector<std::pair<int, int>> g_levelRewards;

// Writes down the two amounts instead of paying them, so the profile's own coins and cash stay out
// of the check.
void RecordLevelReward(const swfplayer::FunctionCall& call)
{
    g_levelRewards.emplace_back(call.arg(0).toInt(), call.arg(1).toInt());
}

TEST_F(RaceMenus, ResultsCollectTheLevelRewardOnceAndClearTheLevelUpFlag)
{
    PlayerProfile& profile = GetCurrentProfile();
    // Update() has to see the old level first. The raise in the next statement then counts as a
    // level gained since the start.
    AchievementsManager::GetInstance().Update();  // the level at the race's start
    profile.career.Lvl = profile.career.Lvl + 1;
    profile.levelUp = true;
    g_levelRewards.clear();
    swfplayer::registerNativeFunction("CBGGiveLevelUpCoinsAndCash", RecordLevelReward);

    Go(eMenus::Results501);
    Frames(5);
    const int cash = GameDataManager::GetInstance().GetLevelReward(static_cast<int>(profile.career.Lvl));
    // The first amount is 0 and the second is the new level's reward, so the level pays in cash
    // and not in coins.
    EXPECT_EQ(g_levelRewards, (std::vector<std::pair<int, int>>{{0, cash}}));
    EXPECT_FALSE(profile.levelUp);

    // Going to the ranking and back enters the results a second time. With the flag cleared by the
    // first visit, no second call may be recorded.
    Go(eMenus::Results502);
    Frames(5);
    Go(eMenus::Results501);
    Frames(5);
    EXPECT_EQ(g_levelRewards.size(), 1u) << "the results shown again pay nothing more";
}

TEST_F(RaceMenus, BackOnTheRaceEndScreensNeverReturnsToTheRaceEndThatPaysTheRace)
{
    // The currency bar's back and the device's back both call the current menu's GoBack.
    const struct
    {
        eMenus screen;
        eMenus expected;
        const char* why;
    } cases[] = {
        {eMenus::Results501, eMenus::MainMenuLoad, "the results are left as CONTINUE leaves them"},
        {eMenus::Results502, eMenus::Results501, "the ranking returns to the results"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Passing through the race end first puts it behind the results in the order of screens,
        // so a plain step back would land on it.
        Go(eMenus::RaceEnd);
        Go(eMenus::Results501);
        // The results are on screen already, so the change is made for the ranking's row alone.
        if (c.screen != eMenus::Results501)
            Go(c.screen);
        Frames(10);
        BaseGenericMenu* menu = GetCurrentMenu();
        ASSERT_NE(menu, nullptr);
        menu->GoBack();
        Frames(30);
        EXPECT_EQ(states.current, c.expected) << "going back into the race end would pay the race again";
    }
}

TEST_F(RaceMenus, TheOneOnOneHintGivesTheLeadInThePlayersUnits)
{
    Go(eMenus::RaceIntro);
    for (const auto& [units, text] : {std::pair{0u, "Lead your rival by 150 m, or cross the line first."},
                                      std::pair{1u, "Lead your rival by 492 ft, or cross the line first."}})
    {
        // The hint reads the unit from the profile when it is shown, so the unit is set before the
        // call. 150 m times 3.28 is 492 ft.
        GetCurrentProfile().settings.Units = units;
        Movie(kMovieTutorial)
            .getRootHandle()
            .invokeMethod("ShowRaceModeHint", {swfplayer::ASValue(static_cast<int>(RaceType::OneOnOne))});
        EXPECT_EQ(TextOf(kMovieTutorial, "raceModeHint.text"), text) << units;
    }
    GetCurrentProfile().settings.Units = 0;
}

TEST_F(RaceMenus, TutorialRaceShowsTheControlsThenTheRacingLine)
{
    // One frame of 100 ms, longer than the rig's usual step, so that the times below fall on whole
    // frames. A waiting change of screen is applied before the menus are updated.
    const auto race = [this](int frame) {
        states.Apply();
        menus.Update(100);
        return frame;
    };
    Go(eMenus::RaceIntro);
    EXPECT_TRUE(IsVisible(kMovieTutorial, "raceModeHint")) << "the standard race's hint has not been seen";
    EXPECT_EQ(TextOf(kMovieTutorial, "raceModeHint.title"), "RACE");
    // Leaving the intro both hides the hint and marks it as seen for this race type, which the
    // profile remembers.
    Go(eMenus::RaceRestart);
    EXPECT_FALSE(IsVisible(kMovieTutorial, "raceModeHint"));
    EXPECT_TRUE(GetCurrentProfile().settings.raceTuts[static_cast<size_t>(RaceType::Standard)]);

    // At 100 ms a frame: the control tutorial for 5000 ms, then the line hint from 800 ms into its 6000 ms.
    states.ChangeState(eMenus::Racing, true);
    view = RunningRace();
    for (int frame = 1; frame <= 112; ++frame)
    {
        race(frame);
        // Frames 1 to 49 show the tutorial and frame 50 completes its 5000 ms.
        EXPECT_EQ(IsVisible(kMovieHUD, "schemeTutorial"), frame < 50) << "frame " << frame;
        // The line hint's 6000 ms end at frame 112, so they began at frame 52. Adding 800 ms gives
        // frame 60, the first in which the hint is visible.
        EXPECT_EQ(IsVisible(kMovieTutorial, "lineHint"), frame >= 60 && frame < 112) << "frame " << frame;
    }
}

TEST_F(RaceMenus, TheGoStandsAboveTheCarsAndTheControlTutorialWaitsForIt)
{
    DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, 0);
    Go(eMenus::Racing);
    view = RunningRace();
    Frames(2);
    MenuHUD::ShowGo();
    // The request comes while the GO! is still on the stage, so it is held back and must not show
    // in the very next frame.
    MenuHUD::SetControlSchemeTutorialVisible(1);
    Frames();
    EXPECT_EQ(TextOf(kMovieHUD, "countdown"), "GO!");
    EXPECT_LE(Bound(kMovieHUD, "countdown").yMax, kHorizonStageY);
    EXPECT_FALSE(IsVisible(kMovieHUD, "schemeTutorial")) << "the tutorial stands where the GO! does";
    Frames(kCountdownFrames);
    EXPECT_FALSE(IsVisible(kMovieHUD, "countdown"));
    EXPECT_TRUE(IsVisible(kMovieHUD, "schemeTutorial"));

    // A tutorial hidden before the GO! has faded does not show afterwards.
    MenuHUD::ShowGo();
    MenuHUD::SetControlSchemeTutorialVisible(1);
    Frames();
    // Hiding has to cancel a tutorial that is still waiting, not just one that is visible.
    MenuHUD::SetControlSchemeTutorialVisible(0);
    Frames(kCountdownFrames);
    EXPECT_FALSE(IsVisible(kMovieHUD, "schemeTutorial"));
}

TEST_F(RaceMenus, TutorialHintsCoverNoneOfTheHudThatShowsWithThem)
{
    ShowTheStartOfTheFirstRace();
    for (const auto& [movie, hint] : kStartHints)
    {
        const swfplayer::Rect h = Bound(movie, hint);
        for (const char* part : kStartHud)
        {
            EXPECT_FALSE(h.touches(Bound(kMovieHUD, part))) << hint << " covers " << part;
        }
        // Each line of a hint fits on one line of its panel: a label's field is one line of its text high.
        for (const swfplayer::CharacterHandle& line : Movie(movie).find(hint).getChildren())
            for (const swfplayer::CharacterHandle& field : line.getChildren())
                if (field.getMemberByString("textWidth").isNumber())
                {
                    const auto number = [&](const char* name) { return field.getMemberByString(name).toNumber(); };
                    const std::string text = field.getMemberByString("text").toString().c_str();
                    EXPECT_LE(number("textWidth"), number("width")) << hint << " " << text;
                    EXPECT_LE(number("textHeight"), number("height")) << hint << " " << text;
                }
    }
}

TEST_F(RaceMenus, NeitherTheHudNorTheHintsCoverTheMinimap)
{
    // The game draws the minimap in screen pixels under the movies, which show their stage whole in the middle of
    // the screen: at each of the devices' screens, what the minimap covers of the stage must stay clear.
    ShowTheStartOfTheFirstRace();
    // The test asks the overlay for its rectangle and does not copy the numbers, so moving the
    // minimap is checked against the HUD as well.
    RaceOverlay minimap;
    minimap.Load(0);
    const auto [x0, y0, x1, y1] = minimap.GetRect();
    swfplayer::Root& root = *Movie(kMovieHUD).getRoot();
    for (const auto& [width, height] :
         {std::pair{1136, 640}, std::pair{1024, 768}, std::pair{960, 640}, std::pair{2048, 1536}})
    {
        // On 1136 x 640 the stage is scaled by 640 / 768 and starts 141 pixels from the left, so
        // the minimap's right edge at pixel 183 falls on stage x 50. On 1024 x 768 the same edge
        // is at stage x 183, which makes the narrower shapes the tighter ones.
        root.setViewportSilent(0, 0, width, height, swfplayer::ScaleMode::ShowAll);
        const swfplayer::Point min = root.stageToMovie({x0, y0});
        const swfplayer::Point max = root.stageToMovie({x1, y1});
        const swfplayer::Rect map{min.x, max.x, min.y, max.y};
        for (const char* part : kStartHud)
            EXPECT_FALSE(map.touches(Bound(kMovieHUD, part)))
                << part << " covers the minimap at " << width << "x" << height;
        for (const auto& [movie, hint] : kStartHints)
            EXPECT_FALSE(map.touches(Bound(movie, hint)))
                << hint << " covers the minimap at " << width << "x" << height;
    }
    // Puts back the rig's own screen, for which ToScreen() is written.
    root.setViewportSilent(0, 0, kWidth, kHeight, swfplayer::ScaleMode::ShowAll);
}

TEST_F(RaceMenus, TheOpponentsTagIsACarsLengthWideInTheMiddleOfItsTexture)
{
    // The opponents' texture is 512 pixels wide and the game stretches it over 10.24 metres at the plate's nearest,
    // centred above the car: a tag of 4.5 metres at most stays about a car's length over it.
    constexpr float kTexturePixelsPerMetre = 512.0f / 10.24f;
    constexpr float kCarLength = 4.5f;
    Go(eMenus::Racing);
    // The two-letter name shows that a narrow tag stays centred, and the longest that a wide one
    // is kept within the limit.
    for (const char* name : {"Bruno Esteves", "Bo", "Maximiliano Castellanos-Oyarzun"})
    {
        const swfplayer::ASValue texts[3] = {name, "", ""};
        Movie(kMovieIGM).getRootHandle().invokeMethod("SetNameplateData", std::span<const swfplayer::ASValue>(texts));
        Frames();
        EXPECT_EQ(TextOf(kMovieIGM, "nameplate.plateName"), name);
        swfplayer::Character* tag = Movie(kMovieIGM).find("nameplate").getCharacter();
        ASSERT_NE(tag, nullptr);
        const swfplayer::Rect bound = tag->getStageBound();
        EXPECT_LE(bound.width(), kCarLength * kTexturePixelsPerMetre) << name;
        // Half of the texture's 512 pixels is 256, and one pixel of rounding is allowed.
        EXPECT_NEAR((bound.xMin + bound.xMax) / 2.0f, 256.0f, 1.0f) << name << ": the tag stands beside its car";
    }
}

TEST_F(RaceMenus, ControlTutorialNamesOnlyTheSteeringThatTheScreenShows)
{
    // Buttons 0, tilt 1, wheel 2, tilt and pedals 3: the tilt schemes draw nothing to steer with.
    const std::pair<int, const char*> cases[] = {{0, "Steer with \u2190 \u2192 or the buttons at the left."},
                                                 {1, "Steer with \u2190 \u2192."},
                                                 {2, "Steer with \u2190 \u2192 or the wheel at the left."},
                                                 {3, "Steer with \u2190 \u2192."}};
    Go(eMenus::Racing);
    for (const auto& [method, text] : cases)
    {
        // The method is written before the tutorial is shown again, because its text is chosen for
        // the method in force at that moment.
        DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, method);
        MenuHUD::SetControlSchemeTutorialVisible(1);
        Frames();
        EXPECT_TRUE(IsVisible(kMovieHUD, "schemeTutorial")) << method;
        EXPECT_EQ(TextOf(kMovieHUD, "schemeTutorial.steer"), text) << method;
    }
}

TEST_F(RaceMenus, MenuTutorialWalksThroughTheMechanicsSteps)
{
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    Go(eMenus::Garage207);
    EXPECT_EQ(tutorial.GetActiveStep(), 7);
    // Finishing the active step brings up the next one without leaving the garage.
    tutorial.SetStepDone(Step(7));
    EXPECT_EQ(tutorial.GetActiveStep(), 8) << "the screen is shown again";
    tutorial.SetStepDone(Step(8));
    EXPECT_EQ(tutorial.GetActiveStep(), 9);
    EXPECT_FALSE(tutorial.IsStepDone(Step(8))) << "passing step 8 only moves on";

    Go(eMenus::MainMenu101);
    EXPECT_EQ(tutorial.GetActiveStep(), 1);
    // The garage resumes at the first of its steps that is not done. Step 7 was finished and step
    // 8 merely passed, so it is 8 and not 9.
    Go(eMenus::Garage207);
    EXPECT_EQ(tutorial.GetActiveStep(), 8);
    // Finishing step 9 completes the whole group at once, including steps 5 and 6, which this test
    // never visited.
    tutorial.SetStepDone(Step(9));
    for (int step : {5, 6, 7, 8, 9})
        EXPECT_TRUE(tutorial.IsStepDone(Step(step))) << step;
    // Numbers outside the steps are ignored when set and read as not done.
    for (int outside : {-1, 17})
    {
        tutorial.SetStepDone(Step(outside));
        EXPECT_FALSE(tutorial.IsStepDone(Step(outside))) << outside;
    }
}

TEST_F(RaceMenus, UpgradeStepFollowsOnlyFromTheMechanicsSteps)
{
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    // With step 6 done beforehand, the garage opens at step 7, and passing 7 and 8 leads to 9,
    // from which the upgrade step may follow.
    tutorial.SetStepDone(Step(6));
    Go(eMenus::Garage207);
    tutorial.SetStepDone(Step(7));
    tutorial.SetStepDone(Step(8));
    ASSERT_EQ(tutorial.GetActiveStep(), 9);
    Go(eMenus::Garage203);
    EXPECT_EQ(tutorial.GetActiveStep(), 10) << "coming from step 9";

    // Showing the step does not finish it. That is why the second visit below can still pass it.
    EXPECT_FALSE(tutorial.IsStepDone(Step(10)));

    // The main menu makes another step active, so the return to the same garage screen no longer
    // comes from step 9.
    Go(eMenus::MainMenu101);
    Go(eMenus::Garage203);
    EXPECT_EQ(tutorial.GetActiveStep(), MenuTutorial::kNoStep);
    EXPECT_TRUE(tutorial.IsStepDone(Step(10))) << "from any other step it is passed at once";
}

TEST_F(RaceMenus, MenuTutorialLetsOnlyPressesOnHighlightsThrough)
{
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    DataBase::GetInstance().WriteToDB(eDBLabel::ControlMethod, 0);
    Go(eMenus::Racing);
    view = RunningRace();
    MenuHUD::RequestControlSchemeRefresh();
    Frames(2);
    // Starts step 14 directly. A step has to be active for the highlights to restrict touches.
    tutorial.OnFriendsListShown();
    ASSERT_EQ(tutorial.GetActiveStep(), 14);

    // The brake button of the stage, from x 676 to 826 and y 546 to 736.
    const int x = ToScreen(751);
    const int y = ToScreen(640);
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchPress, ToScreen(100), ToScreen(100)), 1) << "no highlight";
    MenuMovie& hud = Movie(kMovieHUD);
    // Takes the button's clip together with its hit zone. From here on a press has to land on the
    // highlight: the brake's middle gives 1, which lets it through, and a point at the top left
    // gives 0.
    tutorial.AddHighlight(kMovieHUD, hud.find("MenuHUD.btnBrake"), hud.find("MenuHUD.btnBrake.hitzone"));
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchPress, x, y), 1);
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchPress, ToScreen(100), ToScreen(100)), 0);
    // Moves and releases pass anywhere, so a finger that is already down can still slide off and
    // be lifted.
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchMove, ToScreen(100), ToScreen(100)), 1);
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchRelease, ToScreen(100), ToScreen(100)), 1);
    tutorial.ClearHighlights();
    EXPECT_EQ(tutorial.FilterTouch(MenuTutorial::TouchPress, ToScreen(100), ToScreen(100)), 1);
}

TEST_F(RaceMenus, TimeTrialBotsStayForARestartButNotIntoAnotherEvent)
{
    test::MemoryFileSystem strings;
    strings.AddFixtures("strings");
    StringManager::Create(strings);
    ASSERT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
    std::vector<int> times;
    // Builds the list as the results would and returns a copy of its times, in order. Whether the
    // build keeps the old bots or makes new ones is what the expectations tell apart.
    const auto botTimes = [&] {
        MenuReward::BuildBotsQualificationData(MenuReward::s_botsQualificationData);
        times.clear();
        for (const MenuReward::BotsQualificationData& bot : MenuReward::s_botsQualificationData)
            times.push_back(bot.timeMs);
        return times;
    };
    g_game->m_raceEventId = 7;
    g_game->m_targetTimes = {61000, 62000, 63000};
    EXPECT_EQ(botTimes(), (std::vector{61000, 62000, 63000}));
    // New targets with an unchanged event number must not replace the bots, so the old times are
    // expected again.
    g_game->m_targetTimes = {71000, 72000, 73000};
    EXPECT_EQ(botTimes(), (std::vector{61000, 62000, 63000})) << "a restart of the same event keeps its bots";

    // The event number alone decides: with 8 in place of 7 the same targets now produce new bots.
    g_game->m_raceEventId = 8;
    EXPECT_EQ(botTimes(), (std::vector{71000, 72000, 73000})) << "quitting after a restart left them for event 7";

    g_game->m_raceEventId = -1;
    EXPECT_TRUE(botTimes().empty()) << "no event, no bots";
    // The list is static and outlives the fixture, so it is emptied for the tests that follow.
    MenuReward::ClearBotsQualificationData();
    StringManager::Destroy();
}

TEST_F(RaceMenus, UpgradeSuggestionIsTheNextStageOfAPartNotFullyUpgraded)
{
    constexpr int kCar = 3;
    PlayerProfile& profile = GetCurrentProfile();
    profile.career.Car = kCar;
    profile.cars[kCar].i = kCar;
    // Three parts stand at the last stage, 5, and the part at index 2 stands at stage 2, so the
    // suggestion can only be part 2 at stage 3.
    profile.cars[kCar].Upg = {5, 5, 2, 5};
    Go(eMenus::Results501);
    Frames(5);
    EXPECT_NE(TextOf(kMovieRewardsMenu, "screen.suggestion").find("STAGE 3"), std::string::npos)
        << "the results name the suggestion";
    // Calls the movie's own callback directly, so a new suggestion can be asked for without
    // showing the results again.
    const auto suggest = [this] {
        return Movie(kMovieRewardsMenu).getRootHandle().invokeMethod("CBGetSuggestionUpgrade");
    };
    const auto member = [](const swfplayer::ASValue& object, const char* name) {
        swfplayer::ASValue value;
        object.getMember(swfplayer::String(name), value);
        return value;
    };
    // Asking twenty times guards against a choice that varies from call to call and might fall on
    // a finished part.
    for (int draw = 0; draw < 20; ++draw)
    {
        const swfplayer::ASValue suggestion = suggest();
        EXPECT_EQ(member(suggestion, "upgrType").toInt(), 2) << "the only part below its last stage";
        EXPECT_EQ(member(suggestion, "stage").toInt(), 3);
        EXPECT_FALSE(member(suggestion, "suggestBoost").toBool());
    }

    profile.cars[kCar].Upg = {5, 5, 5, 5};
    const swfplayer::ASValue none = suggest();
    EXPECT_TRUE(member(none, "upgrType").isUndefined()) << "a car at its last stages has nothing to suggest";
    // The reply is still an object with its other members; it is the upgrade that is left out.
    EXPECT_FALSE(member(none, "canUseRaceMode").isUndefined());
}

TEST_F(RaceMenus, HudKeepsEveryPlaceOfATwentyCarRaceOnOneLineInsideItsBox)
{
    Go(eMenus::Racing);
    const auto field = [this](const char* member) {
        return Movie(kMovieHUD).find("info.placeBox.place").getChildren().front().getMemberByString(member).toNumber();
    };
    view = RunningRace();
    view.racerCount = view.activeRacerCount = 2;
    view.place = 1;
    Frames(2);
    ASSERT_EQ(TextOf(kMovieHUD, "info.placeBox.place"), "1/2");
    // The height of the shortest text is the measure of one line for the longer ones.
    const double oneLine = field("textHeight");
    const swfplayer::Rect box = Bound(kMovieHUD, "info.placeBox");
    // The counts stand on both sides of the step from one digit to two, up to 20/20, the widest
    // text tested.
    for (int racers : {2, 9, 10, 19, 20})
    {
        // Holds the height that place 1 shows at and starts anew for each number of racers, so a
        // field of 20 may use a smaller size than a field of 2, but not change it within a race.
        double raceSize = 0;
        for (int place = 1; place <= racers; ++place)
        {
            view.racerCount = view.activeRacerCount = racers;
            view.place = place;
            Frames(2);
            const std::string shown = std::to_string(place) + "/" + std::to_string(racers);
            ASSERT_EQ(TextOf(kMovieHUD, "info.placeBox.place"), shown);
            EXPECT_LE(field("textHeight"), oneLine) << shown << " breaks onto a second line";
            EXPECT_LE(field("textWidth"), field("width")) << shown;
            EXPECT_LE(PaintedText(kMovieHUD, "info.placeBox.place").xMax, box.xMax) << shown << " leaves its box";
            // A place that changes keeps the size that the race's other places show at.
            if (place == 1)
                raceSize = field("textHeight");
            EXPECT_EQ(field("textHeight"), raceSize) << shown;
        }
    }
}
