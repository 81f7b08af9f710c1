/*
 * Plays a new player's first race in the whole running game and checks what its state changes do
 * to the cars, the profile and the camera. The fixture steps the game to the race intro; a test
 * then asks for further screens through Enter and reads the outcome from the global g_game. The
 * order of phases matters: a run goes through the restart and the racing phase before its end is
 * entered.
 */
#include "App/Game.h"
#include "Game/Support/RunningGame.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Physics/CarState.h"
#include "Scenes/GameSceneManager.h"
#include "States/StateMachine.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{

using test::FreshHome;
using test::RunningGame;

constexpr float kKmhPerMetrePerSecond = 3.6f;

// Racers that are not a RaceCarBase are skipped, and the index passed on stays the game's racer
// index. An ASSERT inside a visitor leaves just that visit; the loop goes on with the next car.
void ForEachCar(const std::function<void(RaceCarBase&, int)>& visit)
{
    for (int index = 0; index < g_game->GetRacerCount(); ++index)
        if (auto* car = dynamic_cast<RaceCarBase*>(g_game->GetRacer(index)))
            visit(*car, index);
}

/// The first race of a new player, standing in its intro.
class FirstRace : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000)); }

    /// Changes to the screen and runs one frame of it.
    void Enter(eMenus id)
    {
        g_game->ChangeState(id, 1);
        // StepUntilState runs a frame before it compares, so a frame passes even when the id is
        // already current.
        ASSERT_TRUE(game.StepUntilState(id, 10)) << ToInt(id);
    }

    // Declared before the game, so the new home is set before the game launches and is given up
    // only after the game has closed.
    const FreshHome home;
    RunningGame game{test::DataRoot()};
};

TEST_F(FirstRace, TheIntroHidesTheCarsOnTheGridAndTheCountdownShowsThemAgain)
{
    ASSERT_TRUE(game.Step());
    // Without this, a race with no opponents would leave the checks below with next to nothing to
    // look at.
    ASSERT_GT(g_game->GetRacerCount(), 1);
    ForEachCar([](RaceCarBase& car, int index) {
        ASSERT_NE(car.GetRootNode(), nullptr);
        EXPECT_FALSE(car.GetRootNode()->isVisible()) << "racer " << index << " during the display copy's shot";
    });
    Enter(eMenus::RaceRestart);
    ForEachCar([](RaceCarBase& car, int index) {
        EXPECT_TRUE(car.GetRootNode()->isVisible()) << "racer " << index;
        EXPECT_LT(car.GetSpeedKmh(), 1.0f) << "the tutorial race starts standing; racer " << index;
    });
}

TEST_F(FirstRace, AQualificationStartsRollingAndHandsThePlayersCarBackAtTheGo)
{
    g_game->SetRaceType(0);
    Enter(eMenus::RaceRestart);
    ASSERT_TRUE(game.Step());
    ForEachCar([](RaceCarBase& car, int index) {
        // The bound is converted to the unit of GetSpeedKmh: 0.8 * 9 * 3.6 = 25.92 km/h.
        EXPECT_GT(car.GetSpeedKmh(), 0.8f * 9.0f * kKmhPerMetrePerSecond) << "racer " << index;
        if (car.IsPlayer())
        {
            // Until the go, the player's car is driven like the others; control type and driver
            // factor change together once racing starts.
            EXPECT_EQ(car.GetControlType(), eControlType::Controller);
            EXPECT_FLOAT_EQ(car.GetDriverFactor(), 1.0f);
        }
    });

    ASSERT_TRUE(game.StepUntilState(eMenus::Racing, 200));
    RaceCarBase* player = dynamic_cast<RaceCarBase*>(g_game->GetRacer(-1));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetControlType(), eControlType::Player);
    EXPECT_FLOAT_EQ(player->GetDriverFactor(), 2.0f);
}

