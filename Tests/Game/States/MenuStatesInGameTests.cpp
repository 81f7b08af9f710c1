/*
 * Steps a running game through its menu states and checks the camera, the cars and the panels
 * after real frames. `Menus` brings a new player to the car dealer; from there a test goes to a
 * screen with `Enter`, gets the state object with `Top` and steps frames until a movement has
 * ended, with a limit so that a stuck one fails instead of hanging. The values checked lie in the
 * state on top and in the MenuScene behind `g_game`, so a screen has to be reached before it is
 * asked. The last two tests call plain functions and start no game.
 */
#include "App/Game.h"
#include "Game/Support/RunningGame.h"
#include "Menus/MenuIds.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/CarParts.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/CameraClips.h"
#include "States/Menu/GS_CarDealer.h"
#include "States/Menu/GS_Garage.h"
#include "States/Menu/GS_Lottery.h"
#include "States/Menu/GS_MenuMain.h"
#include "States/Menu/GS_MenuMultiplayer.h"
#include "States/StateMachine.h"
#include "States/StateTables.h"

#include "swfplayer/host/Root.h"

#include <gmock/gmock.h>

#include <limits>
#include <numbers>

namespace
{

using test::FreshHome;
using test::RunningGame;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Null while the current scene is not a MenuScene. Looked up at each call, so that no pointer is
// kept across a change of scene.
MenuScene* Scene()
{
    return dynamic_cast<MenuScene*>(g_game->GetCurrentScene());
}

/// A new player's game, taken from its first race's intro to the menus, which open at the car dealer.
class Menus : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.StepUntilState(eMenus::RaceIntro, 3000));
        g_game->ChangeState(eMenus::MainMenuLoad, 1);
        ASSERT_TRUE(game.StepUntilState(eMenus::CarDealer206, 300));
        ASSERT_NE(Scene(), nullptr);
    }

    void Enter(eMenus id)
    {
        // Frames have to run before the new state counts as reached. A failed ASSERT leaves just
        // this method, and the test goes on.
        g_game->ChangeState(id, 1);
        ASSERT_TRUE(game.StepUntilState(id, 30)) << ToInt(id);
    }

    template <class State>
    State& Top()
    {
        auto* state = dynamic_cast<State*>(game.Machine().GetTopState());
        EXPECT_NE(state, nullptr);
        return *state;
    }

    // Declared before `game`, so it is in place when the game starts and goes only after the game
    // has.
    const FreshHome home;
    RunningGame game{test::DataRoot()};
};

TEST_F(Menus, TheCameraGlidesToTheCarOnlyBetweenTheMainMenusAndTheGaragesCarScreens)
{
    Enter(eMenus::MainMenu102);
    Enter(eMenus::Garage201);
    EXPECT_FALSE(Top<GS_Garage>().IsCameraIntroRunning()) << "from another main-menu screen";

    Enter(eMenus::MainMenu101);
    EXPECT_TRUE(Top<GS_MenuMain>().IsCameraMoving()) << "back from the garage's first screen";
    EXPECT_EQ(Scene()->GetViewMode(), 0) << "the orbit waits for the glide";
    for (int frame = 0; frame < 300 && Top<GS_MenuMain>().IsCameraMoving(); ++frame)
        ASSERT_TRUE(game.Step());
    EXPECT_FALSE(Top<GS_MenuMain>().IsCameraMoving());
    EXPECT_EQ(Scene()->GetViewMode(), 1);

    Enter(eMenus::Garage201);
    EXPECT_TRUE(Top<GS_Garage>().IsCameraIntroRunning()) << "from the main menu's first screen";
    EXPECT_EQ(Scene()->GetViewMode(), 0);

    Enter(eMenus::Multiplayer605);
    EXPECT_TRUE(Top<GS_MenuMultiplayer>().IsCameraIntroRunning()) << "the hub's car screen, from the garage";
    // Goes back to the garage, so that the last change differs from the one to 605 above only in
    // its target.
    Enter(eMenus::Multiplayer606);
    Enter(eMenus::Garage201);
    Enter(eMenus::Multiplayer604);
    EXPECT_FALSE(Top<GS_MenuMultiplayer>().IsCameraIntroRunning()) << "another screen of the hub";
}

