// The garage's and the currency bar's callbacks over the bundled career and a new player's saved profile, and the
// garage movie as the game builds it.

#include "App/Text/StringManager.h"
#include "Data/MiscItemsManager.h"
#include "Game/Menus/MenuRig.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Menus/CarSelect/CarSelectShowroom.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Menus/Race/MenuHUD.h"
#include "Online/COnlineManager.h"
#include "Profile/Crew/MechanicsManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Scenes/MenuScene.h"
#include "host/Clock.h"
#include "host/Directories.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/ASFunction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

using menus_test::FrameStates;
using menus_test::RunMenuFrames;

/// Stage pixels that the car on its turntable covers either side of its middle, on a 1136x640 screen, where the stage
/// shows smallest against the scene.
constexpr float kCarHalfWidth = 160.0f;

/// The showroom as the menus see it: one car, its paint, and the dealer's car and zoom.
struct FakeShowroom : CarSelectShowroom
{
    int32_t GetShowroomCarId() const override { return carId; }
    int32_t GetShowroomPaint() const override { return paint; }
    // A preview changes only the paint on show, while a stored paint goes into a list, so a test
    // can tell trying from buying.
    void PreviewPaint(int32_t index) override { paint = index; }
    void StorePaint(int32_t index) override { stored.push_back(index); }
    void SetShowroomSoundEnabled(bool enabled) override { soundOn = enabled; }
    float GetZoom() const override { return zoom; }
    void AddZoom(float delta) override { zoom = std::clamp(zoom + delta, kMinZoom, kMaxZoom); }
    // Takes the car's place in the car list, not its id.
    void SetSecondShowroomCar(int32_t carIndex, bool racemod) override
    {
        dealerCarIndex = carIndex;
        dealerRacemod = racemod;
    }
    int32_t GetSecondShowroomCarId() const override { return dealerCarIndex; }
    bool IsLoadingCar() const override { return loading; }

    // -1 stands for no car on show.
    int32_t carId = -1;
    int32_t paint = 0;
    // The stored paints in order, so the size tells how many times a paint was stored.
    std::vector<int32_t> stored;
    bool soundOn = false;
    float zoom = 1.0f;
    int32_t dealerCarIndex = -1;
    bool dealerRacemod = false;
    bool loading = false;
};

// The movie is a template argument so that each instance is a function without parameters, which a
// registrar can hold as a plain pointer.
template <class Menu, int Movie>
std::unique_ptr<MenuMovie> CreateMenu()
{
    return std::make_unique<Menu>(GetMenuMovieDesc(Movie));
}

/// The garage and the bar over the bundled career, with a new player who owns the cheapest car.
class GarageMenus : public testing::Test
{
protected:
    static constexpr int kFirstCar = 1001;   // 12,000 coins in the bundled economy
    static constexpr int kSecondCar = 1002;  // 15,000
    // What the first mechanic on offer costs; the tests check it against the coins that are really
    // taken.
    static constexpr int kMechanicInCoins = 5000;
    static constexpr int kRepaintPrice = 2000;

    explicit GarageMenus(int width = 512, int height = 384) : device(width, height)
    {
        // The factories are registered before the player starts and the garage opens, so that the
        // two movies are built as these menu classes.
        const MenuFactoryRegistrar garage{kMovieGarage, &CreateMenu<MenuCarSelect, kMovieGarage>};
        const MenuFactoryRegistrar bar{kMovieFreemiumBar, &CreateMenu<MenuFreemium, kMovieFreemiumBar>};
        // The home folder is a temporary one and is set before the save slot is selected, so that
        // a profile from an earlier run is not picked up.
        host::SetHomeDirectory(home.Path());
        career.AddFixtures("career");
        // An expectation and not an assertion, because an assertion returns from its function and
        // cannot be used in a constructor. The set-up therefore goes on after a failure here.
        EXPECT_TRUE(owners.data.Create(career));
        owners.cars.Finalize();
        strings.AddFixtures("strings");
        StringManager::Create(strings);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        PlayerProfile& profile = Profile();
        profile.SyncWithGameData();
        GiveCar(kFirstCar);
        profile.SetCurrentCar(kFirstCar);
        // While this step is open the dealer offers a single car, which would upset the tests that
        // count the dealer's cars.
        profile.SetTutorialDone(TutorialStep::FirstCar, true);
        // Offline the server's time is given up at once, and jobs run on the device's clock.
        COnlineManager::GetInstance().initOnlineServices();

        // The showroom shows the profile's current car, so the paint callbacks act on the car that
        // the tests look at.
        showroom.carId = kFirstCar;
        SetCarSelectShowroom(&showroom);
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture().string());
        menus.SetServices(&states);
        menus.StartPlayer();
        // The tests start with the garage screen open, and Call and StageBound need its movie to
        // be loaded.
        Go(eMenus::Garage201);
    }

    // The menus hold a bare pointer to the showroom member, so it is taken back first. The movies
    // are unloaded next, while the strings, the game data and the device still exist; the members
    // themselves go only after this body has run.
    ~GarageMenus() override
    {
        SetCarSelectShowroom(nullptr);
        menus.UnloadMovies(nullptr);
        StringManager::Destroy();
    }

    static PlayerProfile& Profile() { return GetCurrentProfile(); }
    MechanicsManager& Mechanics() { return owners.data.GetMechanicsManager(); }

    // The id must be one that the profile has data for, because the result of the lookup is used
    // unchecked. The slot is added at the end of the garage, so the order of the calls is the
    // order of the slots.
    static void GiveCar(int carId)
    {
        Profile().GetCarData(carId)->St = true;
        Profile().AddGarageSlot(carId);
    }

    void Frames(int count = 1) { RunMenuFrames(states, menus, device, count); }

    // Opens a screen and runs ten frames, so that the change has been carried out before a test
    // reads the movie or calls into it.
    void Go(eMenus id)
    {
        states.ChangeState(id, true);
        Frames(10);
    }

    /// Calls a callback as a script of the garage movie would.
    swfplayer::ASValue Call(const char* name, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        MenuMovie* garage = menus.GetMovie(kMovieGarage);
        EXPECT_NE(garage, nullptr);
        swfplayer::ASValue function;
        // The callbacks are looked up among the built-ins of Object. A name that is not there
        // fails the test with that name, and the call below still goes ahead with an undefined
        // function.
        EXPECT_TRUE(swfplayer::getBuiltinMember(swfplayer::BuiltinTable::Object, swfplayer::String(name), &function))
            << name;
        const std::vector<swfplayer::ASValue> values(arguments);
        return swfplayer::callFunction(garage ? garage->getPlayer() : nullptr, function, swfplayer::ASValue(), values,
                                       name);
    }

    // A value that is no object gives undefined instead of a crash, so calls can be nested freely
    // and a failed callback shows up as a wrong member.
    static swfplayer::ASValue Member(const swfplayer::ASValue& object, const char* name)
    {
        swfplayer::ASObject* members = object.toObject();
        return members ? members->readMember(swfplayer::String(name)) : swfplayer::ASValue();
    }

    // A value that is no array gives an empty list, which is why the tests assert the size before
    // they index the result.
    static std::vector<swfplayer::ASValue> Elements(const swfplayer::ASValue& array)
    {
        std::vector<swfplayer::ASValue> values;
        if (auto* list = array.to<swfplayer::ASArray>())
        {
            for (int index = 0; index < list->size(); ++index)
            {
                swfplayer::ASValue value;
                list->getAt(index, value);
                values.push_back(value);
            }
        }
        return values;
    }

    // Gives those of the names asked for that the object has, in the order asked, so one
    // comparison shows both what is there and what is missing.
    static std::vector<std::string> MemberNames(const swfplayer::ASValue& object,
                                                std::initializer_list<const char*> names)
    {
        std::vector<std::string> present;
        for (const char* name : names)
            if (!Member(object, name).isUndefined())
                present.emplace_back(name);
        return present;
    }

    bool IsPopUpOpen(const char* name) { return MenuFreemium::PopUpExist(name); }

    /// Where a clip of the garage movie stands, in the stage's pixels.
    swfplayer::Rect StageBound(const char* path)
    {
        // A clip that is not found fails the test with its path and gives a default rectangle, so
        // that the caller can go on.
        swfplayer::Character* clip = menus.GetMovie(kMovieGarage)->find(path).getCharacter();
        EXPECT_NE(clip, nullptr) << path;
        return clip ? clip->getStageBound() : swfplayer::Rect{};
    }

    // Declared first and so destroyed last, after the members that may still use the folder.
    test::TempDir home;
    GameDataOwners owners;
    TimersManager timers;
    test::MemoryFileSystem career;
    test::MemoryFileSystem strings;
    FakeShowroom showroom;
    test::TestDevice device;
    MenuManager menus;
    // Refers to the menus and to the device's driver, so it must stand after both.
    FrameStates states{menus, device.Driver()};
};

}  // namespace

