#include "App/Game.h"
#include "Game/States/CountedAllocations.h"
#include "Game/Support/RunningGame.h"
#include "Scenes/MenuScene.h"
#include "States/StateMachine.h"
#include "ombrel/video/gles/CCommonGLDriver.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{

using test::FreshHome;
using test::RunningGame;

/// Runs frames until the menus stand on their loaded scene; false when they do not within the limit.
bool ReachMenus(RunningGame& game, int limit)
{
    for (int frame = 0; frame < limit; ++frame)
    {
        if (!game.Step())
            return false;
        if (g_game->GetCurrentStateId() >= ToInt(eMenus::MainMenuScene) &&
            g_game->GetCurrentStateId() < ToInt(eMenus::RaceLoad) &&
            dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) != nullptr)
            return true;
    }
    return false;
}

/// What a game holds: what its objects take, and what the engine has given the graphics driver.
struct Holdings
{
    int64_t heapBytes = 0;
    int64_t textureBytes = 0;
    int64_t renderTargetBytes = 0;
    int64_t bufferBytes = 0;
};

Holdings CurrentHoldings()
{
    Holdings holdings{.heapBytes = test::CountedBytesInUse()};
    if (const auto* driver = dynamic_cast<ombrel::video::CCommonGLDriver*>(g_game->GetVideoDriver()))
    {
        const ombrel::video::SGLMemoryCounters& counters = *driver->getMemoryCounters();
        holdings.textureBytes = counters.textures;
        holdings.renderTargetBytes = counters.renderTargetTextures;
        holdings.bufferBytes = counters.buffers;
    }
    return holdings;
}

/// Runs frames until the menu's car stands built, and a few more for what the last scene handed to the drawing
/// thread; then what the game holds, with the heap at its least over some frames, as buffers still come and go.
Holdings SettledHoldings(RunningGame& game)
{
    constexpr int kSettleFrames = 60;
    constexpr int kReadFrames = 30;
    auto* menu = dynamic_cast<MenuScene*>(g_game->GetCurrentScene());
    EXPECT_NE(menu, nullptr);
    for (int frame = 0; frame < 3000 && menu && menu->IsCarLoadPending(); ++frame)
        EXPECT_TRUE(game.Step());
    EXPECT_FALSE(menu && menu->IsCarLoadPending());
    for (int frame = 0; frame < kSettleFrames; ++frame)
        EXPECT_TRUE(game.Step());
    Holdings least = CurrentHoldings();
    for (int frame = 0; frame < kReadFrames; ++frame)
    {
        EXPECT_TRUE(game.Step());
        least.heapBytes = std::min(least.heapBytes, test::CountedBytesInUse());
    }
    return least;
}

/// From the menus into a race, a few frames of it, and out again by the pause menu.
void RaceAndLeave(RunningGame& game, int cycle)
{
    g_game->ChangeState(eMenus::RaceLoad, 1);
    ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000)) << "the race of cycle " << cycle;
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(game.Step());
    g_game->ChangeState(eMenus::Pause401, 1);
    ASSERT_TRUE(game.StepUntilState(eMenus::Pause401, 10)) << "the pause menu of cycle " << cycle;
    g_game->ChangeState(eMenus::MainMenuLoad, 1);
    ASSERT_TRUE(ReachMenus(game, 3000)) << "the menus after cycle " << cycle;
}

TEST(RaceCycles, TwoGamesRunOneAfterTheOtherInOneProcess)
{
    for (int run = 0; run < 2; ++run)
    {
        const FreshHome home;
        RunningGame game(test::DataRoot());
        ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000)) << "the first race of game " << run;
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(game.Step()) << "game " << run;
        EXPECT_TRUE(game.Close()) << "game " << run;
    }
}

// The graphics driver is left out of the count: it frees deleted textures only at some later draw, and keeps
// compiled shaders, which swings the process's heap by tens of MB from one reading to the next.
TEST(RaceCycles, TwentyTripsFromTheMenusToARaceAndBackLeaveNothingBehind)
{
    constexpr int kCycles = 20;
    constexpr int kWarmUpCycles = 5;  ///< caches fill in these
    constexpr int kInterruptedCycle = 7;
    // The menus' scripts collect their garbage once some hundreds of objects have come: a saw of about 250 kB.
    constexpr int64_t kAllowedHeapGrowth = 1024 * 1024;  ///< bytes
    const FreshHome home;
    RunningGame game(test::DataRoot());
    // A new player starts in a race: leave it for the menus first.
    ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000));
    g_game->ChangeState(eMenus::MainMenuLoad, 1);
    ASSERT_TRUE(ReachMenus(game, 3000));

    Holdings start;
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        if (cycle == kInterruptedCycle)
        {
            // Once, the race is asked for while the menu's car is still being built.
            auto* menu = dynamic_cast<MenuScene*>(g_game->GetCurrentScene());
            ASSERT_NE(menu, nullptr);
            if (!menu->IsCarLoadPending())
                menu->ShowCarFromList(1);
            ASSERT_TRUE(menu->IsCarLoadPending());
        }
        RaceAndLeave(game, cycle);
        if (HasFatalFailure())
            return;
        if (cycle == kWarmUpCycles - 1)
            start = SettledHoldings(game);
    }
    const Holdings end = SettledHoldings(game);

    EXPECT_EQ(end.textureBytes, start.textureBytes);
    EXPECT_EQ(end.renderTargetBytes, start.renderTargetBytes);
    EXPECT_EQ(end.bufferBytes, start.bufferBytes);
    // The sanitizers' allocators keep the books there, and the address sanitizer finds leaks itself.
    if (start.heapBytes >= 0)
    {
        RecordProperty("heap_growth_kb", std::to_string((end.heapBytes - start.heapBytes) / 1024));
        EXPECT_LT(end.heapBytes - start.heapBytes, kAllowedHeapGrowth)
            << "bytes grown over " << kCycles - kWarmUpCycles << " cycles";
    }
    EXPECT_TRUE(game.Close());
}

}  // namespace
