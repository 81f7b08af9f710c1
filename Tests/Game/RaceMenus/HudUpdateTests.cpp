/*
 * Checks which calls the HUD sends to its movie as the race changes. A test writes to the shared
 * view, the installed reader hands a copy of it to the HUD in the next frame, and the recorded
 * calls are compared as text. Reading the calls also empties the record, so an expectation covers
 * what was sent since the previous one, and an empty string means that nothing was sent again for
 * an unchanged value.
 */
#include "App/Text/StringManager.h"
#include "Game/Menus/MenuRig.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/RaceMenuLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace
{

using namespace menus_test;

std::unique_ptr<MenuMovie> CreateHud()
{
    return std::make_unique<MenuHUD>(GetMenuMovieDesc(kMovieHUD));
}

/// The HUD over a movie that notes what it is sent, with a race that the test writes frame by frame.
class HudUpdate : public testing::Test, public MenuRig
{
protected:
    // The strings, the factory and the race reader are in place before Go() shows the screen. The
    // two frames and the dropped Calls() clear away what the HUD sends at the start, so that tests
    // see only what follows from their own changes.
    HudUpdate() : MenuRig(test::Fixture("probe"))
    {
        const MenuFactoryRegistrar hud{kMovieHUD, &CreateHud};
        strings.AddFixtures("strings");
        StringManager::Create(strings);
        EXPECT_TRUE(g_stringManager->SetLanguageAndLoadAll(Language::English));
        view.raceRunning = true;
        view.lapCount = 3;
        view.racerCount = view.activeRacerCount = 6;
        view.place = 3;
        hud::InstallHudRaceReader([this] { return view; });
        Go(eMenus::Racing);
        Frames(2);
        Calls();
    }

    // The reader holds a pointer to this fixture, so it is taken out before the view goes away.
    ~HudUpdate() override
    {
        hud::InstallHudRaceReader({});
        StringManager::Destroy();
    }

    /// What the movie was sent since the last call.
    std::string Calls() { return CallsOf(kMovieHUD); }

    /// The calls, in one frame, of the methods whose names start with one of `names`.
    std::string CallsNamed(std::initializer_list<std::string_view> names)
    {
        Frames();
        std::string found;
        const std::string calls = Calls();
        // Cuts the record at each semicolon and keeps the semicolon with its call. This relies on
        // the last call ending in one too, since the search continues from just behind it.
        for (size_t start = 0; start < calls.size();)
        {
            const size_t end = calls.find(';', start);
            const std::string call = calls.substr(start, end - start + 1);
            for (std::string_view name : names)
                if (call.starts_with(name))
                {
                    found += call;
                    // A call that matches two of the names is added once.
                    break;
                }
            start = end + 1;
        }
        return found;
    }

    /// The frame, counting the last one run as frame 1, in which the movie is first sent a call of that name.
    int FramesUntil(std::string_view name)
    {
        // A hit in the first frame run here returns 2, as the frame before the call is frame 1. A
        // call that never comes gives 1001.
        int frame = 1;
        while (frame < 1000 && CallsNamed({name}).empty())
            ++frame;
        return frame + 1;
    }

    test::MemoryFileSystem strings;
    HudRaceView view;
};

}  // namespace

TEST_F(HudUpdate, ShowsTheRivalBehindWhenItIsNearAndNotAlongside)
{
    view.place = 2;
    view.forward = {0, 0, 1};
    view.lateral = {1, 0, 0};
    view.rival.found = true;
    view.rival.gap = -60.0f;
    const float angle = 10.0f * 3.14159265f / 180.0f;
    // The vector points from the rival to the player, so a positive part along forward puts the
    // rival behind. Sideways it is 0.174 of the distance, which divided by 0.9 is sent as 0.19.
    view.rival.fromRival = {60.0f * std::sin(angle), 0, 60.0f * std::cos(angle)};
    EXPECT_EQ(CallsNamed({"SetRival"}), "SetRival(0.19,-60.0 m);") << "sin 10 degrees / 0.9";

    view.imperial = true;
    EXPECT_EQ(CallsNamed({"SetRival"}), "SetRival(0.19,-196.9 ft);");
    view.imperial = false;

    view.rival.fromRival = {0, 0, 100};
    EXPECT_EQ(CallsNamed({"SetRival"}), "SetRival(-1000,0);") << "too far";
    view.rival.fromRival = {60, 0, 0};
    EXPECT_EQ(CallsNamed({"SetRival"}), "SetRival(-1000,0);") << "level with the player";
    // Place 6 of 6 hides the marker although this rival is near and behind.
    view.place = 6;
    view.rival.fromRival = {10, 0, 10};
    EXPECT_EQ(CallsNamed({"SetRival"}), "SetRival(-1000,0);") << "nobody behind the last car";
}

TEST_F(HudUpdate, HidesOnceAndShowsAgainWhenTheRaceRuns)
{
    // With the race stopped, the frame after hiding does not bring the HUD back. The second
    // HideHUD() sends nothing more.
    view.raceRunning = false;
    MenuHUD::HideHUD();
    MenuHUD::HideHUD();
    EXPECT_EQ(Calls(), "hideAndDisableAllControlSchemes();MenuHUD.instantHideAssists();HideHUD();");
    EXPECT_EQ(CallsNamed({"ShowHUD"}), "") << "not while another state is current";

    view.raceRunning = true;
    EXPECT_EQ(CallsNamed({"ShowHUD"}), "ShowHUD();");
    EXPECT_EQ(CallsNamed({"ShowHUD"}), "");
}