TEST_F(GarageMenus, DescribesTheCarsOfTheGarage)
{
    // For an id that is no car the answer holds the failure flag and no car id at all.
    EXPECT_EQ(MemberNames(Call("CBGarageGetCarData", {-1}), {"carId", "success"}), std::vector<std::string>{"success"});
    EXPECT_FALSE(Member(Call("CBGarageGetCarData", {-1}), "success").toBool());

    // One fitted stage for each part: place 0 is the engine, 1 the brakes, 2 the suspension and 3
    // the gearbox. The callback must give them back in the same order.
    Profile().GetCarData(kFirstCar)->Upg = {2, 0, 1, 0};
    const swfplayer::ASValue car = Call("CBGarageGetCarData", {kFirstCar});
    const CTemplateRaceCar& model = owners.cars.GetCar(kFirstCar);
    EXPECT_TRUE(Member(car, "success").toBool());
    EXPECT_EQ(Member(car, "carId").toInt(), kFirstCar);
    EXPECT_EQ(Member(car, "sCarHP").toInt(), model.m_maxHp);
    EXPECT_EQ(Member(car, "sRepairCost").toInt(), 300);
    EXPECT_EQ(Member(car, "mechanicJobType").toInt(), -1) << "no mechanic works on it";
    std::vector<int> stages;
    for (const swfplayer::ASValue& stage : Elements(Member(car, "upgradeStages")))
        stages.push_back(stage.toInt());
    EXPECT_EQ(stages, (std::vector<int>{2, 0, 1, 0}));

    // Three slots, the middle one empty; the current car is in the third.
    Profile().AddGarageSlot(-1);
    GiveCar(kSecondCar);
    Profile().SetCurrentCar(kSecondCar);
    const swfplayer::ASValue garage = Call("CBGetPlayerCarsInGarage");
    std::vector<int> slots;
    for (const swfplayer::ASValue& slot : Elements(Member(garage, "arr")))
        slots.push_back(slot.toInt());
    EXPECT_EQ(slots, (std::vector<int>{kFirstCar, -1, kSecondCar}));
    // The index counts the empty slot too: the first car is at 0, the gap at 1 and the second car
    // at 2.
    EXPECT_EQ(Member(garage, "currentGarageSlotIdx").toInt(), 2);
}

