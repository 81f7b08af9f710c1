/*
 * Checks the rules that set up and present a track race: the numbering and order of the grid,
 * knockout texts, sound and colour curves, and the car of a recorded run. These rules are called
 * directly with plain values, so no track has to be loaded. The scene manager's depth ranges,
 * layers and reflection are tested through a fixture that takes the manager from a test device and
 * gives it a camera. Those tests choose a track through globals, the scene kind, the template
 * index and the track list, which the fixture resets afterwards because they outlive a test.
 */
#include "App/Core/GameRandom.h"
#include "Data/GameEnums.h"
#include "Data/TrackList.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Cars/CarSetup.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameEngineFactory.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/StartingGrid.h"
#include "Scenes/TrackScene.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"

#include <gmock/gmock.h>

using namespace ombrel;

namespace
{

TEST(TrackSceneGrid, NumbersTheGridNodesByRaceTypeAndDirection)
{
    struct Case
    {
        RaceType raceType;
        bool reversed;
        int slots;
        std::vector<int> numbers;
    };
    // A reversed number mirrors the forward one as 81 - n: 80 becomes 1, 51 becomes 30 and 54
    // becomes 27. A standard grid uses neighbouring nodes, while an overtake grid goes in steps of
    // three.
    const Case cases[] = {
        {RaceType::Qualification, false, 1, {73}},    {RaceType::Standard, true, 3, {1, 2, 3}},
        {RaceType::Standard, false, 3, {80, 79, 78}}, {RaceType::Overtake, false, 2, {51, 54}},
        {RaceType::Overtake, true, 2, {30, 27}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh generator, so its numbers cannot depend on what the cases before
        // it have drawn.
        GameRandom random{1};
        EXPECT_EQ(TrackScene::GridNodeNumbers(c.slots, c.raceType, c.reversed, random), c.numbers)
            << static_cast<int>(c.raceType) << (c.reversed ? " reversed" : "");
    }
}

TEST(TrackSceneGrid, SpreadsAQualificationGridAndWrapsRoundTheEighty)
{
    for (const bool reversed : {false, true})
    {
        // The seed must match the one that the recurrence below starts from.
        GameRandom random{12345};
        const std::vector<int> numbers = TrackScene::GridNodeNumbers(20, RaceType::Qualification, reversed, random);

        // The same recurrence, written out: seed = seed * 1664525 + 1013904223, gap = (seed >> 16) mod 8.
        uint32_t seed = 12345;
        int sum = 0;
        for (int i = 0; i < 20; ++i)
        {
            int expected = reversed ? 8 : 73;
            // The first slot takes its number without a draw, so twenty slots use nineteen gaps.
            if (i > 0)
            {
                // The unsigned arithmetic wraps at 32 bits, which is part of the recurrence. From
                // 12345 the first step gives 87628868; shifted right by 16 that is 1337, and 1337
                // mod 8 is a gap of 1. The second slot is therefore node 74 forward and node 7
                // reversed.
                seed = seed * 1664525u + 1013904223u;
                const int gap = static_cast<int>((seed >> 16) % 8);
                sum += reversed ? -gap : gap;
                expected += sum;
            }
            // The running sum itself is not wrapped, so this single turn of eighty is enough for
            // sums up to 87: 73 + 87 - 80 = 80 and 8 - 87 + 80 = 1. Nineteen gaps of up to 7 can
            // add up to 133, so keep this in mind when choosing another seed or slot count.
            expected = expected > 80 ? expected - 80 : expected < 1 ? expected + 80 : expected;
            EXPECT_EQ(numbers[i], expected) << i;
            EXPECT_THAT(numbers[i], testing::AllOf(testing::Ge(1), testing::Le(80)));
        }
    }
}

TEST(TrackSceneGrid, NamesNodesWithTwoDigits)
{
    EXPECT_EQ(TrackScene::GridNodeName(7), "CarDummy_07");
    EXPECT_EQ(TrackScene::GridNodeName(73), "CarDummy_73");
}

TEST(TrackSceneRules, FillsOnlyTheRacerNameIntoAKnockoutText)
{
    EXPECT_EQ(TrackScene::FormatEliminationMessage("%s is out!", "Kim"), "Kim is out!");
    // The text is not handed to a printf-like formatter, which would look for arguments that do
    // not exist. The first %s becomes the name, %% becomes a single percent sign, and %d, %n and a
    // second %s stay as written.
    EXPECT_EQ(TrackScene::FormatEliminationMessage("%d%% of %s %s %n", "Kim"), "%d% of Kim %s %n");
    EXPECT_EQ(TrackScene::FormatEliminationMessage("out", "Kim"), "out");
}

TEST(TrackSceneSounds, BudgetsAtMostSixAndAtLeastOneCar)
{
    // The result is the smaller of the two arguments, held between 1 and 6: min(10, 8) = 8 is cut
    // to 6, and min(0, 8) = 0 is raised to 1.
    EXPECT_EQ(TrackScene::ComputeSoundBudget(10, 8), 6);
    EXPECT_EQ(TrackScene::ComputeSoundBudget(10, 3), 3);
    EXPECT_EQ(TrackScene::ComputeSoundBudget(0, 8), 1);
    EXPECT_EQ(TrackScene::ComputeSoundBudget(2, 8), 2);
}

TEST(TrackSceneSounds, LowersTheMusicAndDragsSplineSoundsWithSpeed)
{
    EXPECT_FLOAT_EQ(TrackScene::MusicGainForSpeed(79.0f), 1.0f);
    // 115 lies midway between 79 and 151, so a straight line gives (1 + 0.316) / 2 = 0.658.
    EXPECT_NEAR(TrackScene::MusicGainForSpeed(115.0f), 0.658f, 1e-4f);
    EXPECT_FLOAT_EQ(TrackScene::MusicGainForSpeed(151.0f), 0.316f);
    EXPECT_FLOAT_EQ(TrackScene::SplineSoundLagForSpeed(59.0f), 0.0f);
    // Likewise 105 is the middle of 59 to 151, and the lag there is half of 0.8.
    EXPECT_NEAR(TrackScene::SplineSoundLagForSpeed(105.0f), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(TrackScene::SplineSoundLagForSpeed(151.0f), 0.8f);
}

TEST(TrackSceneDrivingLine, ColoursTheBandBySpeedAndFadesItIn)
{
    struct Case
    {
        float speed;  ///< km/h, against a target of 100 that a player is held to 110% of
        video::SColor colour;
    };
    const Case cases[] = {
        {95.0f, {0, 157, 7}},
        {115.0f, {191, 230, 1}},
        {125.0f, {255, 127, 0}},
        {135.0f, {255, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // The first argument is the speed above the permitted 110, so the four cases pass -15, 5,
        // 15 and 25, one for each colour band.
        const video::SColor colour = TrackScene::DrivingLineColour(c.speed - 110.0f, 100.0f, false);
        EXPECT_EQ(std::tuple(colour.R, colour.G, colour.B), std::tuple(c.colour.R, c.colour.G, c.colour.B)) << c.speed;
    }
    EXPECT_EQ(TrackScene::DrivingLineColour(0.0f, 30.0f, false).A, 10);
    EXPECT_EQ(TrackScene::DrivingLineColour(0.0f, 30.0f, true).A, 40);
    // Halfway through the fade: 10 of its 20 km/h are done, so half of the 190 between 10 and 200
    // is added, which makes 105.
    EXPECT_EQ(TrackScene::DrivingLineColour(0.0f, 70.0f, false).A, 10 + 10 * 190 / 20);
    EXPECT_EQ(TrackScene::DrivingLineColour(0.0f, 90.0f, true).A, 200);
}

/// A device whose scene manager is the game's, with a camera.
class GameSceneManagerTest : public testing::Test
{
protected:
    GameSceneManagerTest()
    {
        manager = dynamic_cast<GameSceneManager*>(device.Device().getSceneManager());
        camera = new scene::CCameraSceneNode();
        manager->getRootSceneNode()->addChild(camera);
        manager->setCurrentCamera(camera);
    }
    ~GameSceneManagerTest() override
    {
        // These globals would carry over into the next test. A track left selected here would give
        // the test without a track the wrong depth range.
        BaseScene::s_currentKind = 0;
        g_sceneTemplateIndex = -1;
        DestroyTrackList(GetTrackList());
    }

    GameEngineFactory& factory = g_gameEngineFactory;
    // Members are destroyed in reverse order, so the fixture's reference to the camera is dropped
    // before the device goes.
    test::TestDevice device;
    GameSceneManager* manager = nullptr;
    boost::intrusive_ptr<scene::CCameraSceneNode> camera;
};

TEST_F(GameSceneManagerTest, SplitsTheTracksDepthRangeWithAnOverlap)
{
    ASSERT_NE(manager, nullptr);
    CTemplateTrack track;
    track.m_farDistance = 3000;
    track.m_depthSplitPercent = 10;
    // The track is found through the list, the index and the scene kind together, so the three are
    // set before the ranges are worked out.
    GetTrackList().push_back(track);
    g_sceneTemplateIndex = 0;
    BaseScene::s_currentKind = static_cast<int>(SceneKind::Track);

    manager->UpdateDepthRanges();
    const auto& ranges = manager->GetDepthRanges();
    // The split lies 10% of the way from 0.2 to 3000: 0.2 + 0.1 x 2999.8 = 300.18. The far range
    // begins 15 units before it, at 285.18, so the two ranges overlap.
    EXPECT_NEAR(ranges[0].first, 285.18f, 1e-3f);
    EXPECT_FLOAT_EQ(ranges[0].second, 3000.0f);
    EXPECT_FLOAT_EQ(ranges[1].first, 0.2f);
    EXPECT_NEAR(ranges[1].second, 300.18f, 1e-3f);
    EXPECT_FLOAT_EQ(ranges[2].second, 3000.0f);
    EXPECT_FLOAT_EQ(ranges[3].second, 200.0f);

    // The near range's projection is the standard one for its planes.
    const core::matrix4f& near = manager->GetNearProjection();
    // This is the OpenGL form, whose depth runs from -1 to 1. Here the elements come to about
    // -1.00133 and -0.40027; a point at distance 0.2 then gets depth -0.2 over w = 0.2, which is
    // -1, the near plane.
    EXPECT_NEAR(near[10], -(300.18f + 0.2f) / (300.18f - 0.2f), 1e-4f);
    EXPECT_NEAR(near[14], -2.0f * 300.18f * 0.2f / (300.18f - 0.2f), 1e-4f);
    EXPECT_FLOAT_EQ(near[11], -1.0f);
}

TEST_F(GameSceneManagerTest, KeepsTenThousandUnitsWithoutATrack)
{
    ASSERT_NE(manager, nullptr);
    manager->UpdateDepthRanges();
    const auto& ranges = manager->GetDepthRanges();
    // With no track the split falls at the far end. The near range covers the whole 10000, and the
    // far range keeps the 15 units of overlap, from 9985.
    EXPECT_NEAR(ranges[0].first, 9985.0f, 1e-2f);
    EXPECT_FLOAT_EQ(ranges[0].second, 10000.0f);
    EXPECT_NEAR(ranges[1].second, 10000.0f, 1e-2f);
    EXPECT_FLOAT_EQ(ranges[2].second, 10000.0f);
    EXPECT_FLOAT_EQ(ranges[3].first, 0.2f);
    EXPECT_FLOAT_EQ(ranges[3].second, 200.0f);
}

TEST_F(GameSceneManagerTest, ResetKeepsTheCarGateAndEmptiesTheLayers)
{
    ASSERT_NE(manager, nullptr);
    manager->GetGridLayer().addChild(new scene::CEmptySceneNode());
    manager->GetObjectLayer().addChild(new scene::CEmptySceneNode());
    manager->ResetSceneGraph();

    // Equal begin and end iterators mean that the grid layer has no children left.
    EXPECT_EQ(manager->GetGridLayer().getChildren().begin(), manager->GetGridLayer().getChildren().end());
    std::vector<scene::ISceneNode*> objects;
    for (scene::ISceneNode* child : manager->GetObjectLayer().getChildren())
        objects.push_back(child);
    // The node added above is gone, but the gate must survive the reset: GetCarGateNode hands out
    // a reference to it, and it has to be back in, or still in, the object layer.
    EXPECT_THAT(objects, testing::ElementsAre(&manager->GetCarGateNode()));
}

TEST_F(GameSceneManagerTest, DrawsTheParaboloidReflectionOnlyWhileAMaterialReadsIt)
{
    ASSERT_NE(manager, nullptr);
    // The reflection is switched on from the start, so the first answer below is false because of
    // the materials and not because of this setting.
    manager->SetPlanarReflection(true);
    constexpr const char* kVertex = "attribute vec4 Position; void main() { gl_Position = Position; }";
    const auto plain = device.CreateMaterial(kVertex, "void main() { gl_FragColor = vec4(1.0); }");
    EXPECT_FALSE(manager->IsReflectionSampled());

    // A renderer loaded later, as the cars' are, is seen at the next frame.
    const auto reading = device.CreateMaterial(kVertex, R"(
        uniform sampler2D SemiSphereRTTSampler1;
        void main() { gl_FragColor = texture2D(SemiSphereRTTSampler1, vec2(0.5)); })");
    // Both materials share a vertex shader and differ in the sampler that the second one reads.
    // That alone turns the answer from false to true.
    EXPECT_TRUE(manager->IsReflectionSampled());
}

TEST(TrackSceneGrid, StartsTheStrongerCarsAheadOrBehindByRaceType)
{
    // Ratios are listed by racer, and entry i of the result is the slot of racer i, with slot 0 in
    // front. Racer 1 is the strongest here, so it gets slot 2 in a qualification and slot 0 in a
    // standard race.
    const float ratios[] = {1.0f, 3.0f, 2.0f};
    // Qualification starts the strongest car last; a standard race starts it first.
    EXPECT_THAT(ArrangeStartingGrid(ratios, RaceType::Qualification, std::nullopt), testing::ElementsAre(0, 2, 1));
    EXPECT_THAT(ArrangeStartingGrid(ratios, RaceType::Standard, std::nullopt), testing::ElementsAre(2, 0, 1));
}

TEST(TrackSceneGrid, MovesThePlayerByTheGridBonusOrToTheFixedPlace)
{
    // Eight racers; the player, racer 0, is the weakest and starts last, in slot 7, and racer k from 1 in slot k - 1.
    const float ratios[] = {1.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f};
    struct Case
    {
        int gridBonus, startSetting;
        int playerSlot;  ///< The racer of that slot takes slot 7.
    };
    // A bonus of 100 is worth eight places, which from slot 7 would lead to -1; the player is held
    // at slot 0. A fixed place of 3 is slot 2, and a 25% bonus then takes two off that.
    const Case cases[] = {
        {0, 0, 7},   {0, -1, 7},  // no bonus and no fixed place: the player stays
        {25, 0, 5},  {10, 0, 6},  // ceil(8 x 25 / 100) = 2 and ceil(8 x 10 / 100) = 1 places ahead
        {100, 0, 0}, {0, 3, 2},   // the whole field ahead; the third place, from 1
        {25, 3, 0},               // two places ahead of the third
    };
    for (const Case& c : cases)
    {
        const std::vector<int> slots =
            ArrangeStartingGrid(ratios, RaceType::Standard,
                                PlayerGridStart{.racer = 0, .gridBonus = c.gridBonus, .startSetting = c.startSetting});
        std::vector<int> expected = {7, 0, 1, 2, 3, 4, 5, 6};
        // For slot 7 nothing moves, and the index used below would be 8, one past the last racer.
        if (c.playerSlot != 7)
        {
            // The move is a swap and shifts nobody else. With slot 5, racer 6 gives up its place
            // and the expected slots are 5, 0, 1, 2, 3, 4, 7, 6.
            expected[0] = c.playerSlot;
            expected[c.playerSlot + 1] = 7;
        }
        EXPECT_EQ(slots, expected) << c.gridBonus << "% from place " << c.startSetting;
    }
}

TEST(TrackSceneChallenge, RaisesTheRunsPerformanceOnlyWhenItHasCheckpoints)
{
    TrackCheckpointsData run;
    run.header.colourIndex = 4;
    run.header.raceMod = 1;
    // The first four values are brakes, high-speed torque, low-speed torque and grip, the ones
    // that can be raised; the other five are the reductions.
    run.header.performance = {2.0f, 4.0f, 1.0f, 10.0f, 0.5f, 0.25f, 7.0f, 8.0f, 9.0f};
    CarSetup setup;
    TrackScene::ApplyRecordedRun(setup, run);
    EXPECT_EQ(std::tuple(setup.brakeBonus, setup.highSpeedTorqueBonus, setup.lowSpeedTorqueBonus, setup.gripBonus),
              std::tuple(2.0f, 4.0f, 1.0f, 10.0f));

    // A single checkpoint is enough to raise the values. The setup is reused from the first call,
    // so this also shows that the bonuses are replaced and not added to: torque ends at 4 x 1.5 =
    // 6, not 10.
    run.checkpoints.push_back({50.0f, 4000});
    TrackScene::ApplyRecordedRun(setup, run);
    // Half as much again, and at least 5.
    EXPECT_EQ(std::tuple(setup.brakeBonus, setup.highSpeedTorqueBonus, setup.lowSpeedTorqueBonus, setup.gripBonus),
              std::tuple(5.0f, 6.0f, 5.0f, 15.0f));
    // The other five are taken as they are.
    EXPECT_EQ(std::tuple(setup.inertiaReduction, setup.impactReduction, setup.reductionP101, setup.reductionP102,
                         setup.reductionP103),
              std::tuple(0.5f, 0.25f, 7.0f, 8.0f, 9.0f));
    EXPECT_EQ(setup.colourIndex, 4);
    EXPECT_TRUE(setup.upgrades.racemod);
}

TEST(TrackSceneChallenge, TakesTheStagesOfTheRunsCar)
{
    TrackCheckpointsData run;
    // Four different stages make any swap visible. The result 3, 1, 4, 2 is the order engine,
    // brakes, suspension, gearbox.
    run.header.brakesStage = 1;
    run.header.gearboxStage = 2;
    run.header.engineStage = 3;
    run.header.suspensionStage = 4;
    // The record keeps brakes, gearbox, engine and suspension; the car takes them by upgrade type.
    EXPECT_THAT(TrackScene::RecordedRunStages(run), testing::ElementsAre(3, 1, 4, 2));
}

}  // namespace
