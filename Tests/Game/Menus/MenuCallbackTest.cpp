/*
 * Checks the callbacks that a movie's script can make into the game, together with several menu
 * helpers that can be tested apart from it. The callback tests call a method of a fixture movie,
 * which calls the game, and read the result back through script values. Calls that the game makes
 * into the movie collect there as text, and takeCalls both returns and empties that text, so a
 * test drains it before its first step. The other tests cover font lookup, texture names, stage
 * scale, camera modes and the queue of delayed actions.
 */
#include "App/Text/Language.h"
#include "Game/Menus/MenuRig.h"
#include "Menus/AlertBoxes.h"
#include "Menus/BaseMenuDeleayedActions.h"
#include "Menus/HostFonts.h"
#include "Menus/MyHostInterface.h"
#include "swfplayer/host/Context.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace menus_test;

/// The player-profile slot holds a movie that calls the game's callbacks for the test.
class MenuCallbacks : public testing::Test, public MenuRig
{
protected:
    // Entering the main menu and running one frame puts that state's movies in place before each
    // test body calls into them.
    MenuCallbacks() { Go(eMenus::MainMenu101); }

    swfplayer::ASValue Probe(const char* method, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        return menus.CallMovie(kMoviePlayerProfile, "", method, arguments);
    }

    // The temporary script string lives until the end of the return expression, long enough for
    // the std::string to copy its characters.
    std::string ProbeText(const char* method, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        return Probe(method, arguments).toString().c_str();
    }
};

}  // namespace

TEST_F(MenuCallbacks, FormatDurationsAndRaceTimes)
{
    // Zero and negative durations give a single space. Hours appear only from 3600 seconds on and
    // don't wrap at 100: 359999 is 99 * 3600 + 59 * 60 + 59, and one second more gives 100:00:00.
    const struct
    {
        double seconds;
        const char* duration;
    } kDurations[] = {{0, " "},
                      {-5, " "},
                      {59, "00:59"},
                      {3599, "59:59"},
                      {3600, "01:00:00"},
                      {359999, "99:59:59"},
                      {360000, "100:00:00"}};
    for (const auto& [seconds, text] : kDurations)
        EXPECT_EQ(ProbeText("formatTime", {seconds}), text) << seconds;

    // Hundredths are cut, not rounded: 83.456 is one minute and 23.456 seconds, shown as 23.45 and
    // not 23.46.
    const struct
    {
        double seconds;
        const char* time;
    } kRaceTimes[] = {{83.456, "1:23.45"}, {5.0, "0:05.00"}, {600.5, "10:00.50"}};
    for (const auto& [seconds, text] : kRaceTimes)
        EXPECT_EQ(ProbeText("formatEventTime", {seconds}), text) << seconds;
    EXPECT_EQ(ProbeText("formatEventTime", {"not a number"}), "0:00.00");
}

TEST_F(MenuCallbacks, AnswerAboutTheStateAndTheStack)
{
    // The name to match is the one that the rig's GetTopStateName returns. The shorter GS_Tes must
    // fail, so a mere prefix is not a match.
    EXPECT_TRUE(Probe("stateOfKind", {"GS_Test"}).toBool());
    EXPECT_FALSE(Probe("stateOfKind", {"GS_Tes"}).toBool());
    EXPECT_FALSE(Probe("stateOfKind", {5}).toBool()) << "a number reads as the empty text";
    // The script speaks in script ids such as 101, and the fixture's constructor has put only that
    // screen on the stack.
    EXPECT_TRUE(Probe("menuInStack", {101}).toBool());
    EXPECT_FALSE(Probe("menuInStack", {201}).toBool());
    EXPECT_EQ(Probe("currentMenuId").toInt(), 101);
}