TEST_F(GarageMenus, TheRatingsStandAsFarAsTheFittedStagesTakeTheCar)
{
    const CTemplateRaceCar& model = owners.cars.GetCar(kFirstCar);
    // Reads the text that the movie shows, so the whole way from the profile to the label is
    // covered and not just the sum.
    const auto rating = [&](const std::string& name) {
        const std::string path = "menu_carselect.info.rating_" + name;
        return std::string(menus.GetMovie(kMovieGarage)
                               ->find(path.c_str())
                               .getMemberByString(swfplayer::String("text"))
                               .toString()
                               .c_str());
    };
    const auto shown = [](int value, int most) { return std::to_string(value) + " / " + std::to_string(most); };
    EXPECT_EQ(rating("brakes"), shown(model.m_brakes, model.m_brakesMax));
    // If the brakes began at their best, the check after the upgrade would pass without the
    // upgrade having done anything.
    ASSERT_LT(model.m_brakes, model.m_brakesMax);

    Profile().GetCarData(kFirstCar)->Upg = {0, 5, 0, 0};
    // The labels are read again only after a visit to another screen, so that the garage is opened
    // anew with the changed stages.
    Go(eMenus::Garage202);
    Go(eMenus::Garage201);
    EXPECT_EQ(rating("brakes"), shown(model.m_brakesMax, model.m_brakesMax))
        << "the last stage of the brakes is fitted";
    // Only the brakes were upgraded, so the other ratings must still stand at the car's own
    // values.
    EXPECT_EQ(rating("acceleration"), shown(model.m_acceleration, model.m_accelerationMax));
    EXPECT_EQ(rating("topSpeed"), shown(model.m_topSpeed, model.m_topSpeedMax));

    // The engine's last stage takes the acceleration part of the way; the gearbox's would take it the rest.
    Profile().GetCarData(kFirstCar)->Upg = {5, 5, 0, 0};
    Go(eMenus::Garage202);
    Go(eMenus::Garage201);
    // The text reads as a value, a slash and the most; the conversion stops at the first space and
    // so takes only the value.
    const int acceleration = std::stoi(rating("acceleration"));
    EXPECT_GT(acceleration, model.m_acceleration);
    EXPECT_LT(acceleration, model.m_accelerationMax);
}

TEST_F(GarageMenus, TheGaragesPanelsLeaveTheCarOnItsTurntableClear)
{
    // The stage's columns that the car on the turntable covers, as the garage's camera frames it: the middle of the
    // stage, give or take its half width.
    constexpr float kCarLeft = 512.0f - kCarHalfWidth;
    constexpr float kCarRight = 512.0f + kCarHalfWidth;
    for (const char* panel : {"menu_carselect.info", "menu_carselect.actions"})
    {
        const swfplayer::Rect bound = StageBound(panel);
        // The car covers 352 to 672 on the stage, so a panel has to end before 352 or begin after
        // 672; standing exactly on an edge counts as covering it.
        EXPECT_TRUE(bound.xMax < kCarLeft || bound.xMin > kCarRight)
            << panel << " covers the car, from " << bound.xMin << " to " << bound.xMax;
    }
}

TEST_F(GarageMenus, TheUpgradesColumnLeavesTheCarThatTheCameraTurnsBesideItClear)
{
    // The camera turns until the car's middle shows at the stage's column that the scene names, whatever the
    // screen's shape: the movie's own mapping from the screen to the stage must find it there.
    Go(eMenus::Garage203);
    // Taken once, in the stage's pixels, and compared below with positions that are mapped back
    // into those same pixels for each screen.
    const swfplayer::Rect column = StageBound("menu_upgrades.parts");
    swfplayer::Root& root = *menus.GetMovie(kMovieGarage)->getRoot();
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1024, 768}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The stage is fitted whole into the screen. At 1136x640 the height decides: 640 / 768
        // gives a scale of 0.833, so the screen shows about 1363 stage pixels across, more than
        // the stage's own 1024. At 1024x768 the scale is 1.
        root.setViewportSilent(0, 0, width, height, swfplayer::ScaleMode::ShowAll);
        const float across = MenuScene::GetViewShiftForStageX(MenuScene::kUpgradesCarStageX, width, height);
        // The shift runs from -1 at the screen's left edge to 1 at its right. A shift of 0 on a
        // screen 1136 wide is pixel 568, which is then mapped to the stage.
        const float carMiddle = root.stageToMovie({(across + 1.0f) / 2.0f * static_cast<float>(width), 0.0f}).x;
        EXPECT_NEAR(carMiddle, MenuScene::kUpgradesCarStageX, 1.0f) << "a screen pixel at most";
        EXPECT_LT(column.xMax, carMiddle - kCarHalfWidth) << "the column covers the car";
        EXPECT_LE(carMiddle + kCarHalfWidth, root.stageToMovie({static_cast<float>(width), 0.0f}).x)
            << "the car runs off the screen";
    }
    // The viewport was changed behind the menus' back, so it is put back to the size that the menu
    // rig uses.
    root.setViewportSilent(0, 0, menus_test::kWidth, menus_test::kHeight, swfplayer::ScaleMode::ShowAll);
}

TEST_F(GarageMenus, TitlesOfOneSetShowAtOneSizeThoughOneOfThemHadToShrinkToFit)
{
    // The heights of the texts that a clip's labels show, by text.
    const auto heights = [this](const char* path) {
        std::map<std::string, double> shown;
        // The fields sit two levels down, inside the labels that are the clip's children. The
        // result is kept by text, so of two fields with the same text only the last one counts.
        for (const swfplayer::CharacterHandle& label : menus.GetMovie(kMovieGarage)->find(path).getChildren())
            for (const swfplayer::CharacterHandle& field : label.getChildren())
                shown[field.getMemberByString("text").toString().c_str()] =
                    field.getMemberByString("textHeight").toNumber();
        return shown;
    };
    // The dealer's narrow column makes ACCELERATION shrink, the upgrades' part column SUSPENSION.
    Go(eMenus::CarDealer206);
    std::map<std::string, double> ratings = heights("menu_cardealer.details");
    // Without this check a missing ACCELERATION would be added with a height of 0 by the lookup
    // below, and other missing names would then compare equal to it.
    ASSERT_TRUE(ratings.contains("ACCELERATION"));
    for (const char* name : {"TOP SPEED", "HANDLING", "BRAKES"})
        EXPECT_EQ(ratings[name], ratings["ACCELERATION"]) << name;

    Go(eMenus::Garage203);
    constexpr std::array<const char*, 4> kParts{"ENGINE", "BRAKES", "SUSPENSION", "GEARBOX"};
    std::vector<double> titles;
    for (size_t part = 0; part < kParts.size(); ++part)
    {
        const std::string row = "menu_upgrades.parts.part" + std::to_string(part);
        // Each row is searched only for its own title, so the heights are gathered in the order of
        // the parts.
        for (const auto& [text, height] : heights(row.c_str()))
            if (text == kParts[part])
                titles.push_back(height);
    }
    // Must hold before the next line indexes the list: a title that was not found would shift the
    // others, and place 2 would no longer be SUSPENSION.
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_THAT(titles, testing::Each(titles[2])) << "the parts' titles differ from SUSPENSION";
}