TEST_F(Menus, LeavingTheHubDuringTheGlideStopsItAndLetsTheOrbitGoOn)
{
    Enter(eMenus::MainMenu101);
    Enter(eMenus::Garage201);
    Enter(eMenus::Multiplayer605);
    ASSERT_TRUE(Top<GS_MenuMultiplayer>().IsCameraIntroRunning());
    Enter(eMenus::MainMenu103);
    // The mode is back at 1 though the glide was cut short, and 601 below shows that no running
    // glide is left over for the next visit.
    EXPECT_EQ(Scene()->GetViewMode(), 1);
    Enter(eMenus::Multiplayer601);
    EXPECT_FALSE(Top<GS_MenuMultiplayer>().IsCameraIntroRunning());
}

TEST_F(Menus, TheUpgradesScreenTurnsTheCameraUntilTheCarShowsBesideItsColumnAndTheGarageTurnsItBack)
{
    // Where the car's middle shows across the screen, from -1 at the left edge to 1 at the right.
    const auto carAcrossTheScreen = [] {
        const auto camera = Scene()->GetCamera()->GetCameraSceneNode();
        const ombrel::core::vector3df car = GetCameraNodePosition(*camera->getTargetNode());
        // The camera's target node stands for the car. Dividing by W gives the range from -1 to 1,
        // where 0 means that the camera looks straight at the car.
        const ombrel::core::vector4df clip =
            camera->getViewProjectionMatrix() * ombrel::core::vector4df(car.X, car.Y, car.Z, 1.0f);
        return clip.X / clip.W;
    };
    const auto settle = [this] {
        for (int frame = 0; frame < 60; ++frame)
            ASSERT_TRUE(game.Step());
    };
    Enter(eMenus::Garage201);
    settle();
    EXPECT_NEAR(carAcrossTheScreen(), 0.0f, 0.01f) << "the garage";

    Enter(eMenus::Garage203);
    settle();
    const float beside = MenuScene::GetViewShiftForStageX(MenuScene::kUpgradesCarStageX, MenuManager::GetScreenWidth(),
                                                          MenuManager::GetScreenHeight());
    // Without this a shift of 0 would pass below with no turn at all. 0.25 is an eighth of the
    // screen's width right of the middle, at 62.5 % of it.
    EXPECT_GT(beside, 0.25f);
    EXPECT_NEAR(carAcrossTheScreen(), beside, 0.01f) << "the upgrades";

    Enter(eMenus::Garage201);
    settle();
    EXPECT_NEAR(carAcrossTheScreen(), 0.0f, 0.01f) << "the garage again";
}

TEST_F(Menus, TheDealersWheelZoomsWithinItsBoundsAndAPurchaseAsksTheMenuToFinishIt)
{
    GS_CarDealer& dealer = Top<GS_CarDealer>();
    EXPECT_EQ(GS_CarDealer::GetCurrent(), &dealer);
    // A wheel step forward brings the camera 0.05 nearer; ten of them stop at the nearest.
    for (int step = 0; step < 10; ++step)
    {
        Scene()->OnMouseWheel(1.0f);
        ASSERT_TRUE(game.Step());
    }
    EXPECT_FLOAT_EQ(dealer.GetZoomTarget(), GS_CarDealer::kMinZoom);
    // One step back moves the target at once, so the steps beyond the bound were dropped and not
    // saved up.
    Scene()->OnMouseWheel(-1.0f);
    ASSERT_TRUE(game.Step());
    EXPECT_FLOAT_EQ(dealer.GetZoomTarget(), GS_CarDealer::kMinZoom + 0.05f);

    dealer.StartShowroomRotation();
    EXPECT_TRUE(dealer.GetTurntable().running);
    for (int frame = 0; frame < 300 && dealer.GetTurntable().phase < 6; ++frame)
        ASSERT_TRUE(game.Step());
    EXPECT_EQ(dealer.GetTurntable().phase, 6) << "the purchase was handed to the dealer menu";

    // Leaving the dealer stops the turntable and clears the current dealer. `dealer` is read after
    // that, so the test counts on the state object outliving its screen.
    Enter(eMenus::MainMenu101);
    EXPECT_FALSE(dealer.GetTurntable().running);
    EXPECT_EQ(GS_CarDealer::GetCurrent(), nullptr);
}