TEST_F(MenuCallbacks, AlertBoxesCloseAfterTheirTimeOrAtTheNextTouch)
{
    // The list of boxes is a singleton and outlives each test, so it is emptied first. The
    // takeCalls after it drops whatever the movie recorded while the main menu was entered.
    AlertBoxes& boxes = AlertBoxes::GetInstance();
    boxes.CloseAll();
    Probe("takeCalls");

    Probe("showAlert", {int{kMoviePlayerProfile}, "animatedBox", 1000});
    Probe("showAlert", {int{kMoviePlayerProfile}, "plainBox", 0});
    Probe("showAlert", {int{kMovieHUD}, "plainBox", 1000});
    Probe("showAlert", {12, "plainBox", 1000});
    ASSERT_EQ(boxes.GetBoxes().size(), 2u) << "an empty slot, or none, registers nothing";

    // Two updates use 800 of the animated box's 1000 ms, so nothing is hidden yet. The third takes
    // the time left from 200 to -200, and the box goes.
    for (int frame : {400, 400})
        boxes.Update(frame);
    EXPECT_EQ(ProbeText("takeCalls"), "");
    boxes.Update(400);
    EXPECT_EQ(ProbeText("takeCalls"), "hide;") << "a box with a direction hides itself";
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);

    // A time of 0 means no limit, so even a huge step leaves the plain box. The animated box is
    // still visible too, because the game only called its hide method and left the rest to the
    // movie.
    boxes.Update(1000000);
    EXPECT_EQ(ProbeText("visibleBoxes"), "animatedBox;plainBox;") << "a box without a time waits for a touch";
    // The press closes the box within this call; no frame is run before the checks.
    menus.OnTouch(0, 5, 5, 0);
    EXPECT_EQ(ProbeText("visibleBoxes"), "animatedBox;") << "the plain box is made invisible";
    EXPECT_TRUE(boxes.GetBoxes().empty());

    // Five minus five leaves 0, which keeps the box; the next millisecond makes it -1 and removes
    // it. The limit is therefore strictly below zero.
    Probe("showAlert", {int{kMoviePlayerProfile}, "animatedBox", 5});
    boxes.Update(5);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u) << "exactly no time left stays one more update";
    boxes.Update(1);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(MenuCallbacks, APopUpSignalWalksThePathAndCallsItsLastPart)
{
    Probe("takeCalls");
    const struct
    {
        int movie;
        const char* path;
        // Expected text: the object that was reached, then the argument. A part of the path that
        // names nothing is skipped and the walk goes on from the same object, so "nothing" changes
        // no result, before or after animatedBox. A missing last method or a movie index outside
        // the slots calls nothing.
        const char* calls;
    } kSignals[] = {
        {kMoviePlayerProfile, "signal", "root 7;"},
        {kMoviePlayerProfile, "signal.", "root 7;"},
        {kMoviePlayerProfile, "animatedBox.signal", "box 7;"},
        {kMoviePlayerProfile, "nothing.animatedBox.signal", "box 7;"},
        {kMoviePlayerProfile, "animatedBox.nothing.signal", "box 7;"},
        {kMoviePlayerProfile, "", ""},
        {kMoviePlayerProfile, "noSuchMethod", ""},
        {kMovieCount, "signal", ""},
        {-1, "signal", ""},
    };
    for (const auto& [movie, path, calls] : kSignals)
    {
        Probe("popUpSignal", {movie, path, 7});
        // Reading the calls also empties them, so each case sees only its own signal.
        EXPECT_EQ(ProbeText("takeCalls"), calls) << movie << " " << path;
    }
}

TEST(HostFonts, FindTheFileOfAFace)
{
    // Names match by exact case, and bold Arial has no entry. The language also counts: Arial
    // gives another file for Korean, an unknown face still finds a file for Japanese, and language
    // value 13 gives the same file as English.
    const struct
    {
        Language language;
        const char* name;
        bool bold;
        const char* file;  ///< null for none
    } kCases[] = {
        {Language::English, "Arial", false, "ACCID.ttf"},
        {Language::Korean, "Arial", false, "NanumGothic_2011.09.ttf"},
        {Language::English, "Arial", true, nullptr},
        {Language::Japanese, "No Such Face", false, "NewRodinPro-B.ttf"},
        {Language::English, "arial", false, nullptr},
        {Language::None, "DINMEdTest", false, "SourceSansPro-Black.ttf"},
        {static_cast<Language>(13), "Arial", false, "ACCID.ttf"},
    };
    for (const auto& [language, name, bold, file] : kCases)
    {
        const HostFontEntry* entry = FindHostFont(static_cast<unsigned>(language), name, bold, false);
        // EXPECT_STREQ takes two null pointers as equal and a null and a text as different, so one
        // check covers found and missing fonts.
        EXPECT_STREQ(entry ? entry->fileName : nullptr, file) << name << " in " << static_cast<int>(language);
    }
}