TEST_F(GarageMenus, TheUpgradeRowsKeepTheKitsGapAboveTheirButtonsAndFitTheStage)
{
    constexpr float kKitGap = 16.0f;  // the menus' kit's gap between two things
    constexpr float kStageHeight = 768.0f;
    const auto check = [&](const char* why) {
        SCOPED_TRACE(why);
        Go(eMenus::Garage203);
        for (int part = 0; part < 4; ++part)
        {
            const std::string row = "menu_upgrades.parts.part" + std::to_string(part);
            const swfplayer::Rect plate = StageBound(row.c_str());
            EXPECT_LE(plate.yMax, kStageHeight) << row;
            // The lowest text above the row's actions, and their top: the stepper at the name's right is not one.
            float textBottom = plate.yMin;
            // Starts empty and grows with each button, so it is still empty after the loop if the
            // row has none.
            swfplayer::Rect actions = swfplayer::Rect::empty();
            for (const swfplayer::CharacterHandle& child :
                 menus.GetMovie(kMovieGarage)->find(row.c_str()).getChildren())
            {
                const std::string name = child.getName().c_str();
                // Has to come before the test for the shorter prefix, which these names match as
                // well.
                if (name.starts_with("btnFit"))
                    continue;
                if (name.starts_with("btn"))
                {
                    actions.unite(child.getCharacter()->getStageBound());
                    continue;
                }
                for (const swfplayer::CharacterHandle& field : child.getChildren())
                {
                    // Only text fields answer with a number here. The bottom is the field's top
                    // plus the height of its text, because the field itself may be taller than
                    // what is written in it.
                    const swfplayer::ASValue height = field.getMemberByString("textHeight");
                    if (height.isNumber() && !field.getMemberByString("text").toString().empty())
                        textBottom = std::max(textBottom, field.getCharacter()->getStageBound().yMin +
                                                              static_cast<float>(height.toNumber()));
                }
            }
            if (actions.isEmpty())
                continue;  // the part is fully upgraded
            EXPECT_GE(actions.yMin - textBottom, kKitGap) << row << ": its texts touch its buttons";
            EXPECT_LE(actions.yMax, plate.yMax) << row;
        }
    };
    check("no mechanic hired: hire or buy at once");

    const int mechanic = Mechanics().GetMechanicTemplates()[0].m_id;
    Mechanics().AddMechanic(mechanic, false);
    constexpr int kEngine = 0;
    constexpr int kBrakes = 1;
    // With five stages bought nothing is left to buy for the engine, so its row has no buttons and
    // skips the gap check.
    Profile().GetCarData(kFirstCar)->Unl[kEngine] = 5;
    // The stage that the job below fits must count as bought, here stage 1 of the brakes.
    Profile().GetCarData(kFirstCar)->Unl[kBrakes] = 1;
    Mechanics().StartUpgradeJob({mechanic}, kBrakes, 1, 3600, 0);
    check("a job under way, a part fully upgraded and the mechanic busy");
}

TEST_F(GarageMenus, AMechanicIsHiredOnceAndAShortBalanceOpensThePopUpAndCostsNothing)
{
    const std::vector<CTemplateMechanic>& offers = Mechanics().GetMechanicTemplates();
    ASSERT_EQ(offers.size(), 3u);
    const int first = offers[0].m_id;
    const uint32_t coins = Profile().career.Coins;

    EXPECT_TRUE(Call("CBBuyNewMechanic", {first}).toBool());
    EXPECT_EQ(Profile().career.Coins.Get(), coins - kMechanicInCoins);
    EXPECT_TRUE(Mechanics().HasMechanic(first));
    // The second attempt is turned down by both callbacks, the one that buys and the one that
    // adds, and the number of mechanics and the coins stay as they were.
    EXPECT_FALSE(Call("CBBuyNewMechanic", {first}).toBool()) << "hired already";
    EXPECT_FALSE(Call("CBAddNewMechanic", {first}).toBool());
    EXPECT_EQ(Mechanics().GetMechanics().size(), 1u);
    EXPECT_EQ(Profile().career.Coins.Get(), coins - kMechanicInCoins) << "nothing is charged twice";
    EXPECT_FALSE(Call("CBBuyNewMechanic", {999}).toBool()) << "no such mechanic";

    // The second costs 15,000 coins.
    Profile().career.Coins = 1000;
    // Shows that the pop-up was not open already, so that its opening below comes from the refused
    // purchase.
    EXPECT_FALSE(IsPopUpOpen("nec"));
    EXPECT_FALSE(Call("CBBuyNewMechanic", {offers[1].m_id}).toBool());
    // The pop-up is looked for only after a frame has run, since the callback itself returns
    // before the menus are updated.
    Frames();
    EXPECT_TRUE(IsPopUpOpen("nec"));
    EXPECT_EQ(Profile().career.Coins.Get(), 1000u);
    EXPECT_FALSE(Mechanics().HasMechanic(offers[1].m_id));
    // The third costs 40 cash.
    Profile().career.Cash = 10;
    // A price in cash leads to a pop-up of its own, so the currency that falls short decides which
    // one opens.
    EXPECT_FALSE(Call("CBBuyNewMechanic", {offers[2].m_id}).toBool());
    Frames();
    EXPECT_TRUE(IsPopUpOpen("nec_cash"));
    EXPECT_EQ(Profile().career.Cash.Get(), 10u);

    // The list counts every offer and marks the one hired.
    const swfplayer::ASValue data = Call("CBGetMechanicsData");
    const std::vector<swfplayer::ASValue> listed = Elements(Member(data, "mechanics"));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(Member(data, "mechanicsCount").toInt(), 1);
    for (size_t index = 0; index < listed.size(); ++index)
    {
        // The index is the offer's place in the list, counted over all the offers and not just
        // over those hired.
        EXPECT_EQ(Member(listed[index], "nIndex").toInt(), static_cast<int>(index));
        EXPECT_EQ(Member(listed[index], "isBought").toBool(), index == 0) << index;
        EXPECT_TRUE(Member(listed[index], "isIdle").toBool());
        EXPECT_EQ(Member(listed[index], "nRelCarID").toInt(), -1);
    }
    // The price type is 1 for cash and 0 for coins.
    EXPECT_EQ(Member(listed[2], "nPriceType").toInt(), 1) << "the third is paid in cash";
    const swfplayer::ASValue count = Call("CBGetMechanicsCount");
    EXPECT_EQ(Member(count, "mechanicsCount").toInt(), 1);
    EXPECT_EQ(Member(count, "idleMechanicsCount").toInt(), 1);
}