TEST_F(FirstRace, TheRaceEndLetsEveryCarCollideAgainAndLeadsToTheResultsAndTheMainMenu)
{
    Enter(eMenus::RaceRestart);
    ASSERT_TRUE(game.StepUntilState(eMenus::Racing, 200));
    Enter(eMenus::RaceEnd);
    ForEachCar([](RaceCarBase& car, int index) {
        EXPECT_TRUE(car.HasContact(ContactFlag::RaceEnded)) << "racer " << index;
        EXPECT_EQ(car.GetControlType(), eControlType::Controller) << "racer " << index;
    });

    // No request is made here: the race end must move on to the results by itself within 200
    // frames.
    ASSERT_TRUE(game.StepUntilState(eMenus::Results501, 200));
    g_game->ChangeState(eMenus::MainMenuLoad, 1);
    ASSERT_TRUE(game.StepUntilState(eMenus::MainMenuLoad, 10));
    EXPECT_EQ(game.TopName(), "GS_MenuMain_Load");
    EXPECT_EQ(game.Machine().GetStackDepth(), 1);
}

TEST_F(FirstRace, EachRunOfARaceIsPaidOnceHoweverOftenItsEndIsEntered)
{
    const PlayerProfile& profile = GetCurrentProfile();
    const auto finish = [this] {
        Enter(eMenus::RaceRestart);
        ASSERT_TRUE(game.StepUntilState(eMenus::Racing, 200));
        // Nobody drives this race to its finish, so the winning place is set by hand, after racing
        // has begun and before the race end reads it.
        g_game->m_finalPlace = 1;
        Enter(eMenus::RaceEnd);
    };
    const uint32_t start = profile.career.Coins.Get();
    const uint32_t races = profile.stats.TotalRacesCompleted;
    finish();
    // The prize is measured, not written down as a number, so the test holds for whatever amount
    // the data gives.
    const uint32_t paid = profile.career.Coins.Get() - start;
    ASSERT_GT(paid, 0u) << "the winner's coins";
    EXPECT_EQ(profile.stats.TotalRacesCompleted, races + 1);

    // Away from the race end and back, as a pop-up or a lost focus may take the race: nothing more is paid.
    Enter(eMenus::RaceIdle);
    Enter(eMenus::RaceEnd);
    EXPECT_EQ(profile.career.Coins.Get(), start + paid);
    EXPECT_EQ(profile.stats.TotalRacesCompleted, races + 1);

    // A restart is a new run, which pays again (its achievements may add a different bonus).
    finish();
    EXPECT_GT(profile.career.Coins.Get(), start + paid);
    EXPECT_EQ(profile.stats.TotalRacesCompleted, races + 2);
}

TEST_F(FirstRace, ADragOnThePauseMenusFirstScreenTurnsTheFrozenRacesCamera)
{
    const auto eye = [] { return g_game->GetSceneManager()->getActiveCamera()->getWorldTransform().getTranslation(); };
    // Answers how far the camera moved from its settled place, with or without a drag. It returns
    // a float, so it uses EXPECT: an ASSERT needs a function that returns void.
    const auto settleAndDrag = [&](bool drag) -> float {
        for (int frame = 0; frame < 40; ++frame)
            EXPECT_TRUE(game.Step());
        const ombrel::core::vector3df before = eye();
        if (drag)
        {
            g_game->pushEvent(TouchInputManager::TouchBegan, 100, 100, 1);
            EXPECT_TRUE(game.Step());
            for (int step = 1; step <= 10; ++step)
            {
                // Ten moves of 20 take the finger from x = 100 to 300, with a frame after each, so
                // the game sees a drag and not one jump.
                g_game->pushEvent(TouchInputManager::TouchMoved, 100 + 20 * step, 100, 1);
                EXPECT_TRUE(game.Step());
            }
            g_game->pushEvent(TouchInputManager::TouchEnded, 300, 100, 1);
        }
        for (int frame = 0; frame < 20; ++frame)
            EXPECT_TRUE(game.Step());
        return before.getDistance(eye());
    };

    Enter(eMenus::Pause401);
    // The run without a drag comes first: it shows that the movement measured next is the drag's
    // own.
    EXPECT_LT(settleAndDrag(false), 0.01f) << "the frozen race's camera stands still by itself";
    EXPECT_GT(settleAndDrag(true), 0.1f);

    Enter(eMenus::Pause402);
    EXPECT_LT(settleAndDrag(true), 0.01f) << "a drag on a settings page is the menu's alone";
}

}  // namespace
