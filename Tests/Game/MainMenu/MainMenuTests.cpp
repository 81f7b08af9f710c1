// The main menu over the movie that the game builds, the bundled career and a new player's saved profile.

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextInput.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Game/Ads/FakeAdServices.h"
#include "Game/Menus/MenuRig.h"
#include "Game/Menus/ScriptValue.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Online/CAdLinkHandler.h"
#include "Online/COnlineManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileHooks.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Render/Nodes/RenderServices.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "host/Directories.h"
#include "host/TextField.h"
#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using menus_test::FrameStates;
using menus_test::RunMenuFrames;

// Ids of records in the career fixture. Several tests reach neighbouring records by adding to
// these ids: kTimeTrial + 1 and + 2 are further events of the career, and kHatchback + 1 is the
// other car of the second series. Renumbering the fixture means checking those sums as well as the
// constants.
constexpr int kFirstCar = 1201;      // the car of the first series
constexpr int kHatchback = 1001;     // one of the two cars of the second series
constexpr int kFirstSeries = 3101;   // no stars needed
constexpr int kSecondSeries = 3102;  // six stars
constexpr int kThirdSeries = 3103;   // fourteen stars
constexpr int kTimeTrial = 4002;     // the first series' qualification on Lumen Quay
constexpr int kKnockout = 4006;      // five opponents

using menus_test::Value;

/// The menus at the given screen size over the real main menu and currency bar, with the bundled career, a game
/// without a race and a new player who drives the first series' car.
class MainMenuRig
{
public:
    // Builds the world from the bottom up: the career data is loaded before the cars are finalized
    // and before the profile is synchronised with it, and the texts are loaded before the menus
    // start. Changing the screen comes last, because it runs frames that need all of this in
    // place.
    explicit MainMenuRig(int width = 1024, int height = 768) : device(width, height)
    {
        host::SetHomeDirectory(home.Path());
        Game::Create();
        careerFiles.AddFixtures("career");
        // EXPECT and not ASSERT, here and for the texts: a fatal assertion returns from the
        // function, which a constructor does not allow. Construction therefore goes on after a
        // failure, and the first message in the log is the one to read.
        EXPECT_TRUE(owners.data.Create(careerFiles));
        owners.cars.Finalize();
        textFiles.AddFixtures("strings");
        StringManager::Create(textFiles);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        PlayerProfile& player = Profile();
        player.SyncWithGameData();
        player.GetCarData(kFirstCar)->St = true;
        player.SetCurrentCar(kFirstCar);
        // The game holds its own car settings beside the profile's current car, so both are given
        // the same car.
        g_game->SetCarSettings(0, CarSettings{.carId = kFirstCar});

        device.Device().getFileSystem()->addUnzipArchive(test::Fixture().string());
        menus.SetServices(&states);
        menus.StartPlayer();
        Go(eMenus::MainMenu101);
    }

    // The body runs before any member is destroyed, so the texts and the game go while the menus,
    // the data owners and the device still exist. The members then follow in reverse order of
    // declaration, the device last.
    ~MainMenuRig()
    {
        StringManager::Destroy();
        Game::Destroy();
    }

    // Looks the profile up at each call and returns a reference to it, so what a test writes
    // through it is what the callbacks read next.
    static PlayerProfile& Profile() { return GetCurrentProfile(); }

    void Frames(int count = 1) { RunMenuFrames(states, menus, device, count); }

    // Sets the state directly, without a touch on any button, and then runs ten frames so that the
    // caller finds the new screen already going. Tests that check the way between screens use
    // Press instead.
    void Go(eMenus id)
    {
        states.ChangeState(id, true);
        Frames(10);
    }

    /// A callback of the main menu, called from a movie as the main menu's scripts call it.
    Value Call(const char* name, swfplayer::ASValue first = {}, swfplayer::ASValue second = {},
               swfplayer::ASValue third = {}, swfplayer::ASValue fourth = {})
    {
        // The list holds five values whatever the caller gave: the callback's name, then four
        // arguments, of which those left out go as default values. Methods of the movie itself,
        // such as buyCrew or openPopUp, are not callbacks and are called through CallMovie
        // directly.
        return Value(menus.CallMovie(kMoviePlayerProfile, "", "call", {name, first, second, third, fourth}));
    }

    // Tells only that the clip exists, not that it can be seen; Press asks for visibility too. For
    // use while the main menu's movie is loaded.
    bool HasClip(const char* path) { return menus.GetMovie(kMovieMainMenu)->find(path).isValid(); }