TEST_F(Menus, TheDealersPanelsLeaveTheCarOnOfferClearOnScreensOfEveryShape)
{
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(game.Step());
    const RaceCar* car = Scene()->GetSecondShowroomCar();
    ASSERT_NE(car, nullptr);
    const ombrel::core::aabbox3df box = car->GetPartNode(static_cast<int>(CarPart::Body))->getTransformedBoundingBox();
    MenuMovie& movie = *MenuManager::Instance()->GetMovie(kMovieGarage);
    swfplayer::Root& root = *movie.getRoot();
    const auto stageBound = [&movie](const char* path) {
        swfplayer::Character* clip = movie.find(path).getCharacter();
        EXPECT_NE(clip, nullptr) << path;
        // A missing clip is reported and gives an empty Rect, so the other checks still run.
        return clip ? clip->getStageBound() : swfplayer::Rect{};
    };
    ombrel::scene::CCameraSceneNode& camera = *Scene()->GetCamera()->GetCameraSceneNode();
    const float aspect = camera.getAspectRatio();
    // Ratios of 1.775, 1.6 and 1.333. No frame runs inside the loop, so the movie's viewport and
    // the camera's matrices are set by hand.
    for (const auto& [width, height] : {std::pair{1136, 640}, std::pair{1280, 800}, std::pair{1024, 768}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        root.setViewportSilent(0, 0, width, height, swfplayer::ScaleMode::ShowAll);
        camera.setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
        camera.updateViewMatrix();
        // The columns of the stage between which the corners of the car's body show.
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (int corner = 0; corner < 8; ++corner)
        {
            // The corner's bits choose the sides: 5, binary 101, takes Max.X, Min.Y and Max.Z.
            const ombrel::core::vector3df point{(corner & 1) ? box.Max.X : box.Min.X,
                                                (corner & 2) ? box.Max.Y : box.Min.Y,
                                                (corner & 4) ? box.Max.Z : box.Min.Z};
            const ombrel::core::vector4df clip =
                camera.getViewProjectionMatrix() * ombrel::core::vector4df(point.X, point.Y, point.Z, 1.0f);
            // From the range -1 to 1 to pixels, such as 0.5 to 960 at a width of 1280, then to
            // stage columns, in which the panels' bounds are given.
            const float across = (clip.X / clip.W + 1.0f) / 2.0f * static_cast<float>(width);
            const float stageX = root.stageToMovie({across, 0.0f}).x;
            left = std::min(left, stageX);
            right = std::max(right, stageX);
        }
        EXPECT_LT(stageBound("menu_cardealer.list").xMax, left) << "the list covers the car";
        EXPECT_LT(right, stageBound("menu_cardealer.details").xMin) << "the details cover the car";
    }
    camera.setAspectRatio(aspect);
    camera.updateViewMatrix();
    root.setViewportSilent(0, 0, MenuManager::GetScreenWidth(), MenuManager::GetScreenHeight(),
                           swfplayer::ScaleMode::ShowAll);
}

TEST_F(Menus, TheDealersAttractLoopFlashesWhiteAtMostOnceInTenSeconds)
{
    const GS_CarDealer& dealer = Top<GS_CarDealer>();
    ASSERT_TRUE(dealer.IsAttractModeOn());
    // The frame limiter makes every frame last 33 ms on the test's clock.
    constexpr int kFrames = 10000 / 33;
    int flashes = 0;
    // Starts from the present state, so that a fade already under way is not counted. After that
    // only a change from no fade to fade counts, however many frames it lasts. The 303 frames make
    // 9,999 ms.
    bool flashing = dealer.HasClipFadeStarted();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        ASSERT_TRUE(game.Step());
        if (dealer.HasClipFadeStarted() && !flashing)
            ++flashes;
        flashing = dealer.HasClipFadeStarted();
    }
    EXPECT_LE(flashes, 1);
}

