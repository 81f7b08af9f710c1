#include "App/Game.h"
#include "Game/Support/RunningGame.h"
#include "Scenes/BaseScene.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "States/StateTables.h"

#include <gmock/gmock.h>

#include <set>
#include <vector>

namespace
{

using test::FreshHome;
using test::RunningGame;

/// The state that the screen's row names; null for a row that keeps the state on top.
const BaseState* StateOf(int id)
{
    const int slot = GetStateConfig(id).stateSlot;
    return slot < 0 ? nullptr : g_stateSlots[static_cast<size_t>(slot)].state;
}

bool IsServed(int id)
{
    return GetStateConfig(id).stateSlot < 0 || StateOf(id) != nullptr;
}

/// The walk in an order that the game allows: the first race from its intro through its phases, pause screens and
/// results to its replay, then every menu screen, the replay's loading, a second race and the first state again.
std::vector<int> WalkOrder()
{
    std::vector<int> order = {33, 34, 35, 34, 37, 34, 31, 34, 38, 39, 40, 41, 42, 43,
                              44, 34, 36, 45, 46, 47, 48, 49, 50, 52, 53, 51, 2};
    for (int id = ToInt(eMenus::MainMenuScene); id <= ToInt(eMenus::Multiplayer); ++id)
        order.push_back(id);
    for (int id = ToInt(eMenus::Multiplayer601); id <= ToInt(eMenus::PlayerProfile901); ++id)
        order.push_back(id);
    for (int id : {30, 2, 29, 1})
        order.push_back(id);
    return order;
}

TEST(StateWalk, EveryScreenOfTheTableIsEnteredAndLeft)
{
    const FreshHome home;
    RunningGame game(test::DataRoot());
    ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000)) << "the first race's intro";

    std::set<int> entered = {ToInt(eMenus::Init), ToInt(eMenus::RaceLoad), ToInt(eMenus::RaceIntro)};
    for (const int id : WalkOrder())
    {
        if (!IsServed(id))
            continue;
        const BaseState* before = game.Machine().GetTopState();
        g_game->ChangeState(id, 1);
        ASSERT_TRUE(game.StepUntilState(static_cast<eMenus>(id), 600)) << "screen " << id << " was not reached";
        const BaseState* expected = StateOf(id) ? StateOf(id) : before;
        EXPECT_EQ(game.Machine().GetTopState(), expected) << "screen " << id;
        if (const int kind = GetStateConfig(id).sceneKind; kind > 0)
        {
            EXPECT_EQ(BaseScene::s_currentKind, kind) << "the scene under screen " << id;
        }
        EXPECT_LE(game.Machine().GetStackDepth(), 2) << "only the pause menu lies over another state; screen " << id;
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(game.Step()) << "screen " << id;
        entered.insert(id);
    }

    for (int id = 1; id < kMenuCount; ++id)
    {
        if (!IsServed(id))
            continue;
        EXPECT_TRUE(entered.contains(id)) << "screen " << id << " was never entered";
    }
    EXPECT_TRUE(game.Close());
}

}  // namespace