    /// Touches the middle of a clip of the movie, found by its path, as a finger would; false without it.
    bool Press(const char* path, int movieIndex = kMovieMainMenu)
    {
        // A movie that is not loaded, a path without a clip and a clip that is itself hidden all
        // end in false. Hidden parents are not looked at here.
        MenuMovie* movie = menus.GetMovie(movieIndex);
        swfplayer::Character* clip = movie ? movie->find(path).getCharacter() : nullptr;
        if (!clip || !clip->isVisible())
            return false;
        // The bounds are in the movie's own coordinates, so their middle is converted before it is
        // used as a touch. A clip from 100 to 300 across is touched at 200 of the movie, wherever
        // the screen's size puts that point, which lets one path serve both screen shapes.
        const swfplayer::Rect bound = clip->getStageBound();
        const swfplayer::Point centre =
            movie->getRoot()->movieToStage({(bound.xMin + bound.xMax) * 0.5f, (bound.yMin + bound.yMax) * 0.5f});
        // The two touches, 0 and then 2, are a frame apart so that the movie sees the press before
        // the release. The ten frames after the release give the button's script and a change of
        // screen time to run.
        menus.OnTouch(0, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
        Frames();
        menus.OnTouch(2, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
        Frames(10);
        // True means that the touch was sent, not that anything answered it. A locked or covered
        // button gives true as well, so tests check the effect separately.
        return true;
    }

    /// The texts below the clip that do not fit their fields: wider than the field, or broken onto a second line
    /// in a field of one line.
    static void CollectCutTexts(const swfplayer::CharacterHandle& clip, const std::string& path,
                                std::vector<std::string>& cut)
    {
        // Reads a property by name, as a script would, so one walk serves text fields and plain
        // clips alike.
        const auto field = [](const swfplayer::CharacterHandle& text, const char* name) {
            return text.getMemberByString(swfplayer::String(name));
        };
        for (const swfplayer::CharacterHandle& child : clip.getChildren())
        {
            // The path only labels the findings. The walk starts with an empty path, so a name
            // begins with a dot, as in ".menu_main.title".
            const std::string name = path + "." + child.getName().c_str();
            const swfplayer::ASValue textWidth = field(child, "textWidth");
            // Only text fields have a numeric textWidth, which is how they are told from other
            // clips. A hidden field is not measured, but the walk still goes below hidden clips,
            // so visible fields in a hidden parent are checked too.
            if (textWidth.isNumber() && field(child, "visible").toBool())
            {
                // Leaves room for a text slightly taller than its field. In a field 20 high a text
                // height of 28 passes, while two lines of about 20 each give 40, over the limit of
                // 30, and are reported. Fields meant for several lines are exempt from this test
                // but not from the width test.
                constexpr double kOneLine = 1.5;
                const bool broken =
                    !field(child, "multiline").toBool() &&
                    field(child, "textHeight").toNumber() > kOneLine * field(child, "height").toNumber();
                if (textWidth.toNumber() > field(child, "width").toNumber() || broken)
                    cut.push_back(name + " \"" + field(child, "text").toString().c_str() + "\"");
            }
            CollectCutTexts(child, name, cut);
        }
    }

    // Empty when every measured text fits. Tests compare the result with an empty list instead of
    // asking for its size, so that a failure prints the paths and the words that were cut.
    std::vector<std::string> CutTexts()
    {
        std::vector<std::string> cut;
        CollectCutTexts(menus.GetMovie(kMovieMainMenu)->getRootHandle(), "", cut);
        return cut;
    }

    // Writes a picture only when SPEEDHALL_SHOTS names a folder; without it no screenshot is
    // taken. Pictures are for looking at, and no test compares them.
    void Shoot(const std::string& name)
    {
        if (const char* folder = std::getenv("SPEEDHALL_SHOTS"))
            test::SavePng(*device.Screenshot(), std::filesystem::path(folder) / (name + ".png"));
    }

    // The order of these members is the order of their construction. The device must come first,
    // since the frame states further down are built from its driver.
    test::TestDevice device;
    test::TempDir home;
    GameDataOwners owners;
    test::MemoryFileSystem careerFiles;
    test::MemoryFileSystem textFiles;
    MenuManager menus;
    // Built from the menus and the device's driver, so it has to stay below both.
    FrameStates states{menus, device.Driver()};
};

// GoogleTest makes a new fixture object for each test, so each starts with a new player on the
// home screen at 1024 by 768. The rig is a class of its own because the walk through the screens
// builds it by hand in other sizes.
class MainMenu : public testing::Test, public MainMenuRig
{
};

}  // namespace

TEST_F(MainMenu, ListsTheChampionshipsWithTheirStarsAndPreselectsTheSeriesOfTheCarDriven)
{
    const Value data = Call("CBGetCampaignChampionshipData");
    const Value championships = data["arrChampionships"];
    ASSERT_EQ(championships.Size(), 2);
    EXPECT_EQ(championships[0]["championshipName"].Text(), "Club Series");
    EXPECT_EQ(championships[1]["championshipName"].Text(), "Pro Circuit");
    EXPECT_EQ(championships[0]["order"].Int(), 1);
    // An event gives at most three stars, so twelve events make 36. The total further down counts
    // both championships: 21 events, 63 stars.
    EXPECT_EQ(championships[0]["maxStarCount"].Int(), 3 * 12);
    EXPECT_EQ(championships[0]["arrBrackets"].Size(), 3);
    EXPECT_EQ(championships[0]["arrBrackets"][0].Int(), kFirstSeries);
    EXPECT_EQ(data["firstEquipedBracketID"].Int(), kFirstSeries);

    // Stars count where they were won, and the total shows on the home screen.
    Profile().SetEventBest(kTimeTrial, 2);
    // The data is asked for again because the value fetched above is a snapshot from before the
    // two stars were won.
    EXPECT_EQ(Call("CBGetCampaignChampionshipData")["arrChampionships"][0]["ownedStarsCount"].Int(), 2);
    EXPECT_EQ(Call("CBGetMainMenuData")["currentStars"].Int(), 2);
    EXPECT_EQ(Call("CBGetMainMenuData")["maxStars"].Int(), 3 * 21);
}

TEST_F(MainMenu, TheCarDrivenShowsThePowerOfItsFittedEngine)
{
    // As the garage gives it: the base power raised toward the maximum by the fitted stage's share.
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(kFirstCar);
    // Without room between the base power and the maximum a fitted stage would change nothing, and
    // the test would prove nothing.
    ASSERT_LT(car.m_hp, car.m_maxHp);
    EXPECT_EQ(Call("CBGetProfileAndCurrentCarData")["carHP"].Int(), car.m_hp);

    constexpr int kStage = 2;
    // The stage is written straight into the profile, so no purchase and no balance takes part.
    Profile().GetCarData(kFirstCar)->Upg[static_cast<size_t>(UpgradeType::Engine)] = kStage;
    const float share =
        static_cast<float>(GameDataManager::GetInstance().GetUpgrade(UpgradeType::Engine, kStage).m_powerPercent) /
        100.0f;
    // The share applies to the gap and not to the whole power, and the cast drops the fraction.
    // With 200 of at most 303 and a share of 0.25, the gap of 103 adds 25.75, and 225.75 becomes
    // 225. The callback must cut the fraction in the same way to match.
    const int fitted =
        static_cast<int>(static_cast<float>(car.m_hp) + share * static_cast<float>(car.m_maxHp - car.m_hp));
    // Makes sure that the expected value differs from the base power, so the last check cannot
    // pass with an engine that is ignored.
    ASSERT_GT(fitted, car.m_hp);
    EXPECT_EQ(Call("CBGetProfileAndCurrentCarData")["carHP"].Int(), fitted);
}

TEST_F(MainMenu, TheShowroomCarsPlateStaysInTheMiddleClearOfTheButtonsBesideIt)
{
    // The game stretches the plate's 512 pixels over 4.1 metres, centred over the showroom's car; seen from the
    // main menu's camera the column of buttons begins about 1.6 metres left of that centre.
    constexpr float kMetresPerPixel = 0.008f;
    constexpr float kClearHalfWidthMetres = 1.6f;
    for (const char* model : {"Regent GT", "Valdieri Lampo", "Grand Tourer Competizione"})
    {
        // Number and brand stay the same while the model name grows from one turn to the next, so
        // the width of the plate is tried against short and long names.
        const swfplayer::ASValue texts[3] = {"1201", "Ashcombe", model};
        MenuMovie& movie = *menus.GetMovie(kMovieMainMenu);
        movie.getRootHandle().invokeMethod("SetNameplateData", std::span<const swfplayer::ASValue>(texts));
        // The frame lets the movie apply the new texts before the plate is measured.
        Frames();
        swfplayer::Character* plate = movie.find("menu_playerNamePlate").getCharacter();
        ASSERT_NE(plate, nullptr);
        const swfplayer::Rect bound = plate->getStageBound();
        // At 0.008 metres a pixel, 1.6 metres are 200 pixels, so the plate may take up to 400 of
        // its 512 pixels. The middle it has to keep is 256, half of 512.
        EXPECT_LE(bound.width() / 2.0f * kMetresPerPixel, kClearHalfWidthMetres) << model;
        EXPECT_NEAR((bound.xMin + bound.xMax) / 2.0f, 256.0f, 1.0f) << model << ": the plate stands beside its car";
    }
    // Runs after the loop, so it checks the plate with the last and longest of the names.
    EXPECT_EQ(CutTexts(), std::vector<std::string>{});
}

TEST_F(MainMenu, ASeriesOpensAtItsStarsAndSaysHowManyAreMissing)
{
    EXPECT_FALSE(Call("CBGetBracketData", kFirstSeries)["isLocked"].Bool());
    EXPECT_EQ(Call("CBGetBracketData", kFirstSeries)["unlockMessage"].Text(), "");
    EXPECT_EQ(Call("CBGetBracketData", kSecondSeries)["unlockMessage"].Text(), "Earn 6 more stars to unlock");
    Profile().SetEventBest(kTimeTrial, 3);
    Profile().SetEventBest(kTimeTrial + 1, 2);
    // Three and two stars make five of the six needed, which also tries the singular "star". The
    // next single star makes exactly six, so reaching the number is enough to open the series.
    EXPECT_EQ(Call("CBGetBracketData", kSecondSeries)["unlockMessage"].Text(), "Earn 1 more star to unlock");
    EXPECT_FALSE(Call("CBIsBracketUnlocked", kSecondSeries).Bool());
    Profile().SetEventBest(kTimeTrial + 2, 1);
    EXPECT_TRUE(Call("CBIsBracketUnlocked", kSecondSeries).Bool());
    EXPECT_FALSE(Call("CBGetBracketData", kSecondSeries)["isLocked"].Bool());

    // The car driven is featured second among the series' cars.
    Profile().GetCarData(kHatchback)->St = true;
    Profile().SetCurrentCar(kHatchback);
    // Of the cars 1001 and 1002 the one driven, 1001, moves to the second place, so the list comes
    // as 1002, 1001.
    const Value cars = Call("CBGetBracketData", kSecondSeries)["arrCars"];
    ASSERT_EQ(cars.Size(), 2);
    EXPECT_EQ(cars[0].Int(), kHatchback + 1);
    EXPECT_EQ(cars[1].Int(), kHatchback);
}

TEST_F(MainMenu, OpeningASeriesWithCashChargesOnceAndOpensEverySeriesPaidFor)
{
    PlayerProfile& player = Profile();
    const uint32_t cash = player.career.Cash.Get();
    // Two locked series of the first championship, at 10 cash each.
    Call("CBTryToUnlockBracketWithCash", kThirdSeries);
    EXPECT_TRUE(MenuFreemium::PopUpExist("unlock_bracket_with_cash"));
    // Takes no series: it confirms the one named by the request before it. The request alone only
    // opens the pop-up, and the cash leaves here.
    Call("CBSelectToUnlockBracketWithCash");
    EXPECT_EQ(player.career.Cash.Get(), cash - 20);
    EXPECT_TRUE(Call("CBIsBracketUnlocked", kSecondSeries).Bool());
    EXPECT_TRUE(Call("CBIsBracketUnlocked", kThirdSeries).Bool());
    // Confirming again without a new request must leave the balance alone, as a double tap on the
    // button would do.
    Call("CBSelectToUnlockBracketWithCash");
    EXPECT_EQ(player.career.Cash.Get(), cash - 20);

    // Short of cash, nothing opens and nothing is taken.
    player.SubtractCurrency(0, player.career.Cash.Get() - 5);
    Call("CBTryToUnlockBracketWithCash", 3104);
    Call("CBSelectToUnlockBracketWithCash");
    EXPECT_EQ(player.career.Cash.Get(), 5u);
    EXPECT_FALSE(Call("CBIsBracketUnlocked", 3104).Bool());
}

TEST_F(MainMenu, TheChosenEventSetsUpItsTrackLapsAndOpponents)
{
    // Choosing and starting are two steps. The choice sets the event and its track; the type, the
    // opponents and the laps are checked only after the start.
    Call("CBSelectEventID", kTimeTrial);
    EXPECT_EQ(g_game->m_raceEventId, kTimeTrial);
    EXPECT_EQ(g_game->m_trackIndex, FindTrackIndex(GetTrackList(), owners.data.GetRaceEventTrackId(kTimeTrial)));
    Call("CBStartEventRace");
    EXPECT_EQ(g_game->GetRaceType(), static_cast<int>(RaceType::Qualification));
    EXPECT_EQ(Game::GetOpponentCount(), 0);
    EXPECT_EQ(Game::s_lapCount, 1);

    Call("CBSelectEventID", kKnockout);
    Call("CBStartEventRace");
    EXPECT_EQ(g_game->GetRaceType(), static_cast<int>(RaceType::Knockout));
    EXPECT_EQ(Game::GetOpponentCount(), 5);
    // The race is set to six laps, while the list below gives five for the same event. There are
    // six cars with the player's, and five of them drop out.
    EXPECT_EQ(Game::s_lapCount, 6);

    // The list tells a knockout by the cars that drop out, and remembers where the player was.
    Call("CBSetLastSelectedChampionship", 3001);
    Call("CBSetLastPlayedBracket", 3001, kSecondSeries);
    // The callback gets no argument: it lists the series that the two calls before it stored as
    // the last selected championship and bracket.
    const Value events = Call("CBGetBracketEventData");
    EXPECT_EQ(events["bracketID"].Int(), kSecondSeries);
    ASSERT_EQ(events["arrEvents"].Size(), 4);
    EXPECT_EQ(events["arrEvents"][1]["eventID"].Int(), kKnockout);
    EXPECT_EQ(events["arrEvents"][1]["laps"].Int(), 5);
    EXPECT_EQ(events["arrEvents"][1]["eventNameStr"].Text(), "Raven Fell Knockout");
    // An index that was never stored reads as 0, the first event. After the store, the same key
    // gives 3.
    EXPECT_EQ(Call("CBGetLastPlayedEventASIndex", 77).Int(), 0);
    Call("CBSetLastPlayedEventASIndex", 77, 3);
    EXPECT_EQ(Call("CBGetLastPlayedEventASIndex", 77).Int(), 3);
}

TEST_F(MainMenu, EachRaceTypeLostThenWonShowsItsStarsAndTheWinsOpenTheNextSeries)
{
    struct Case
    {
        int eventId;
        RaceType type;
        // The place of a loss, which depends on the size of the field: 2 in a duel, 4 in the
        // qualification and 6 in the others.
        int lastPlace;
    };
    // One event of each type in the first two series; a loss is the last place of its field.
    const Case cases[] = {
        {kTimeTrial, RaceType::Qualification, 4},
        {4001, RaceType::Standard, 6},
        {kKnockout, RaceType::Knockout, 6},
        {4007, RaceType::Overtake, 6},
        {4003, RaceType::OneOnOne, 2},
        {4004, RaceType::KingOfTheHill, 6},
    };
    // Reads the stars as the event list shows them. It first selects the event's own series, since
    // the list covers one series at a time, and so it moves the remembered position as a side
    // effect. An event that is not listed gives -1, which cannot be mistaken for an event with 0
    // stars.
    const auto starsOf = [this](int eventId) {
        Call("CBSetLastSelectedChampionship", 3001);
        Call("CBSetLastPlayedBracket", 3001, owners.data.GetRaceEventBracketId(eventId));
        const Value events = Call("CBGetBracketEventData")["arrEvents"];
        for (int i = 0; i < events.Size(); ++i)
            if (events[i]["eventID"].Int() == eventId)
                return events[i]["numStars"].Int();
        return -1;
    };
    // Checked before the first race so that the opening at the end can only come from the wins.
    EXPECT_FALSE(Call("CBIsBracketUnlocked", kSecondSeries).Bool());
    g_game->m_campaign = true;
    for (const Case& race : cases)
    {
        // Ties the table to the fixture: if an event changes its type there, the test stops here
        // instead of trying the wrong rules.
        ASSERT_EQ(owners.data.GetRaceEventType(race.eventId), race.type) << race.eventId;
        // The loss comes first, so its 0 stars are seen on an event that has no earlier win.
        for (const bool won : {false, true})
        {
            SCOPED_TRACE(testing::Message() << static_cast<int>(race.type) << (won ? " won" : " lost"));
            // No race is run. The place and the won flag are what a finished race would leave
            // behind, and both must agree before the result is applied.
            g_game->m_finalPlace = won ? 1 : race.lastPlace;
            g_raceWon = won;
            g_game->ApplyRaceResult(race.eventId);
            EXPECT_EQ(Call("CBIsNewEventUnlocked").Bool(), won);
            // Reading the news uses it up: after a win the first call gives true and the second
            // false. After a loss both give false.
            EXPECT_FALSE(Call("CBIsNewEventUnlocked").Bool());
            EXPECT_EQ(starsOf(race.eventId), won ? 3 : 0);
        }
    }
    // Eighteen stars open the series that ask for six and for fourteen.
    EXPECT_EQ(Call("CBGetMainMenuData")["currentStars"].Int(), 18);
    EXPECT_TRUE(Call("CBIsBracketUnlocked", kSecondSeries).Bool());
    EXPECT_TRUE(Call("CBIsBracketUnlocked", kThirdSeries).Bool());
    EXPECT_FALSE(Call("CBGetBracketData", kThirdSeries)["isLocked"].Bool());
}

TEST_F(MainMenu, CrewIsHiredALevelAtATimeAndWhatCannotBeAffordedCostsNothing)
{
    PlayerProfile& player = Profile();
    const Value crew = Call("CBGetCrewData")["arrCrewItems"];
    ASSERT_GT(crew.Size(), 0);
    const int id = crew[0]["objectId"].Int();
    const int price = crew[0]["price"].Int();
    // -1 stands for a post in which no one is hired yet.
    EXPECT_EQ(crew[0]["boostId"].Int(), -1);
    EXPECT_TRUE(crew[0]["isCoins"].Bool());
    EXPECT_FALSE(Call("CBHasCrewItem", id).Bool());

    // Leaves exactly one coin too few, the closest case that must be refused. With 5000 coins and
    // a price of 800 it takes 4201 and leaves 799. The first argument is coins, the second cash.
    player.SubtractCurrency(player.career.Coins.Get() - static_cast<uint32_t>(price - 1), 0);
    // buyCrew answers 0 for a purchase and 2 when the coins do not suffice.
    EXPECT_EQ(Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id})).Int(), 2);
    EXPECT_FALSE(Call("CBHasCrewItem", id).Bool());
    EXPECT_EQ(player.career.Coins.Get(), static_cast<uint32_t>(price - 1));

    // The sum has to pay for the whole chain, not only for this level. The loop below demands that
    // each purchase succeeds, so a balance that runs out fails the test instead of looping without
    // end.
    player.AddCoins(100000);
    const uint32_t coins = player.career.Coins.Get();
    EXPECT_EQ(Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id})).Int(), 0);
    EXPECT_EQ(player.career.Coins.Get(), coins - static_cast<uint32_t>(price));
    EXPECT_TRUE(Call("CBHasCrewItem", id).Bool());
    const Value hired = Call("CBGetCrewData")["arrCrewItems"][0];
    // The level offered as the next one before the purchase is now the one held, and the level
    // after it costs more.
    EXPECT_EQ(hired["boostId"].Int(), crew[0]["nextBoostId"].Int());
    EXPECT_GT(hired["price"].Int(), price);

    // To the top of the chain, where nothing more is sold.
    while (!Call("CBIsCrewItemBought", id, false).Bool())
        ASSERT_EQ(Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id})).Int(), 0);
    const uint32_t atTop = player.career.Coins.Get();
    // The answer is dropped on purpose; what counts is that the balance stays as it was.
    Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id}));
    EXPECT_EQ(player.career.Coins.Get(), atTop);
}