TEST_F(GarageMenus, AJobShowsItsTimeUntilItEndsAndOnlyBoughtStagesCanBeFitted)
{
    const int mechanic = Mechanics().GetMechanicTemplates()[0].m_id;
    Mechanics().AddMechanic(mechanic, false);
    EXPECT_TRUE(Call("CBCanMechanicUpgradeOnCar", {kFirstCar}).toBool());
    EXPECT_EQ(Call("CBGetAssignementTimeLeft", {kFirstCar}).toString(), "");
    EXPECT_EQ(Call("CBGetAssignementTimeLeftUnformated", {kFirstCar}).toInt(), 0);

    constexpr int kBrakes = 1;
    Profile().GetCarData(kFirstCar)->Unl[kBrakes] = 1;
    // The call names the mechanic, the part and the stage but no car: the job is on the current
    // car, which is why the callbacks below find it under the first car's id.
    Mechanics().StartUpgradeJob({mechanic}, kBrakes, 1, 3600, 0);
    const int seconds = Call("CBGetAssignementTimeLeftUnformated", {kFirstCar}).toInt();
    // Time must be left on the job, or the comparisons below would only compare zeros.
    ASSERT_GT(seconds, 60);
    EXPECT_EQ(Call("CBGetAssignementTimeLeft", {kFirstCar}).toString(), FormatTimeSeconds(seconds).c_str());
    EXPECT_EQ(Call("CBGetAssignementTimeLeftById", {mechanic}).toInt(), seconds);
    EXPECT_EQ(Call("CBGetCarIdWithLeastTimeRemaining").toInt(), kFirstCar);
    const swfplayer::ASValue job = Call("CBGetEquipingUpgrade", {kBrakes, 1, kFirstCar});
    EXPECT_TRUE(Member(job, "isAssigned").toBool());
    EXPECT_EQ(Member(job, "time").toInt(), seconds);
    // The same part and car, but stage 2 and not the stage 1 being fitted: a job belongs to one
    // stage, not to the whole part.
    const swfplayer::ASValue idle = Call("CBGetEquipingUpgrade", {kBrakes, 2, kFirstCar});
    EXPECT_FALSE(Member(idle, "isAssigned").toBool());
    EXPECT_EQ(Member(idle, "time").toInt(), 0);

    // A stage that is bought but still being fitted, or never bought, stays off the car.
    Call("CBEquipUpgrade", {kBrakes, 1});
    Call("CBEquipUpgrade", {kBrakes, 3});
    // The parts are numbered 0 to 3, so 7 names none and must be ignored.
    Call("CBEquipUpgrade", {7, 1});
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Upg[kBrakes], 0u);

    // Moves the calendar forward by exactly the time that was left, so the job ends without any
    // waiting.
    host::AdvanceCalendar(seconds);
    owners.data.UpdateMechanics();
    // A second update after the end must change nothing more: the stage below is 1 and not 2.
    owners.data.UpdateMechanics();
    EXPECT_EQ(Call("CBGetAssignementTimeLeftUnformated", {kFirstCar}).toInt(), 0);
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Upg[kBrakes], 1u) << "the finished job fits the stage";
    // Stage 0 takes the upgrade off the car, and a stage that was bought can be put back
    // afterwards.
    Call("CBEquipUpgrade", {kBrakes, 0});
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Upg[kBrakes], 0u);
    Call("CBEquipUpgrade", {kBrakes, 1});
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Upg[kBrakes], 1u);
}

