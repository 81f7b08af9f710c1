/*
 * Checks how the text commands of ad links turn into a jump to a screen and a command code. The
 * static entry point finds the living handler by itself. A command leaves its jump and its code
 * pending there: update carries out the jump, and the code waits until it is taken. Each test
 * builds its own fake game and handler.
 */
#include "FakeAdServices.h"
#include "Online/CAdLinkHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(AdLinkCommands, EachCommandJumpsToItsScreen)
{
    struct Case
    {
        const char* command;
        int32_t jump;  // 0: none
        int32_t code;  // 0: none
    };
    // Upper and lower case are accepted per command and not in general: the shop works in three
    // spellings, while a capital letter at the start of the car or garage command gives nothing.
    // The last row has a code but no jump, because the friends list opens at once.
    const Case cases[] = {
        {"shop", 23, 2},          {"SHOP", 23, 2},       {"Shop", 23, 2},     {"car=Vento GT", 24, 3},
        {"CAR=Vento GT", 0, 0},   {"car=Nothing", 0, 0}, {"campaign", 5, 4},  {"multiplayer", 58, 5},
        {"leaderboard", 56, 6},   {"garage", 19, 7},     {"Garage", 0, 0},    {"tle", 0, 0},
        {"friends", 56, 9},       {"teams", 58, 10},     {"options", 18, 11}, {"achievements", 69, 12},
        {"sns_connect", 11, 13},  {"controls", 39, 14},  {"none", 0, 0},      {"", 0, 0},
        {"invite_friends", 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // New for each row, so no pending jump, code or recorded call carries over.
        FakeLinkServices services;
        CAdLinkHandler handler(&services);
        CAdLinkHandler::handleLinkCommand(c.command);
        // The welcome screen closes first even for empty and unknown commands.
        EXPECT_EQ(services.calls.front(), "closeWelcomeScreen");
        EXPECT_EQ(handler.getPendingJump(), c.jump);
        EXPECT_EQ(handler.takePendingCommand(), c.code);
        EXPECT_EQ(handler.takePendingCommand(), 0) << "a command is taken once";
    }
}

TEST(AdLinkCommands, TheJumpWaitsForTheUpdate)
{
    FakeLinkServices services;
    CAdLinkHandler handler(&services);
    // The second command replaces the first: the pending jump goes from 19 to 23, and screen 19 is
    // never shown.
    CAdLinkHandler::handleLinkCommand("garage");
    CAdLinkHandler::handleLinkCommand("shop");
    EXPECT_EQ(services.calls, (std::vector<std::string>{"closeWelcomeScreen", "closeWelcomeScreen"}));
    handler.update();
    // The second update adds nothing, because the first one used up the jump.
    handler.update();
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"closeWelcomeScreen", "closeWelcomeScreen", "showMenu 23",
                                        "trackLocationFromMenu 111828 23", "trackNextRedirection 111828"}));
    EXPECT_EQ(handler.takePendingCommand(), 2) << "the second command's code";

    services.calls.clear();
    // A null command still closes the welcome screen, which accounts for one of the three closes
    // below.
    CAdLinkHandler::handleLinkCommand(nullptr);
    CAdLinkHandler::handleLinkCommand("car=Vento GT");
    CAdLinkHandler::handleLinkCommand("invite_friends");
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"closeWelcomeScreen", "closeWelcomeScreen", "selectDealerCar 41",
                                        "closeWelcomeScreen", "showFriendsList 2", "trackLocation 119236 111828"}));
    // The car command had set 3; the friends command put its own 2 in its place.
    EXPECT_EQ(handler.takePendingCommand(), 2);
    EXPECT_EQ(handler.getPendingJump(), 24) << "the friends list leaves the car dealer's jump";

    // With no event running, the table above expects neither a jump nor a code.
    services.eventRuns = true;
    CAdLinkHandler::handleLinkCommand("TLE");
    EXPECT_EQ(handler.getPendingJump(), 17);
    EXPECT_EQ(handler.takePendingCommand(), 8);
}

TEST(AdLinkCommands, TheWelcomeScreenNeverStaysOverARace)
{
    FakeLinkServices services;
    CAdLinkHandler handler(&services);
    handler.update();
    EXPECT_TRUE(services.welcomeShown);
    services.inRace = true;
    // The first update left the screen open outside a race; the same call closes it once a race
    // runs.
    handler.update();
    EXPECT_FALSE(services.welcomeShown);
    handler.launchWelcomeScreen();
    EXPECT_EQ(services.calls.back(), "launchWelcomeScreen 3");
}

TEST(AdLinkCommands, WithoutAHandlerALinkChangesNothing)
{
    FakeLinkServices services;
    {
        // The inner scope destroys the handler before the command arrives. The static call then
        // finds none and doesn't even close the welcome screen.
        CAdLinkHandler handler(&services);
    }
    CAdLinkHandler::handleLinkCommand("shop");
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