TEST_F(MainMenu, TheBarDrawsTheBalanceThatAPurchaseLeavesAndAShortfallOpensItsPopUp)
{
    // Reads the text that the bar's movie shows, not the profile, so a balance that changed
    // without reaching the bar is noticed.
    const auto drawnCoins = [this] {
        return std::string(
            menus.GetMovie(kMovieFreemiumBar)->find("bar.coins").getMemberByString("text").toString().c_str());
    };
    // English groups the digits by three with commas.
    const auto grouped = [](uint32_t value) {
        std::string digits = std::to_string(value);
        // Goes from the right in steps of three and stops before the first digit. For 1234567 the
        // commas go in at 4 and then at 1, which gives 1,234,567; for 100000 only at 3. The
        // position is signed because a number of one or two digits starts below zero, and the loop
        // must then not run.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
        return digits;
    };
    PlayerProfile& player = Profile();
    const Value crew = Call("CBGetCrewData")["arrCrewItems"];
    ASSERT_GT(crew.Size(), 0);
    const int id = crew[0]["objectId"].Int();
    const int price = crew[0]["price"].Int();
    ASSERT_TRUE(crew[0]["isCoins"].Bool());

    player.AddCoins(100000);
    // The coins were added behind the menu's back, so the bar is told to take the new balance.
    // After the purchase below nothing tells it, and the bar must follow by itself.
    MenuFreemium::SetFreemiumBarData();
    Frames();
    const uint32_t coins = player.career.Coins.Get();
    EXPECT_EQ(drawnCoins(), grouped(coins));
    ASSERT_EQ(Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id})).Int(), 0);
    Frames();
    EXPECT_EQ(drawnCoins(), grouped(coins - static_cast<uint32_t>(price))) << "the price is " << price;
    EXPECT_FALSE(MenuFreemium::PopUpExist("nec"));

    player.SubtractCurrency(player.career.Coins.Get() - 5, 0);
    MenuFreemium::SetFreemiumBarData();
    Frames();
    // Makes sure that five coins really are too few for the next level, otherwise the refusal
    // would not be tried.
    ASSERT_GT(Call("CBGetCrewData")["arrCrewItems"][0]["price"].Int(), 5);
    EXPECT_EQ(Value(menus.CallMovie(kMoviePlayerProfile, "", "buyCrew", {id})).Int(), 2);
    Frames();
    EXPECT_EQ(player.career.Coins.Get(), 5u);
    EXPECT_EQ(drawnCoins(), "5");
    EXPECT_TRUE(MenuFreemium::PopUpExist("nec")) << "the shortfall opens the not-enough-coins pop-up";
}