TEST_F(GarageMenus, FormatsUpgradeTimes)
{
    // Below an hour the text is minutes and seconds: 3599 is 59 x 60 + 59. From 3600 on the hours
    // come in front, and they do not turn into days: 216000 / 3600 is 60 hours. Zero and less give
    // a single space, not an empty text.
    const struct
    {
        int seconds;
        const char* text;
    } kCases[] = {{0, " "}, {-5, " "}, {59, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {216000, "60:00:00"}};
    for (const auto& [seconds, text] : kCases)
        EXPECT_EQ(Call("CBUpgradesFormatTime", {seconds}).toString(), text) << seconds;
    EXPECT_FALSE(Call("CBHasUpgradePromotionForCurrentCar").toBool()) << "the bundled prices have no discount";
}

TEST_F(GarageMenus, TheLogInPromptIsShownThriceAndNotOnceClosedAndCountsNoWonChallenge)
{
    const uint32_t wonChallenges = Profile().stats.WonChall;
    // Asking does not count by itself; the second callback does. Three rounds of both use up the
    // prompts, and the fourth question is answered with no.
    for (int prompt = 0; prompt < 3; ++prompt)
    {
        EXPECT_TRUE(Call("CBShouldPromptLogInPopUp").toBool()) << prompt;
        Call("CBIncrementLogInPopUpPromptCount");
    }
    EXPECT_FALSE(Call("CBShouldPromptLogInPopUp").toBool());
    EXPECT_EQ(Profile().stats.WonChall, wonChallenges) << "a prompt wins no challenge";

    // The count goes back to zero, so the refusal below can only come from closing the pop-up and
    // not from the three prompts above.
    Profile().stats.MechPrompts = 0;
    Call("CBConnectPopUpClosed");
    EXPECT_FALSE(Call("CBShouldPromptLogInPopUp").toBool()) << "closed by the player";
}

TEST_F(GarageMenus, ThePaintScreenTakesItsFocusOnceItsCarStands)
{
    // Set before the screen opens, so that the screen comes up while its car is missing; a single
    // frame after the car is there has to be enough.
    showroom.loading = true;
    Go(eMenus::Garage202);
    EXPECT_TRUE(MenuCarSelect::m_colorFocusPending) << "the car is still on its way";
    showroom.loading = false;
    Frames();
    EXPECT_FALSE(MenuCarSelect::m_colorFocusPending);
}

TEST_F(GarageMenus, APaintIsTriedForFreeAndKeptForItsPrice)
{
    const std::vector<CContainerColor>& paints = owners.cars.GetCar(kFirstCar).m_colors;
    // The test uses the paints 0, 1 and 2.
    ASSERT_GE(paints.size(), 3u);
    Profile().GetCarData(kFirstCar)->Clr = 2;
    const swfplayer::ASValue menu = Call("CBGetMenuCustomColor");
    EXPECT_EQ(Member(menu, "activeColorIdx").toInt(), 2);
    EXPECT_EQ(Member(menu, "price").toInt(), kRepaintPrice);
    EXPECT_EQ(Member(menu, "priceType").toInt(), 0);
    const std::vector<swfplayer::ASValue> colours = Elements(Member(menu, "arr"));
    ASSERT_EQ(colours.size(), paints.size());
    for (size_t index = 0; index < colours.size(); ++index)
    {
        EXPECT_EQ(Member(colours[index], "redVal").toInt(), paints[index].m_body.red);
        EXPECT_EQ(Member(colours[index], "blueVal").toInt(), paints[index].m_body.blue);
        EXPECT_EQ(Member(colours[index], "activeStatus").toInt(), index == 2 ? 1 : 0);
    }

    const uint32_t coins = Profile().career.Coins;
    Call("CBPaint", {1});
    EXPECT_EQ(showroom.paint, 1);
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Cr, 0) << "a preview keeps nothing";
    EXPECT_EQ(Profile().career.Coins.Get(), coins);

    // The purchase takes no index: it buys the paint tried last, here 1.
    EXPECT_TRUE(Call("CBBuyPaint").toBool());
    EXPECT_EQ(Profile().career.Coins.Get(), coins - kRepaintPrice);
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Cr, 1);
    EXPECT_EQ(showroom.stored, std::vector<int32_t>{1});

    // One coin short, 1999 of 2000, so that the comparison is checked at its edge.
    Profile().career.Coins = kRepaintPrice - 1;
    // A different paint from the one just bought, so the refusal is about the price and not about
    // a paint already on the car.
    Call("CBPaint", {0});
    EXPECT_FALSE(Call("CBBuyPaint").toBool());
    Frames();
    EXPECT_TRUE(IsPopUpOpen("nec"));
    EXPECT_EQ(Profile().career.Coins.Get(), uint32_t{kRepaintPrice - 1});
    EXPECT_EQ(Profile().GetCarData(kFirstCar)->Cr, 1);
    EXPECT_EQ(showroom.stored.size(), 1u);

    // With coins to spare, the missing car is the only reason left to refuse.
    showroom.carId = -1;
    Profile().career.Coins = 100000;
    EXPECT_FALSE(Call("CBBuyPaint").toBool()) << "no car on show, nothing to paint";
    EXPECT_EQ(Profile().career.Coins.Get(), 100000u);
    EXPECT_TRUE(MemberNames(Call("CBGetMenuCustomColor"), {"activeColorIdx", "arr"}).empty());
}