TEST(HostInterface, NamesMenuTexturesByResolution)
{
    // With neither flag set the low name is chosen, the same as with only the low flag.
    MyHostInterface host;
    EXPECT_EQ(host.MakeTextureName("menu_bg.png"), "menu_bg_low.png");
    host.m_forceHighRes = true;
    EXPECT_EQ(host.MakeTextureName("menu_bg.png"), "menu_bg_high.png");
    host.m_forceLowRes = true;
    EXPECT_EQ(host.MakeTextureName("menu.bg.png"), "menu.bg_high.png") << "high wins; the last dot counts";
    host.m_forceHighRes = false;
    EXPECT_EQ(host.MakeTextureName("a.png"), "a_low.png");
    // These names come back unchanged, even though the low flag is still set.
    for (const char* own : {"gp_logo.png", "icon_car_01.png", "no_extension"})
        EXPECT_EQ(host.MakeTextureName(own), own);

    std::string name = "menu_hd_bg_hd.png";
    ReplaceAllInString(name, "_hd", "");
    EXPECT_EQ(name, "menu_bg.png");
}

// The scale is the smaller of width / 1024 and height / 768, but at most 1. For 1136 x 640 the
// ratios are 1.11 and 0.83, so height decides; 2048 x 1536 would give 2 and is held at 1.
TEST(MenuScreen, ScalesTheStageToTheScreen)
{
    const struct
    {
        int width, height;
        double scale;
    } kScreens[] = {{1024, 768, 1.0}, {1136, 640, 640.0 / 768}, {768, 1024, 768.0 / 1024}, {2048, 1536, 1.0}};
    for (const auto& [width, height, scale] : kScreens)
    {
        test::TestDevice device(width, height);
        swfplayer::initialize({.videoDriver = &device.Driver()});
        EXPECT_DOUBLE_EQ(MenuManager::GetFlashScaleCoefficient(), scale) << width << " x " << height;
        // The player was given a pointer to this device's driver, so it shuts down before the
        // device is destroyed at the end of the pass.
        swfplayer::shutdown();
    }
}

// A setting is not itself a mode number: 0 and 7 both give mode 3, while 3 gives mode 1.
TEST(MenuScreen, ChoosesCameraModes)
{
    EXPECT_EQ(MenuManager::GetCameraModeFromSetting(0), 3);
    EXPECT_EQ(MenuManager::GetCameraModeFromSetting(3), 1);
    EXPECT_EQ(MenuManager::GetCameraModeFromSetting(7), 3);
}

namespace
{

// Notes the id of each action it handles. Action 1 posts action 9 from inside the handler, so the
// queue has to accept a new entry while one of its own is being run.
class RecordingMenu : public BaseMenuDeleayedActions
{
public:
    void OnDelayedAction(const DelayedAction& action) override
    {
        handled.push_back(action.m_id);
        if (action.m_id == 1)
            AddAction({.m_id = 9, .m_success = false, .m_param = -1, .m_string = {}});
    }

    std::vector<int> handled;
};

}  // namespace

TEST(DelayedActions, RunOneAFrameInTheOrderPostedAndMayPostAgain)
{
    RecordingMenu menu;
    menu.ProcessNextAction();
    EXPECT_TRUE(menu.handled.empty());

    // Posting from a second thread shows that actions may come from outside the menu's thread. The
    // join before the first processing call makes the expected order certain.
    std::thread poster([&menu] {
        for (int id = 1; id <= 3; ++id)
            menu.AddAction({.m_id = id, .m_success = true, .m_param = -1, .m_string = "text"});
    });
    poster.join();
    // Handling 1 puts 9 behind the waiting 2 and 3, so three frames give 1, 2, 3 and the fourth
    // gives 9.
    for (int frame = 0; frame < 3; ++frame)
        menu.ProcessNextAction();
    EXPECT_EQ(menu.handled, (std::vector{1, 2, 3}));
    menu.ProcessNextAction();
    EXPECT_EQ(menu.handled.back(), 9) << "posted by the handler, run in a later frame";
    menu.AddAction({.m_id = 4, .m_success = false, .m_param = -1, .m_string = {}});
    EXPECT_EQ(menu.GetPendingActionCount(), 1u);
}