TEST_F(MainMenu, DailyRacesOfferTheirRaceAndChargeTheEntryOnce)
{
    PlayerProfile& player = Profile();
    const Value tabs = Call("CBGetDailyRaceData")["arrTabs"];
    ASSERT_EQ(tabs.Size(), 3);
    EXPECT_EQ(tabs[0]["tabName"].Text(), "Sprint of the Day");
    EXPECT_EQ(tabs[0]["carId"].Int(), kFirstCar);
    EXPECT_EQ(tabs[1]["eventType"].Int(), static_cast<int>(RaceType::OneOnOne));
    EXPECT_EQ(tabs[2]["laps"].Int(), 5);
    EXPECT_EQ(tabs[0]["entryPrice"].Int(), 500);
    EXPECT_EQ(tabs[0]["rewardFirst"].Int(), 1500);
    EXPECT_EQ(tabs[0]["rewardThird"].Int(), 500);
    // Asked before any daily race has been started.
    EXPECT_FALSE(Call("CBCanPlayDailyMission", 0).Bool());

    const uint32_t coins = player.career.Coins.Get();
    EXPECT_EQ(Call("CBGGetDailyRaceEntryText").Text(), "") << "no daily race is driven yet";
    // The argument is the tab's index, and the same number turns up below as the daily race's
    // type. The entry fee leaves the balance at the start.
    ASSERT_TRUE(Call("CBStartDailyRace", 1).Bool());
    EXPECT_EQ(player.career.Coins.Get(), coins - 1000);
    EXPECT_EQ(Call("CBGGetDailyRaceEntryText").Text(), "1,000 coins")
        << "the pause menu's leave dialog names what leaving forfeits";
    EXPECT_TRUE(g_game->m_dailyRace);
    EXPECT_EQ(g_game->m_dailyRaceType, 1);
    // A daily race is not an event of the career, so no event id stays set.
    EXPECT_EQ(g_game->m_raceEventId, -1);
    EXPECT_EQ(Game::GetOpponentCount(), 1);
    EXPECT_EQ(Game::s_lapCount, 3);

    // Leaves 100 coins, too few for the third race. A refused start must not take what little
    // there is.
    player.SubtractCurrency(player.career.Coins.Get() - 100, 0);
    EXPECT_FALSE(Call("CBStartDailyRace", 2).Bool());
    EXPECT_EQ(player.career.Coins.Get(), 100u);
}