TEST_F(HudUpdate, KnockoutTellsTheDistanceToTheLastCarOrToTheCarAhead)
{
    view.raceType = static_cast<int>(RaceType::Knockout);
    // The gaps are indexed by place, counted from 1. The last car reads the entry of place 5,
    // ahead of it; the third car reads that of place 6. Both are cut to whole metres, 12 and 40,
    // and lose their sign.
    view.gapByPlace[5] = 12.7f;
    view.gapByPlace[6] = -40.2f;
    view.place = 6;
    EXPECT_EQ(CallsNamed({"SetInfo"}), "SetInfo(12 m to the car ahead);SetInfoColor(2);");
    EXPECT_EQ(CallsNamed({"SetInfo"}), "") << "unchanged";
    view.place = 3;
    EXPECT_EQ(CallsNamed({"SetInfo"}), "SetInfo(40 m to the last car);SetInfoColor(1);");
    view.imperial = true;
    EXPECT_EQ(CallsNamed({"SetInfo"}), "SetInfo(131 ft to the last car);") << "40 m is 131 ft; the colour stays";
    view.lapCount = 5;
    EXPECT_EQ(CallsNamed({"SetLaps"}), "SetLaps(1,4);") << "the last lap drops nobody";
}

TEST_F(HudUpdate, OvertakeCountsDownToZeroAndHidesTheBonusAfterThreeSeconds)
{
    view.raceType = static_cast<int>(RaceType::Overtake);
    view.referenceTime1Ms = 65000;
    view.raceTimeMs = 0;
    EXPECT_EQ(CallsNamed({"SetTimeToOvertake"}), "SetTimeToOvertake(01:05);");
    // Five seconds over the limit is held at 00:00.
    view.raceTimeMs = 70000;
    EXPECT_EQ(CallsNamed({"SetTimeToOvertake"}), "SetTimeToOvertake(00:00);") << "an expired clock has no sign to lose";
    EXPECT_EQ(CallsNamed({"SetOvertake"}), "") << "3 of 5 sent already";

    view.overtakeTimeBonus = 20;
    EXPECT_EQ(CallsNamed({"SetOvertakeTimeBonus"}), "SetOvertakeTimeBonus(20);");
    view.overtakeTimeBonus = 0;
    // Ninety frames make 2970 ms and the ninety-first 3003 ms, the first to pass 3000.
    EXPECT_EQ(FramesUntil("HideOvertakeTimeBonus"), 91) << "the first frame of 33 ms after 3000 ms";

    view.place = 1;
    view.gapByPlace[2] = -5.0f;
    EXPECT_EQ(CallsNamed({"SetInfo"}), "") << "nobody ahead of the leader";
}

TEST_F(HudUpdate, OneOnOneCountsTheMetresToALeadOf150)
{
    view.raceType = static_cast<int>(RaceType::OneOnOne);
    // The metres left are 150 less the lead, so 100 ahead leaves 50, and the text does not go
    // below 1 m. The second and third rows expect the same text in successive frames: it is sent
    // again when the gap changes.
    const std::pair<float, const char*> cases[] = {
        {-100.0f, "SetInfo(50 m to a 150 m lead);"},
        {-149.5f, "SetInfo(1 m to a 150 m lead);"},
        {-300.0f, "SetInfo(1 m to a 150 m lead);"},
        {10.0f, "SetInfo(LEADING);"},
    };
    for (const auto& [gap, expected] : cases)
    {
        view.opponentGap = gap;
        EXPECT_EQ(CallsNamed({"SetInfo"}), expected) << gap;
    }
}

TEST_F(HudUpdate, AssistIconsStayForThreeSecondsAfterTheStart)
{
    MenuHUD::ShowGo();
    EXPECT_EQ(Calls(), "ShowGo();SetAssists(false,false);ShowAssistIcons();") << "no car, no aids";
    // An aid level above zero lights its icon, here the braking one.
    view.brakingAid = 100.0f;
    EXPECT_EQ(CallsNamed({"SetAssists"}), "SetAssists(true,false);");
    EXPECT_EQ(FramesUntil("HideAssistIcons"), 91);
    EXPECT_EQ(CallsNamed({"instantShowAssists"}), "") << "nothing once they are hidden";
}

TEST_F(HudUpdate, KingOfTheHillShowsTheLeadersAndThePlayersOwnLine)
{
    // The racers are only told apart, never used.
    static const char racers[4] = {};
    // Distinct addresses are enough, because the HUD compares the pointers to find the player
    // among the leaders.
    const auto racer = [](int i) { return reinterpret_cast<const RaceCarBase*>(&racers[i]); };
    view.raceType = static_cast<int>(RaceType::KingOfTheHill);
    for (int i = 0; i < 3; ++i)
        view.hillLeaders[i] = HudRaceView::HillRacer{racer(i), 30 - 10 * i, "bot" + std::to_string(i)};
    view.hillPlayer = {racer(1), 20, "me"};
    view.hillPlayerRank = 2;
    EXPECT_EQ(CallsNamed({"Hill", "Avatar", "HideHill"}),
              "Hill(0,1,30,false);Avatar(0,bot0);Hill(1,2,20,true);Avatar(1,bot1);Hill(2,3,10,false);Avatar(2,bot2);"
              "Avatar(3,me);")
        << "the player in second place is highlighted on line 1 and needs no line of its own";
    EXPECT_EQ(CallsNamed({"Hill", "Avatar", "HideHill"}), "");

    view.hillPlayer = {racer(3), 4, "me"};
    view.hillPlayerRank = 5;
    EXPECT_EQ(CallsNamed({"Hill", "Avatar", "HideHill"}), "Hill(3,5,4,true);");

    view.cockpitView = true;
    EXPECT_EQ(CallsNamed({"Hill", "Avatar", "HideHill"}),
              "HideHill(0);HideHill(1);HideHill(2);HideHill(3);Hill(0,5,4,true);Avatar(0,me);")
        << "the cockpit view keeps only the player's line";
}