TEST_F(GarageMenus, ThePaintScreenPricesARepaintAndNotThePaintOnTheCar)
{
    Profile().GetCarData(kFirstCar)->Cr = 0;
    Go(eMenus::Garage202);
    const auto line = [&](const char* name) {
        const std::string path = std::string("menu_car_color.paints.") + name;
        return std::string(
            menus.GetMovie(kMovieGarage)->find(path.c_str()).getMemberByString("text").toString().c_str());
    };
    EXPECT_EQ(line("status"), "ON YOUR CAR");
    EXPECT_EQ(line("price"), "");
    // A finger on the second swatch tries it on the car.
    MenuMovie& movie = *menus.GetMovie(kMovieGarage);
    // The swatches count from 0, so paint1 is the second.
    const swfplayer::Rect bound = StageBound("menu_car_color.paints.paint1");
    // The bound is in the stage's pixels while a touch is given in the screen's, so the swatch's
    // centre has to be mapped across first.
    const swfplayer::Point centre =
        movie.getRoot()->movieToStage({(bound.xMin + bound.xMax) * 0.5f, (bound.yMin + bound.yMax) * 0.5f});
    menus.OnTouch(0, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
    // A frame runs between the two touches, so that the menus see the finger down before it is
    // lifted.
    Frames();
    menus.OnTouch(2, static_cast<int>(centre.x), static_cast<int>(centre.y), 0);
    Frames(10);
    EXPECT_EQ(line("status"), "REPAINT");
    EXPECT_EQ(line("price"), "2,000 COINS");
}

TEST_F(GarageMenus, ListsOwnedCarsGarageSlotsAndTheDealersCars)
{
    const int carCount = owners.cars.GetCarCount();
    // An entry without the id gives -1, which is how an empty garage slot shows in the lists
    // compared below.
    auto idsOf = [&](const char* listCallback, const char* array, const char* idMember) {
        std::vector<int> ids;
        for (const swfplayer::ASValue& entry : Elements(Member(Call(listCallback), array)))
            ids.push_back(Member(entry, idMember).isUndefined() ? -1 : Member(entry, idMember).toInt());
        return ids;
    };

    // The list's filter is cleared first, as it would otherwise narrow the full list that is
    // counted next.
    Call("CBResetFilter");
    Call("CBSetCarListMode", {int{MenuCarSelect::AllCars}});
    EXPECT_EQ(idsOf("CBGetCarListData", "arrCars", "nCarID").size(), static_cast<size_t>(carCount));
    Call("CBSetCarListMode", {int{MenuCarSelect::OwnedCars}});
    EXPECT_EQ(Call("CBGetCarListMode").toInt(), MenuCarSelect::OwnedCars);
    EXPECT_EQ(idsOf("CBGetCarListData", "arrCars", "nCarID"), std::vector<int>{kFirstCar});
    Profile().AddGarageSlot(-1);
    Call("CBSetCarListMode", {int{MenuCarSelect::GarageSlots}});
    EXPECT_EQ(idsOf("CBGetCarListData", "arrCars", "nCarID"), (std::vector<int>{kFirstCar, -1}));

    // The dealer's filter is a static member and outlives both the screen and the test, so it is
    // set to its default before the cars are counted.
    MenuCarSelect::m_carDealerFilter = CarFilter();
    EXPECT_EQ(idsOf("CBGetDealerCarData", "arrCarIds", "carId").size(), static_cast<size_t>(carCount));
    // The callback is given the filter as the movie would give it, as a script object, so the
    // writing and the reading of its members are both covered.
    swfplayer::ASObject* tierTwo = MenuFreemium::NewScriptObject();
    ASSERT_NE(tierTwo, nullptr);
    CarFilter{.requiredTier = 2}.WriteToMenuObject(*tierTwo);
    Call("CBSetCarDealerFilter", {tierTwo});
    for (const int carId : idsOf("CBGetDealerCarData", "arrCarIds", "carId"))
        EXPECT_EQ(owners.cars.GetCar(carId).m_tier, 2) << carId;

    // Before the first car is bought, only the car that the first bracket is raced with is offered.
    MenuCarSelect::m_carDealerFilter = CarFilter();
    Profile().SetTutorialDone(TutorialStep::FirstCar, false);
    const std::vector<int> offered = idsOf("CBGetDealerCarData", "arrCarIds", "carId");
    ASSERT_EQ(offered.size(), 1u);
    // The expected car is worked out from the career: the first car allowed in the first bracket
    // of championship 1.
    const CTemplateRaceBracket& first = owners.data.GetBracket(owners.data.GetChampionshipBrackets(1).front());
    EXPECT_EQ(offered.front(), first.m_carIds.front().m_carId);
    Profile().SetTutorialDone(TutorialStep::FirstCar, true);
}

TEST_F(GarageMenus, TheDealerNamesTheDrivetrainOfTheCarOnShow)
{
    // The drivetrains that the cars' descriptions in Content/Cars give.
    constexpr struct
    {
        int carId;
        const char* text;
    } kCases[] = {{1001, "FRONT-WHEEL DRIVE"}, {1101, "ALL-WHEEL DRIVE"}, {1201, "REAR-WHEEL DRIVE"}};
    for (const auto& [carId, text] : kCases)
    {
        // A filter for one car leaves only that car at the dealer's, so it is the one on show when
        // the screen opens.
        MenuCarSelect::m_carDealerFilter = CarFilter{.specificCarID = carId};
        Go(eMenus::CarDealer206);
        EXPECT_STREQ(menus.GetMovie(kMovieGarage)
                         ->find("menu_cardealer.details.drivetrain")
                         .getMemberByString("text")
                         .toString()
                         .c_str(),
                     text)
            << carId;
        // Leaving the dealer makes the next round open the screen again, with the next filter.
        Go(eMenus::Garage201);
    }
    // The static filter is put back so that it does not narrow the dealer's list in a later test.
    MenuCarSelect::m_carDealerFilter = CarFilter();
}

TEST_F(GarageMenus, TheDealersZoomGlidesBackToOne)
{
    Call("CBCarDealerDisplayCar", {kSecondCar});
    // The callback is given the car's id, and the showroom must receive its place in the list.
    EXPECT_EQ(showroom.dealerCarIndex, owners.cars.GetCarIndex(kSecondCar));
    EXPECT_FALSE(showroom.dealerRacemod);
    EXPECT_TRUE(MenuCarSelect::m_zoomResetPending);

    showroom.zoom = 0.6f;
    MenuCarSelect* garage = MenuCarSelect::GetLoaded();
    ASSERT_NE(garage, nullptr);
    // Called directly with 16 ms, so that exactly one step of known length is taken.
    garage->update(16, true);
    EXPECT_NEAR(showroom.zoom, 0.608f, 1e-5f) << "16 ms x 0.05 x 1.0 x 0.01";
    showroom.zoom = 0.95f;
    garage->update(16, true);
    // At 0.95 only a small way is left, so the lowest rate applies: 16 x 0.05 x 0.2 x 0.01 =
    // 0.0016.
    EXPECT_NEAR(showroom.zoom, 0.9516f, 1e-5f) << "never less than a fifth of the full rate";
    EXPECT_FALSE(Call("CBCarDealerIsZoomNearZero").toBool());
    // From 0.9516 at least 0.0016 is added per step, so some 31 steps are enough. The limit of 100
    // makes a glide that does not end fail the check below and not hang the test.
    for (int frame = 0; frame < 100 && MenuCarSelect::m_zoomResetPending; ++frame)
        garage->update(16, true);
    EXPECT_FALSE(MenuCarSelect::m_zoomResetPending);
    EXPECT_TRUE(Call("CBCarDealerIsZoomNearZero").toBool());
}

TEST_F(GarageMenus, TheDealerSendsTheBuyerOfAChampionshipsCarToThatChampionship)
{
    const CTemplateChampionship& first = owners.data.GetChampionshipByIndex(1);
    ASSERT_NE(first.m_carId, 0) << "the bundled career names the first championship's car";
    // A known value that is no championship's id, so that the next check can tell whether the
    // refused call changed it.
    MenuMain::m_lastSelectedChampionshipId = -1;
    EXPECT_FALSE(Call("CBCarDealerRedirectToChmpForT0Car", {999}).toBool());
    EXPECT_EQ(MenuMain::m_lastSelectedChampionshipId, -1) << "nothing changes when no championship asks for the car";
    EXPECT_TRUE(Call("CBCarDealerRedirectToChmpForT0Car", {first.m_carId}).toBool());
    EXPECT_EQ(MenuMain::m_lastSelectedChampionshipId, first.m_id);
}

TEST_F(GarageMenus, ABotCostsItsListedPriceAndAnUnknownOneCostsNothing)
{
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const int price = items.GetItemPrice(MiscItem::Bot2);
    ASSERT_GT(price, 0);
    const bool inCoins = items.GetItemPriceType(MiscItem::Bot2) == ePriceType::Coins;
    // The bundled prices decide the currency, so the balance is read from whichever purse the bot
    // is paid from.
    auto balance = [&] { return inCoins ? Profile().career.Coins.Get() : Profile().career.Cash.Get(); };
    const uint32_t before = balance();

    EXPECT_TRUE(Call("CBBuyBot", {1, 0, "bot:bot2"}).toBool()) << "the movie's price and currency do not count";
    EXPECT_EQ(balance(), before - static_cast<uint32_t>(price));
    EXPECT_FALSE(Call("CBBuyBot", {1, 0, "bot:bot9"}).toBool());
    // A number where the name should be is refused like an unknown name.
    EXPECT_FALSE(Call("CBBuyBot", {1, 0, 7}).toBool());
    EXPECT_EQ(balance(), before - static_cast<uint32_t>(price));
}

TEST_F(GarageMenus, ANewPlayersAchievementsAreOneEntryEachWithTheFirstTrackAndChampionshipToWin)
{
    const swfplayer::ASValue list = Call("CBGGetAchievementsListData");
    const std::vector<swfplayer::ASValue> entries = Elements(Member(list, "arrAchvs"));
    ASSERT_EQ(entries.size(), PlayerProfile::kAchievementCount);
    const int firstChampionship = owners.data.GetChampionshipByIndex(1).m_id;
    for (size_t id = 0; id < entries.size(); ++id)
    {
        EXPECT_EQ(Member(entries[id], "nType").toInt(), static_cast<int>(id));
        EXPECT_FALSE(Member(entries[id], "bUnlocked").toBool());
        // Ids 0 to 2 name neither a track nor a championship, id 3 names a track only, and from 4
        // on both are given; -1 means none.
        EXPECT_EQ(Member(entries[id], "cheatChampID").toInt(), id >= 4 ? firstChampionship : -1) << id;
        EXPECT_EQ(Member(entries[id], "cheatTrackID").toInt() == -1, id < 3) << id;
    }
}

namespace
{

struct ScreenSize
{
    int width;
    int height;
};

/// Every screen of the garage movie at the screen sizes of the phones and the tablets. With SPEEDHALL_SHOTS naming a
/// folder, the pictures are kept there.
class GarageScreens : public GarageMenus, public testing::WithParamInterface<ScreenSize>
{
protected:
    /// The kit makes a field of one line one and a half times as high as its text's size, and a line of text takes
    /// 1.17 times the size: a field of one line whose text takes more than this share of its height holds two.
    static constexpr double kOneLine = 0.8;

    // The size goes to the base class, which makes the device with it, so the movie is laid out
    // for that screen from the start.
    GarageScreens() : GarageMenus(GetParam().width, GetParam().height) {}

    /// The texts of the clip and of everything below it whose lines are wider than their fields.
    static swfplayer::ASValue Field(const swfplayer::CharacterHandle& clip, const char* name)
    {
        return clip.getMemberByString(swfplayer::String(name));
    }

    /// The texts of the clip and of everything below it that do not fit their fields: wider than the field, or, in
    /// a field of one line, broken onto a second line.
    static void CollectCutTexts(const swfplayer::CharacterHandle& clip, const std::string& path,
                                std::vector<std::string>& cut)
    {
        for (const swfplayer::CharacterHandle& child : clip.getChildren())
        {
            const std::string name = path + "." + child.getName().c_str();
            const swfplayer::ASValue textWidth = Field(child, "textWidth");
            // Only text fields answer with a number for the width of their text, so other clips
            // are passed over here but still searched below.
            if (textWidth.isNumber() && Field(child, "visible").toBool())
            {
                // One line takes 1.17 / 1.5 = 0.78 of its field and stays under the limit, while
                // two lines take 1.56. Fields meant for several lines are left out of this test,
                // but not of the one for the width.
                const bool broken =
                    !Field(child, "multiline").toBool() &&
                    Field(child, "textHeight").toNumber() > kOneLine * Field(child, "height").toNumber();
                if (textWidth.toNumber() > Field(child, "width").toNumber() || broken)
                    cut.push_back(name + " \"" + Field(child, "text").toString().c_str() + "\"");
            }
            // The search goes on below a hidden child too, because only the child's own visibility
            // was looked at.
            CollectCutTexts(child, name, cut);
        }
    }

    // Opens the screen, lets ten more frames run after the ten in Go, and reports all its cut
    // texts in one failure, each with its path and its words.
    void Check(eMenus screen, const char* file)
    {
        Go(screen);
        Frames(10);
        std::vector<std::string> cut;
        CollectCutTexts(menus.GetMovie(kMovieGarage)->getRootHandle(), "", cut);
        EXPECT_TRUE(cut.empty()) << file << ": " << testing::PrintToString(cut);
        if (const char* folder = std::getenv("SPEEDHALL_SHOTS"))
        {
            // The size is part of the name, as in garage-1136x640.png, so the pictures of the two
            // sizes do not overwrite each other.
            const std::string name = std::string(folder) + "/" + file + "-" + std::to_string(GetParam().width) + "x" +
                                     std::to_string(GetParam().height) + ".png";
            EXPECT_TRUE(test::SavePng(*device.Screenshot(), name)) << name;
        }
    }
};

}  // namespace

TEST_P(GarageScreens, ShowEveryTextWhole)
{
    const int mechanic = Mechanics().GetMechanicTemplates()[0].m_id;
    Mechanics().AddMechanic(mechanic, false);
    // Sets the parts in different states: the engine has two stages bought and fitted, the brakes
    // have one bought that the job below is still fitting, and the rest have none. The upgrades
    // screen thus shows several kinds of row at once.
    Profile().GetCarData(kFirstCar)->Unl = {2, 1, 0, 0};
    Profile().GetCarData(kFirstCar)->Upg = {2, 0, 0, 0};
    Mechanics().StartUpgradeJob({mechanic}, 1, 1, 1800, 0);
    // The new car is owned and has a slot but is not made the current one, so the screens are
    // still about the first car.
    GiveCar(kSecondCar);

    Check(eMenus::Garage201, "garage");
    Check(eMenus::Garage202, "paint");
    Check(eMenus::Garage203, "upgrades");
    Check(eMenus::Garage204, "cars");
    Check(eMenus::CarDealer206, "dealer");
    Check(eMenus::Garage207, "mechanics");
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, GarageScreens, testing::Values(ScreenSize{1136, 640}, ScreenSize{1024, 768}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             // Names each run by its size, such as 1136x640, in place of a bare
                             // number.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