TEST_F(MainMenu, TheNameOnTheBarOpensTheAchievementsWhichTakeEveryPressUntilClosed)
{
    constexpr size_t kNoAssists = 1;
    // One achievement is done from the start, so the list has both kinds of line, and the count
    // reads 1 of 31.
    Profile().UnlockAchievement(kNoAssists, 0);
    MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
    ASSERT_NE(bar, nullptr);
    // Collects the texts of the clip and of everything below it with a stack instead of recursion.
    // Children come off the stack last first, so the order is not that of the screen, and callers
    // should only ask whether a text is there.
    const auto texts = [bar](const char* path) {
        std::vector<std::string> found;
        std::vector<swfplayer::CharacterHandle> pending = {bar->find(path)};
        while (!pending.empty())
        {
            const swfplayer::CharacterHandle clip = pending.back();
            pending.pop_back();
            if (const swfplayer::ASValue text = clip.getMemberByString(swfplayer::String("text")); text.isString())
                found.push_back(text.toString().c_str());
            for (const swfplayer::CharacterHandle& child : clip.getChildren())
                pending.push_back(child);
        }
        return found;
    };
    // Compares whole texts: "DONE" does not match the "1 OF 31 DONE" of the heading.
    const auto shows = [&](const char* path, const char* text) {
        return std::ranges::count(texts(path), std::string(text)) > 0;
    };

    // The menu tutorial's lock of the bar locks the list too.
    MenuFreemium::DisableAllFreemiumBarButtons(true);
    // The press is sent and counts as true, but the lock keeps the list from opening. The same
    // press opens it once the lock is off.
    ASSERT_TRUE(Press("btnAchievements", kMovieFreemiumBar));
    EXPECT_FALSE(bar->find("lists.achievements").isValid());
    MenuFreemium::DisableAllFreemiumBarButtons(false);
    ASSERT_TRUE(Press("btnAchievements", kMovieFreemiumBar));
    ASSERT_TRUE(bar->find("lists.achievements").isValid());

    // Each line has the title, the text and the cash of the game data's achievement, or says that it is done.
    EXPECT_TRUE(shows("lists.achievements.held", "1 OF 31 DONE"));
    EXPECT_TRUE(shows("lists.achievements.rows.achievement0", "Wrong Way Round"));
    EXPECT_TRUE(shows("lists.achievements.rows.achievement0", "5 CASH"));
    EXPECT_TRUE(shows("lists.achievements.rows.achievement1", "Bare Hands"));
    EXPECT_TRUE(shows("lists.achievements.rows.achievement1", "DONE"));
    ASSERT_TRUE(Press("lists.achievements.btnNext", kMovieFreemiumBar));
    // The rows keep their names from page to page, so the same path now shows another achievement.
    EXPECT_TRUE(shows("lists.achievements.rows.achievement0", "Twelve Laps"));

    // While it is open, the main menu under it hears nothing.
    ASSERT_TRUE(Press("menu_main.btnCareer"));
    // The button lies in the main menu's movie, yet the screen does not change, because the open
    // list takes the touch.
    EXPECT_EQ(menus.GetCurrentMenuId(), eMenus::MainMenu101);
    ASSERT_TRUE(Press("lists.achievements.btnCloseAchievements", kMovieFreemiumBar));
    EXPECT_FALSE(bar->find("lists.achievements").isValid());
    // The count has to return to zero with the list, or the bar would go on holding presses back
    // from the menu below.
    EXPECT_EQ(menus.GetModalCount(kMovieFreemiumBar), 0);
}

TEST_F(MainMenu, ManagerEventsRunOneAFrameInTheOrderTheyCame)
{
    MenuMain* menu = MenuMain::GetLoaded();
    ASSERT_NE(menu, nullptr);
    MenuMain::OnManagerEvent(MenuMain::kServerTimeDone, 0, menu);
    MenuMain::OnManagerEvent(MenuMain::kTimeLimitedEventData, 1, menu);
    // Without a menu there is nothing to queue for, so three calls leave two actions pending. Each
    // frame then takes one off.
    MenuMain::OnManagerEvent(MenuMain::kServerTimeDone, 1, nullptr);
    EXPECT_EQ(menu->GetPendingActionCount(), 2u);
    Frames();
    EXPECT_EQ(menu->GetPendingActionCount(), 1u);
    Frames();
    EXPECT_EQ(menu->GetPendingActionCount(), 0u);
}

TEST_F(MainMenu, WithoutItsMovieTheMenuAnswersNothing)
{
    // Leaves the main menu for a screen that does not load its movie, so the static functions
    // below run without a menu object.
    Go(eMenus::Results501);
    ASSERT_EQ(MenuMain::GetLoaded(), nullptr);
    EXPECT_FALSE(MenuMain::IsInBracketCarSelectState());
    // Has no result to check; it only has to return when there is no menu.
    MenuMain::UnloadBackgroundTexture();
    MenuMain::m_selectedEventId = 5;
    std::vector<int32_t> cars;
    MenuMain::GetBracketCarOrder(kSecondSeries, cars);
    // The series' cars come from the game data, so they are found without the movie. The car
    // driven, 1201, is not one of them and moves nothing.
    EXPECT_EQ(cars, (std::vector<int32_t>{1001, 1002}));
}

TEST_F(MainMenu, TheCarsNamePlateIsDrawnWholeWhileTheMenuFadesIn)
{
    // The nameplates draw into a texture of the device, so the device is set before the manager is
    // first asked for.
    RenderServices::SetDevice(&device.Device());
    NameplatesManager& plates = NameplatesManager::GetInstance();
    ASSERT_TRUE(plates.GetPlayerTarget() && plates.GetPlayerTarget()->IsCreated());

    // The state asks for the plate as the menu appears, while the movie is still transparent.
    const swfplayer::CharacterHandle root = menus.GetMovie(kMovieMainMenu)->getRootHandle();
    // Shows the current menu once more, which starts its fade again. The check that follows
    // confirms that the movie is fully transparent when the plate is asked for.
    root.invokeMethod("ShowMenuInternal", {root.getMember("currentMenu")});
    ASSERT_EQ(root.getMember("alpha").toNumber(), 0.0);
    plates.SetLocalNameplate("5", "Ashcombe", "Regent GT");
    // The plate is drawn here and not when it is requested, without a frame of the menus in
    // between that would move the fade on.
    plates.ProcessUpdates();
    EXPECT_EQ(root.getMember("alpha").toNumber(), 0.0) << "the fade goes on";

    ombrel::video::IVideoDriver& driver = device.Driver();
    // While the plate's texture is the render target, the pixel is read from it and not from the
    // screen. The target is popped at once, so later drawing goes to its former place.
    driver.pushRenderTarget(plates.GetPlayerTarget()->GetTarget());
    const ombrel::video::SColor panel = device.PixelAt(70, 50);  // inside the plate, beside the centred texts
    driver.popRenderTarget();
    // Nine tenths of 255 are about 230. A plate drawn with the movie's transparency would be near
    // 0, so 160 separates the two with room for rounding and blending.
    EXPECT_GT(int{panel.A}, 160) << "the plate's panel is nine tenths opaque";

    // The manager and the device pointer outlive the rig, so both are given up here, the manager
    // first while its device is still set.
    NameplatesManager::ReleaseInstance();
    RenderServices::SetDevice(nullptr);
}