TEST_F(Menus, TheLotteryFlashesBeforeItsClipEndsAndPlaysTheHallsOnlyClipAgain)
{
    Enter(eMenus::Lottery106);
    GS_Lottery& lottery = Top<GS_Lottery>();
    CameraClips clips(g_game->GetCurrentCamera());
    ASSERT_EQ(clips.GetClipCount(), 1) << "the generated hall has one glide";
    EXPECT_THAT(lottery.GetClipDeck(), IsEmpty()) << "the only clip is the one playing";

    // The frame limiter makes every frame last 33 ms on the test's clock.
    constexpr int kFrameMs = 33;
    const int clipMs = static_cast<int>(clips.GetClipDuration(0));
    ASSERT_GT(clipMs, GS_Lottery::kFlashLeadMs);
    const auto msUntilFlash = [&] {
        int elapsedMs = 0;
        // Gives up about a second after the clip's length. The result alone does not tell a flash
        // from a timeout, so callers ask `HasFlashStarted` too.
        while (!lottery.HasFlashStarted() && elapsedMs < clipMs + 1000)
        {
            EXPECT_TRUE(game.Step());
            elapsedMs += kFrameMs;
        }
        return elapsedMs;
    };
    // The clip was already running when the test came in, so this first wait has no known length
    // and its result is dropped.
    msUntilFlash();
    ASSERT_TRUE(lottery.HasFlashStarted());

    // Behind the flash the menu's event plays the clip again, and the next flash comes in its last kFlashLeadMs.
    lottery.OnEvent(0);
    EXPECT_FALSE(lottery.HasFlashStarted());
    EXPECT_EQ(clips.GetCurrentClip(), 0);
    const int elapsedMs = msUntilFlash();
    EXPECT_TRUE(lottery.HasFlashStarted());
    // A flash is seen only after a whole frame. Were it due at 1000 ms, 30 frames would give 990
    // and 31 give 1023, inside 1000 to 1033.
    EXPECT_GE(elapsedMs, clipMs - GS_Lottery::kFlashLeadMs);
    EXPECT_LE(elapsedMs, clipMs - GS_Lottery::kFlashLeadMs + kFrameMs);
    EXPECT_FLOAT_EQ(g_game->GetCurrentCamera()->GetCameraSceneNode()->getFOV(), GS_Lottery::kFieldOfView);
}

TEST(ClipDeck, HoldsEveryClipButTheExcludedOneInSomeOrder)
{
    // The second argument is the clip to leave out, and -1 leaves out none. The order is not
    // fixed, so only the contents are compared.
    EXPECT_THAT(ShuffledClipDeck(4, 0), UnorderedElementsAre(1, 2, 3));
    EXPECT_THAT(ShuffledClipDeck(4, -1), UnorderedElementsAre(0, 1, 2, 3));
    EXPECT_THAT(ShuffledClipDeck(1, 0), IsEmpty()) << "the only clip is playing already";
    EXPECT_THAT(ShuffledClipDeck(1, -1), ElementsAre(0));
    EXPECT_THAT(ShuffledClipDeck(0, -1), IsEmpty());
}

TEST(Turntable, TheClosingTurnGoesTheWayOfTheLastSpin)
{
    // Without a menu scene the turntable stands at 0; the camera faces the car at 4.4031854 rad, 1.88 rad further
    // round one way and 4.4031854 rad the other.
    constexpr float kFacing = 4.4031854f;
    constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
    TurntableAnimation forward;
    GS_CarDealer::StartTurntableAnimation(forward, 0);
    EXPECT_TRUE(forward.running);
    EXPECT_EQ(forward.phase, 0);
    EXPECT_FLOAT_EQ(forward.speed, 5.0f);
    // The way left is a positive amount, here 2 * pi - 4.4031854 = 1.88, and the sign of the speed
    // gives the direction.
    EXPECT_NEAR(forward.remaining, kFullTurn - kFacing, 1e-5f);
    EXPECT_EQ(forward.timeLeft, 1000);

    TurntableAnimation back;
    GS_CarDealer::StartTurntableAnimation(back, 1);
    EXPECT_FLOAT_EQ(back.speed, -5.0f);
    EXPECT_NEAR(back.remaining, kFacing, 1e-5f);
}

}  // namespace