/// The way from the home screen to the start of a race, by touch alone, at the two screen shapes of the devices,
/// with every text whole.
TEST(MainMenuMovie, LeadsFromHomeToTheStartOfARaceAtBothScreenSizes)
{
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}})
    {
        const std::string size = "-" + std::to_string(width);
        // A rig of its own for each size: it is destroyed at the end of the turn, so the second
        // size starts again with a new player and a locked second series.
        MainMenuRig rig(width, height);
        rig.Shoot("home" + size);
        EXPECT_EQ(rig.CutTexts(), std::vector<std::string>()) << "home" << size;
        ASSERT_TRUE(rig.Press("menu_main.btnCareer")) << width;
        // The states on this way are MainMenu101 for the home screen, 102 for the career, 103 for
        // the events, 104 for the screen before the race and 110 for the daily races.
        EXPECT_EQ(rig.states.current, eMenus::MainMenu102);
        EXPECT_TRUE(g_game->m_campaign);
        rig.Shoot("career" + size);
        EXPECT_EQ(rig.CutTexts(), std::vector<std::string>()) << "career" << size;
        // A locked series opens for cash through the bar's pop-up, and the screen shows it open at once.
        EXPECT_FALSE(rig.HasClip("menu_campaignChampionship.bracket1.btnRaces1"));
        ASSERT_TRUE(rig.Press("menu_campaignChampionship.bracket1.btnUnlock1"));
        // The pop-up belongs to the bar's movie although the main menu asked for it, hence the
        // other movie index.
        ASSERT_TRUE(rig.Press("popups.popup_unlock_bracket_with_cash.btnBuyButton", kMovieFreemiumBar));
        EXPECT_TRUE(rig.HasClip("menu_campaignChampionship.bracket1.btnRaces1"));
        ASSERT_TRUE(rig.Press("menu_campaignChampionship.bracket0.btnRaces0"));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu103);
        rig.Shoot("events" + size);
        EXPECT_EQ(rig.CutTexts(), std::vector<std::string>()) << "events" << size;
        // Back and forth again: the bar's back button returns screen by screen.
        ASSERT_TRUE(rig.Press("cont_back.mc_btn_back", kMovieFreemiumBar));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu102);
        ASSERT_TRUE(rig.Press("cont_back.mc_btn_back", kMovieFreemiumBar));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu101);
        ASSERT_TRUE(rig.Press("menu_main.btnCareer"));
        ASSERT_TRUE(rig.Press("menu_campaignChampionship.bracket0.btnRaces0"));
        ASSERT_TRUE(rig.Press("menu_campaignEvent.events.event1"));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu104);
        // Shows that the touch chose the right line: event1 is the second entry of the list, the
        // time trial.
        EXPECT_EQ(MenuMain::m_selectedEventId, kTimeTrial);
        ASSERT_TRUE(rig.Press("menu_trackselect.prerace.crew.btnHire0"));
        rig.Shoot("prerace" + size);
        EXPECT_EQ(rig.CutTexts(), std::vector<std::string>()) << "prerace" << size;
        EXPECT_EQ(rig.owners.data.GetCrewManager().GetActiveCrew().size(), 1u);
        ASSERT_TRUE(rig.Press("menu_trackselect.prerace.btnStartRace"));
        EXPECT_EQ(rig.states.current, eMenus::RaceLoad);
        EXPECT_EQ(g_game->GetRaceType(), static_cast<int>(RaceType::Qualification));

        // The walk has ended in the loading of a race, which has no button back to the menus, so
        // the state is set directly before the daily races are visited.
        rig.Go(eMenus::MainMenu101);
        ASSERT_TRUE(rig.Press("menu_main.btnDaily"));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu110);
        rig.Shoot("daily" + size);
        EXPECT_EQ(rig.CutTexts(), std::vector<std::string>()) << "daily" << size;
        // The currency bar's back button leaves every screen but the home screen.
        ASSERT_TRUE(rig.Press("cont_back.mc_btn_back", kMovieFreemiumBar));
        EXPECT_EQ(rig.states.current, eMenus::MainMenu101);
    }
}

TEST_F(MainMenu, AMovieKeepsItsDataWithAPopUpOfTheBar)
{
    // Calls a method of the profile's movie itself and not a callback, which is why it does not go
    // through Call.
    const auto probe = [&](const char* method, std::initializer_list<swfplayer::ASValue> arguments) {
        return Value(menus.CallMovie(kMoviePlayerProfile, "", method, arguments));
    };
    EXPECT_FALSE(Call("CBPopUpExist", "note").Bool());
    probe("openPopUp", {"note"});
    EXPECT_TRUE(Call("CBPopUpExist", "note").Bool());
    EXPECT_EQ(probe("keptBy", {"note"}).Int(), -1) << "nothing kept yet";
    probe("keep", {"note", 7});
    // Data kept under a name with no open pop-up is not stored: "note" later gives 7, while
    // "other" still gives -1.
    probe("keep", {"other", 8});
    EXPECT_EQ(probe("keptBy", {"note"}).Int(), 7);
    EXPECT_EQ(probe("keptBy", {"other"}).Int(), -1) << "no such pop-up";
    probe("closePopUp", {"note"});
    EXPECT_FALSE(Call("CBPopUpExist", "note").Bool());
}

TEST_F(MainMenu, ANewPlayerIsAskedForANameUntilTheGameTakesOne)
{
    TextInput keyboard;
    ASSERT_TRUE(Profile().GetName().empty());
    // Types into whichever field has the focus and then presses return, with a frame after each so
    // that the menu takes the text in. The ASSERT leaves only this lambda, so the test itself goes
    // on after a failure.
    const auto type = [&](const char* text) {
        host::TextField* field = host::TextField::Focused();
        ASSERT_NE(field, nullptr) << "the keyboard is up";
        field->Type(text);
        Frames();
        field->Return();
        Frames();
    };

    MenuFreemium::ShowEnterNamePopUp();
    Frames();
    ASSERT_TRUE(Call("CBPopUpExist", "enter_name").Bool());
    type("Al");
    Shoot("enter-name");
    EXPECT_TRUE(Profile().GetName().empty()) << "too short";
    EXPECT_TRUE(Call("CBPopUpExist", "enter_name").Bool());
    // The refused text is still in the field, so this adds to it: "Al" and "an  " make "Alan  ",
    // which is taken without its trailing spaces.
    type("an  ");
    EXPECT_EQ(Profile().GetName(), "Alan") << "trimmed";
    EXPECT_FALSE(Call("CBPopUpExist", "enter_name").Bool());
    EXPECT_EQ(host::TextField::Focused(), nullptr) << "the keyboard is down";
    // No request for the keyboard may stay open once the name is taken.
    EXPECT_EQ(menus.GetKeyboardRequestId(), 0);
}

TEST_F(MainMenu, TheBackKeyClosesTheBarsOwnPopUpsAsTheirButtonsDo)
{
    TextInput keyboard;
    MenuFreemium::ShowEnterNamePopUp();
    Frames();
    ASSERT_TRUE(Call("CBPopUpExist", "enter_name").Bool());
    // True means that a pop-up took the key. The name stays empty, so the key must not count as
    // entering one.
    EXPECT_TRUE(MenuFreemium::OnBackKey());
    Frames();
    EXPECT_FALSE(Call("CBPopUpExist", "enter_name").Bool()) << "as LATER";
    EXPECT_TRUE(Profile().GetName().empty());
    EXPECT_EQ(host::TextField::Focused(), nullptr) << "the keyboard is down";

    menus.CallMovie(kMovieFreemiumBar, "", "ShowAlertbox_Refund", {"Pellin Zest", 300, false});
    Frames();
    ASSERT_TRUE(Call("CBPopUpExist", "refund").Bool());
    EXPECT_TRUE(MenuFreemium::OnBackKey());
    Frames();
    EXPECT_FALSE(Call("CBPopUpExist", "refund").Bool()) << "as OK";
}

/// The bundled time-limited event: two groups of two races, 2 stars for the coins, 6 for the cash, 12 for the car.
class TimeLimitedEvent : public MainMenu
{
protected:
    // The event's four races have consecutive ids from kFirstRace: the first group holds + 0 and +
    // 1, the second + 2 and + 3.
    static constexpr int kEvent = 3301;
    static constexpr int kFirstRace = 4022;
    static constexpr int kPrizeCar = 1002;
    static constexpr int kCoinPrize = 8000;
    static constexpr int kCashPrize = 40;

    /// The service's time and a schedule in which the event has run for `elapsed` of its `length` seconds.
    void Schedule(int64_t elapsed, int64_t length)
    {
        // A fixed time, so the schedules come out the same on each run whatever the machine's
        // clock says.
        const int64_t now = 1'900'000'000;
        COnlineManager::GetInstance().onServerTimeReceived(now);
        // Writes the time in UTC with gmtime_r, so the machine's time zone cannot shift the
        // event's start or end.
        const auto date = [](int64_t seconds) {
            char text[32];
            const std::time_t time = static_cast<std::time_t>(seconds);
            std::tm calendar{};
            gmtime_r(&time, &calendar);
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &calendar);
            return std::string(text);
        };
        Json::Value event(Json::objectValue);
        event["id"] = kEvent;
        // Both dates are counted from the service's time. With 100 of 1000 seconds elapsed, the
        // event started 100 seconds ago and ends in 900; with 2000 of 1000 it ended 1000 seconds
        // ago.
        event["start_date"] = date(now - elapsed);
        event["end_date"] = date(now - elapsed + length);
        Json::Value config(Json::objectValue);
        config["events"].append(event);
        owners.timeLimitedEvents.LoadEvents(config);
    }

    // The prize is 0 for the car, 1 for the cash and 2 for the coins. A status of 1 can be
    // claimed, a claim makes it 2 and sharing makes it 3. The reference lets a test set a status
    // without winning the stars; the tests call this after Schedule.
    int32_t& Status(int prize) { return Profile().FindTimeLimitedEventData(kEvent)->TLstatus[prize]; }

    // The online manager is a singleton and would carry its time into the next test, where the
    // first check expects that no event is offered yet. This runs before the rig's own destructor.
    ~TimeLimitedEvent() override { COnlineManager::DestroyInstance(); }
};

TEST_F(TimeLimitedEvent, IsOfferedOnlyWhileItRunsAndTheServiceTimeIsKnown)
{
    // Neither the service's time nor a schedule has arrived at this point.
    EXPECT_FALSE(Call("CBHasCurrentTLE").Bool());
    EXPECT_EQ(Call("CBGetTLEStatus")["id"].Int(), -1);

    Schedule(100, 1000);
    EXPECT_TRUE(Call("CBHasCurrentTLE").Bool());
    const Value status = Call("CBGetTLEStatus");
    EXPECT_EQ(status["id"].Int(), kEvent);
    EXPECT_EQ(status["totalTime"].Int(), 1000);
    // 1000 seconds less the 100 elapsed leave 900. The tolerance allows for the time that passes
    // while the test runs.
    EXPECT_NEAR(status["remainingTime"].Int(), 900, 2);
    EXPECT_EQ(status["carBrandId"].Int(), owners.cars.GetCar(kPrizeCar).m_brandId);
    EXPECT_EQ(status["offlineID"].Int(), -1);
    EXPECT_EQ(status["carBrand"].Text(), "");

    // Over: none runs, and the one before is the one that has ended.
    Schedule(2000, 1000);
    EXPECT_FALSE(Call("CBHasCurrentTLE").Bool());
    EXPECT_EQ(Call("CBGetTLEStatus")["id"].Int(), -1);
    EXPECT_EQ(Call("CBGetTLEStatus")["remainingTime"].Int(), 0);
    EXPECT_EQ(Call("CBGetPrevTLEStatus")["id"].Int(), kEvent);
}

TEST_F(TimeLimitedEvent, ShowsItsGroupsRacesAndStars)
{
    Schedule(100, 1000);
    // -1 is the id given when no event runs, and asking for its data gives undefined.
    EXPECT_TRUE(Call("CBGetTimeLimitedEventData", -1).IsUndefined());
    const Value data = Call("CBGetTimeLimitedEventData", kEvent);
    ASSERT_EQ(data["arrTabs"].Size(), 2);
    EXPECT_EQ(data["arrTabs"][0]["sTitle"].Text(), "Night One");
    EXPECT_EQ(data["arrTabs"][1]["events"][1].Int(), kFirstRace + 3);
    EXPECT_FALSE(data["arrTabs"][0]["bTimeLocked"].Bool()) << "the first group opens with the event";
    EXPECT_EQ(data["coinPrize"].Int(), kCoinPrize);
    EXPECT_EQ(data["prizeCar"].Int(), kPrizeCar);
    EXPECT_GT(data["prizeCarCoins"].Int(), 0);

    EXPECT_EQ(Call("CBGetEventData", kFirstRace)["eventNameStr"].Text(), "Quay Lights Sprint");
    EXPECT_FALSE(Call("CBGetEventData", kFirstRace)["locked"].Bool()) << "in no bracket";
    EXPECT_EQ(Call("CBGetEventData", kFirstRace)["numStars"].Int(), 0);
    Profile().RecordEventResult(kFirstRace, RaceType::Standard, 1);
    Profile().RecordEventResult(kFirstRace + 1, RaceType::OneOnOne, 2);  // a lost duel wins nothing
    Profile().RecordEventResult(kFirstRace + 2, RaceType::Standard, 3);
    // First place gives three stars, a lost duel none and third place one. The groups therefore
    // have 3 + 0 and 1, together 4 of the 12 that four races can give.
    EXPECT_EQ(Call("CBGetTimeLimitedEventData", kEvent)["arrTabs"][0]["ownedStars"].Int(), 3);
    EXPECT_EQ(Call("CBGetTimeLimitedEventData", kEvent)["arrTabs"][1]["ownedStars"].Int(), 1);
    const Value visuals = Call("CBGetTLEVisualsData", kEvent);
    EXPECT_EQ(visuals["currentStars"].Int(), 4);
    EXPECT_EQ(visuals["maxStars"].Int(), 12);
    const CTemplateRaceCar& car = owners.cars.GetCar(kPrizeCar);
    EXPECT_EQ(visuals["strWinCar"].Text(),
              "Win the <font color='#FFFFFF'>" + std::string(g_stringManager->FindText(car.m_brandTextId)) +
                  "</font> <font color='#F5C602'>" + g_stringManager->FindText(car.m_modelTextId) + "</font>");

    Call("CBSelectTLEEventID", kEvent, kFirstRace + 2);
    EXPECT_EQ(g_game->m_timeLimitedEventId, kEvent);
    EXPECT_EQ(g_game->m_raceEventId, kFirstRace + 2);
    Call("CBSelectTLEEventID", kEvent, -1);
    EXPECT_EQ(g_game->m_raceEventId, kFirstRace + 2) << "-1 leaves the race as it is";
}

TEST_F(TimeLimitedEvent, APrizeIsPaidOnceWhenItIsTakenAndNotBeforeItsStarsAreThere)
{
    Schedule(100, 1000);
    const uint32_t coins = Profile().career.Coins;
    const uint32_t cash = Profile().career.Cash;

    // The arguments are the event, the prize and the new status. The step from 0 skips the status
    // in which the prize can be claimed, so the status moves but no coins come.
    Call("CBSetTLERewardStatus", kEvent, 2, 2);
    EXPECT_EQ(Profile().career.Coins, coins) << "0 to 2 pays nothing";
    EXPECT_EQ(Status(2), 2);

    Status(2) = 1;
    // Going straight from 1 to 3 passes over the claim and still has to pay. The second call finds
    // 3 already there and pays nothing more.
    Call("CBSetTLERewardStatus", kEvent, 2, 3);
    Call("CBSetTLERewardStatus", kEvent, 2, 3);
    EXPECT_EQ(Profile().career.Coins, coins + kCoinPrize) << "1 to 3 pays once";
    EXPECT_EQ(Call("CBGetTLERewardStatus", kEvent, 2).Int(), 3);

    Status(1) = 1;
    // The first claim moves the status from 1 to 2, which is why the second finds nothing to pay.
    Call("CBClaimTLEAward", kEvent, 1);
    Call("CBClaimTLEAward", kEvent, 1);
    EXPECT_EQ(Profile().career.Cash, cash + kCashPrize);
    EXPECT_EQ(Status(1), 2);
    Call("CBShareTLEAward", kEvent, 1);
    EXPECT_EQ(Status(1), 3);
}

TEST_F(TimeLimitedEvent, TheGrandPrizeIsTheCarOrItsPriceInCoins)
{
    Schedule(100, 1000);
    const int prizeCarCoins = Call("CBGetTimeLimitedEventData", kEvent)["prizeCarCoins"].Int();
    const uint32_t coins = Profile().career.Coins;
    Status(0) = 1;
    // The last argument takes the price in coins instead of the car, so the balance grows and the
    // car's record stays as it was.
    Call("CBSetTLERewardStatus", kEvent, 0, 2, true);
    EXPECT_EQ(Profile().career.Coins, coins + static_cast<uint32_t>(prizeCarCoins));
    EXPECT_FALSE(Profile().GetCarData(kPrizeCar)->St);

    // Setting the status back to 1 makes the same prize claimable again, so one test can try the
    // coins, the car and then a car that the player has.
    Status(0) = 1;
    const size_t slots = Profile().career.GarageSlots.size();
    Call("CBClaimTLEAward", kEvent, 0);
    EXPECT_TRUE(Profile().GetCarData(kPrizeCar)->St);
    EXPECT_EQ(Profile().career.GarageSlots.size(), slots + 1);
    Status(0) = 1;
    Call("CBClaimTLEAward", kEvent, 0);
    EXPECT_EQ(Profile().career.GarageSlots.size(), slots + 1) << "an owned car takes no second place";
}

TEST_F(MainMenu, ACarGiftOffersTheNewCarInTheMenusAndOnlyOkInARace)
{
    // Looks for a button by its existence in the pop-up, since each form of the gift has only the
    // buttons it needs. A bar that is not loaded has none.
    const auto shows = [this](const char* button) {
        MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
        const std::string path = std::string("popups.popup_crm_car_gift.") + button;
        return bar && bar->find(path.c_str()).isValid();
    };
    // The award's name was put in before; a message without the placeholder is shown as it comes.
    ProfileMenuHooks::Get().ShowCarGiftPopup("You have been given the Pellin Zest", kHatchback, true);
    Frames();
    ASSERT_TRUE(Call("CBPopUpExist", "crm_car_gift").Bool());
    EXPECT_TRUE(shows("btnLeftButton"));
    EXPECT_TRUE(shows("btnRightButton"));
    EXPECT_FALSE(shows("btnOk"));
    EXPECT_FALSE(g_game->m_hideCountdownPending);
    ASSERT_TRUE(Press("popups.popup_crm_car_gift.btnRightButton", kMovieFreemiumBar));
    EXPECT_FALSE(Call("CBPopUpExist", "crm_car_gift").Bool());
    EXPECT_EQ(Profile().GetCurrentCarId(), kHatchback) << "the second button takes the player to the car";

    // Over a race: one button, which only closes it, and the countdown hides its numbers. The later gift's car is
    // the one remembered.
    MenuFreemium::ShowCRMCarGiftPopUp("first", kFirstCar, 0);
    // Opened before any frame has run for the first gift, so the two requests meet. The remembered
    // car must be the one from this call.
    MenuFreemium::ShowCRMCarGiftPopUp("second", kHatchback, 0);
    Frames();
    EXPECT_TRUE(shows("btnOk"));
    EXPECT_FALSE(shows("btnRightButton"));
    EXPECT_TRUE(g_game->m_hideCountdownPending);
    EXPECT_EQ(MenuFreemium::GetLoaded()->m_crmGiftCarId, kHatchback);
}

TEST_F(MainMenu, ABoostGiftHasOneButtonAndHidesTheCountdownOnlyInARace)
{
    // The last argument is 1 in the menus and 0 over a race.
    MenuFreemium::ShowCRMBoostGiftPopUp("A nitro expert joins your crew", 1);
    Frames();
    ASSERT_TRUE(Call("CBPopUpExist", "crm_boost_gift").Bool());
    MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
    EXPECT_FALSE(bar->find("popups.popup_crm_boost_gift.btnRightButton").isValid());
    EXPECT_FALSE(g_game->m_hideCountdownPending);
    ASSERT_TRUE(Press("popups.popup_crm_boost_gift.btnOk", kMovieFreemiumBar));
    EXPECT_FALSE(Call("CBPopUpExist", "crm_boost_gift").Bool());

    MenuFreemium::ShowCRMBoostGiftPopUp("Another one", 0);
    // Checked without running a frame, because the flag is set within the call itself.
    EXPECT_TRUE(g_game->m_hideCountdownPending);
}

TEST_F(MainMenu, AMessageOverARaceHoldsTheCountdownBackAsTheGiftsDo)
{
    PriceManager* prices = PriceManager::FindInstance();
    ASSERT_NE(prices, nullptr);
    MenuFreemium::ShowCustomerCarePopUp("Welcome back", 1, 2);
    EXPECT_FALSE(g_game->m_hideCountdownPending) << "in the menus no countdown runs";

    // Unlike the gifts, this message has no argument that tells of a race: both calls pass the
    // same numbers, and only the price manager's race flag differs. The flag is taken back at once
    // and the countdown's flag has to stay.
    prices->SetRaceInProgress(true);
    MenuFreemium::ShowCustomerCarePopUp("A message from the team", 1, 2);
    prices->SetRaceInProgress(false);
    EXPECT_TRUE(g_game->m_hideCountdownPending);
    EXPECT_FALSE(g_game->m_popupShown) << "the restart's flag, which opens the pause menu, stays clear";
}

TEST_F(MainMenu, TheBarsBackButtonHidesAndShowsAtTheGamesWord)
{
    // Past the menu tutorial, which locks the bar's buttons.
    for (int step = 0; step <= StepNumber(kLastStepLockingBar); ++step)
        Profile().SetTutorialDone(static_cast<TutorialStep>(step), true);
    ASSERT_TRUE(Press("menu_main.btnCareer"));
    ASSERT_EQ(states.current, eMenus::MainMenu102);
    MenuMovie* bar = menus.GetMovie(kMovieFreemiumBar);
    ASSERT_TRUE(bar->find("cont_back.mc_btn_back").isValid()) << "where the game looks for it";
    // A clip is seen only if it and all its parents are visible, so the walk goes up to the root.
    // It would also answer true for a path without a clip, which is why the button's existence is
    // asserted first.
    const auto shown = [&] {
        for (const swfplayer::Character* clip = bar->find("cont_back.mc_btn_back").getCharacter(); clip;
             clip = clip->getParent())
            if (!clip->isVisible())
                return false;
        return true;
    };
    ASSERT_TRUE(shown());

    MenuFreemium::SetBackButtonVisible(false);
    Frames();
    EXPECT_FALSE(shown());
    // With the button hidden the key is not taken, and the screen stays where it is. If it were
    // taken, the player could leave a screen that the game wants to hold.
    EXPECT_FALSE(MenuFreemium::OnBackKey()) << "Escape finds no back button either";
    Frames();
    EXPECT_EQ(states.current, eMenus::MainMenu102);

    MenuFreemium::SetBackButtonVisible(true);
    Frames();
    EXPECT_TRUE(shown());
    ASSERT_TRUE(Press("cont_back.mc_btn_back", kMovieFreemiumBar));
    EXPECT_EQ(states.current, eMenus::MainMenu101);

    // The button goes with the bar: a screen without the bar shows no back button, whatever the game said.
    ASSERT_TRUE(Press("menu_main.btnCareer"));
    ASSERT_TRUE(shown());
    // The button was last told to show, and that word still stands. It must disappear here only
    // because the bar does.
    MenuFreemium::SetFreemiumBarType(0);
    Frames();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(MenuFreemium::OnBackKey());
}

TEST_F(MainMenu, APromotedCarOpensTheDealerOnThatCarAtTheLinkHandlersNextUpdate)
{
    FakeLinkServices links;
    CAdLinkHandler handler(&links);
    // Starts from a filter with other values set, so that the checks below can tell a reset from a
    // filter that was empty all along.
    MenuCarSelect::m_carDealerFilter = CarFilter{.minYear = 1990, .brandID = 3};
    Call("CBMainMenuPromoShowCar", kHatchback);
    EXPECT_EQ(MenuCarSelect::m_carDealerFilter.specificCarID, kHatchback);
    EXPECT_EQ(MenuCarSelect::m_carDealerFilter.minYear, CarFilter::kAny) << "the rest of the filter is reset";
    EXPECT_EQ(MenuCarSelect::m_carDealerFilter.brandID, 0);
    EXPECT_TRUE(links.calls.empty()) << "nothing happens inside the movie's call";
    // The callback has only left a request behind; this update carries it out. The dealer is then
    // looked for anywhere among the recorded calls, so further calls would not fail the test.
    handler.update();
    EXPECT_NE(std::find(links.calls.begin(), links.calls.end(), "showMenu 24"), links.calls.end());
    // The filter is static and would otherwise reach the tests that run after this one.
    MenuCarSelect::m_carDealerFilter = CarFilter{};
}
