/*
 * Plays small animation files through the scene and compares nodes, events, materials and
 * streaming counters with known results. The playback tests build a file, show it, and then move
 * it on, either by setting the timeline and animating by 0 ms or by animating in steps; the
 * results are read from the node tree afterwards. Animator, timeline and binding are all reached
 * from the root. One separate test checks the arithmetic that combines track values, without any
 * scene.
 */
#include "AnimationTest.h"

#include "ombrel/collada/animation/CAnimationBinding.h"
#include "ombrel/collada/animation/CTimelineController.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"
#include "ombrel/collada/animation/tracks/TrackValues.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/material/CLight.h"

namespace
{

using namespace ombrel;
using namespace ombrel::collada;
using test::Near;
using Playback = test::AnimationTest;
using Names = std::vector<std::string>;

constexpr size_t kPoseSize = 17;  // a time, then a matrix

// The first float is the time and serves only the failure message. Element i of the matrix is at
// pose[1 + i], so the caller must pass a pointer to at least 17 readable floats.
void ExpectPose(const scene::ISceneNode& node, const float* pose, float tolerance)
{
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(node.getWorldTransform()[i], pose[1 + i], tolerance) << "element " << i << " at " << pose[0];
}

TEST_F(Playback, PosesAgreeWithNumPyHoweverTheKeysAreStored)
{
    const std::vector<float> poses = ReadNumbers("poses.txt");
    // All files are held to the same numbers, so the tolerance differs with the file: 0.001 for
    // three of them, 0.002 for pose-short and 0.1 for pose-byte.
    const std::pair<const char*, float> files[] = {{"pose-shared.bdae", 1e-3f},
                                                   {"pose-separate.bdae", 1e-3f},
                                                   {"pose-streamed.bdae", 1e-3f},
                                                   {"pose-short.bdae", 2e-3f},
                                                   {"pose-byte.bdae", 0.1f}};
    for (const auto& [file, tolerance] : files)
    {
        SCOPED_TRACE(file);
        const RootPtr root = Show(Build(file));
        // Forwards and then back, so that the key hints are wrong in both directions.
        for (const size_t sample : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 6, 1, 7})
        {
            // Setting the time moves the timeline; animating by 0 ms then brings the nodes to that
            // time without advancing it further.
            AnimatorOf(root).getTimelineController()->setTime(poses[sample * kPoseSize]);
            Scene().animate(0.0f);
            ExpectPose(*root->findChildByUID("hand"), &poses[sample * kPoseSize], tolerance);
        }
    }
}

TEST_F(Playback, SceneManagerAdvancesLoopsAndFiresEventsWithFewSegmentsLoaded)
{
    const RootPtr root = Show(Build("pose-streamed.bdae"));
    const RootPtr twin = Build("pose-streamed.bdae");
    AnimatorOf(twin).setEventsCallback({});
    // Both figures now play in the same scene, so the block count checked in each frame covers the
    // two together.
    Scene().getRootSceneNode()->addChild(twin);
    Names events;
    int ends = 0;
    AnimatorOf(root).setEventsCallback([&](const SAnimationEvent& event) {
        events.push_back(event.name);
        EXPECT_TRUE(event.delay >= 0.0f && event.delay <= 16.0f) << event.delay;
    });
    AnimatorOf(root).getTimelineController()->setEndCallback([&](auto&) { ++ends; });

    // 310 frames of 16 ms make 4960 ms. With a length of 2000 ms that is two whole loops, hence
    // two ends, and 960 ms of a third, which is why the last pass lacks its end event.
    for (int frame = 0; frame < 2 * 125 + 60; ++frame)
    {
        Scene().animate(16.0f);
        ASSERT_EQ(CAnimationStreamingManager::getInstance()->getBlockCount(), 2u);
    }
    // The temporary vector lives until ExpectPose returns, so the pointer into it stays valid for
    // the whole comparison.
    ExpectPose(*root->findChildByUID("hand"), &ReadNumbers("poses.txt")[6 * kPoseSize], 1e-3f);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(events,
              (Names{"start", "middle", "too", "end", "start", "middle", "too", "end", "start", "middle", "too"}));

    events.clear();
    // Played backwards, 70 frames take 1120 ms off 960, so time passes 0 and wraps to 1840 of
    // 2000. That is why start comes before end here, while middle and too keep the order they have
    // when played forwards.
    AnimatorOf(root).getTimelineController()->setTime(960.0f);
    AnimatorOf(root).getTimelineController()->setSpeed(-1.0f);
    for (int frame = 0; frame < 70; ++frame)
        Scene().animate(16.0f);
    EXPECT_EQ(events, (Names{"middle", "too", "start", "end"}));
}

TEST_F(Playback, ReleasesItsFilesAndCachedSegments)
{
    CAnimationStreamingManager& streaming = *CAnimationStreamingManager::getInstance();
    streaming.setMaxCacheSize(1000);
    for (const char* file : {"pose-streamed.bdae", "stride.bdae", "skin-software.bdae", "figure-hardware.bdae"})
    {
        // The returned root is not kept, so the test itself holds nothing that would keep the file
        // in use after Show(nullptr).
        Show(Build(file));
        for (int frame = 0; frame < 8; ++frame)
            Scene().animate(250.0f);
        // The std::string makes this a comparison of texts rather than of pointers. Segments may
        // be left in the cache for the streamed file alone.
        EXPECT_EQ(streaming.getCacheSize() > 0, file == std::string("pose-streamed.bdae"));
        EXPECT_LE(streaming.getCacheSize(), 1000u);
        Show(nullptr);
        EXPECT_FALSE(IsCached(file)) << file;
        EXPECT_EQ(streaming.getBlockCount() + streaming.getCacheSize(), 0u);
    }
}

TEST_F(Playback, AnimatesCamerasLightsVisibilityAndMaterials)
{
    const RootPtr root = Show(Build("properties.bdae"));
    Scene().animate(500.0f);
    // No events callback is set on this root, so the event ends up in the log.
    EXPECT_TRUE(m_log.Contains("Event not handled") && m_log.Contains("blink"));
    EXPECT_FLOAT_EQ(root->findCamera("lens")->getFOV(), 1.5f);
    EXPECT_FLOAT_EQ(root->findCamera("lens")->getFarValue(), 100.0f);
    EXPECT_EQ(root->findLight("sun")->getLight()->diffuseColor, video::SColorf(0.2f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(root->findLight("sun")->getLight()->intensity, 3.0f);
    EXPECT_FALSE(root->findChildByUID("j1")->isVisible());

    const auto paint = root->findMaterial("paint");
    // The type of the fallback is the type the parameter is read as, so each caller must pass one
    // that fits the parameter.
    const auto get = [&](const char* name, auto fallback) {
        return paint->getParameterOr(paint->getParameterID(name), fallback);
    };
    EXPECT_NEAR(get("Tint", core::vector4d<float>()).X, 0.2f, 1e-6f);
    EXPECT_TRUE(Near(get("Glow", core::vector3df()), {7.0f, 0.5f, 9.0f}));
    EXPECT_TRUE(Near(get("Scroll", core::matrix4f()).getAxis(0), {0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(get("Scroll", core::matrix4f()).getAxis(2), {1.0f, 0.5f, 1.0f}));
}

TEST_F(Playback, ClipStopsOnceAndItsEndCallbackMayChooseAnother)
{
    const RootPtr root = Show(Build("walk.bdae"));
    scene::ITimelineController& timeline = *AnimatorOf(root).getTimelineController();
    EXPECT_EQ(AnimatorOf(root).setCurrentClip("jump"), -1);
    EXPECT_TRUE(m_log.Contains("Unknown animation clip: jump"));
    EXPECT_EQ(AnimatorOf(root).setCurrentClip("SLOW"), 1);

    int ends = 0;
    timeline.setLooping(false);
    // Both branches are cast to void to give them one type, as setCurrentClip returns a number.
    // The first end picks another clip; the second picks none, and the timeline rests at 1600.
    timeline.setEndCallback([&](auto& ended) { ++ends == 1 ? void(ended.setCurrentClip("fast")) : void(); });
    Scene().animate(1100.0f);
    EXPECT_TRUE(Near(root->findChildByUID("a")->getPosition(), {11, 0, 0}));
    for (int frame = 0; frame < 4; ++frame)
        Scene().animate(400.0f);
    EXPECT_EQ(timeline.getTime(), 1600.0f);
    EXPECT_EQ(ends, 2);

    // After null is set the animator still has a controller, and it loops: 1300 ms lead to 100, so
    // whole loops took up 1200. `timeline` refers to the old controller, so the animator is asked
    // again.
    AnimatorOf(root).setTimelineController(nullptr);
    AnimatorOf(root).advanceTime(1300.0f);
    EXPECT_EQ(AnimatorOf(root).getTimelineController()->getTime(), 100.0f);
}

TEST_F(Playback, RootMotionKeepsMovingAcrossLoops)
{
    const RootPtr root = Show(Build("stride.bdae"));
    // A quarter turn about z carries the movement over from the x axis to y. Nine steps of 300 ms
    // give 2700 ms and 27 units, so the distance has to add up from loop to loop instead of
    // jumping back.
    root->setRotation(core::quaternion::fromAxisAngle({0, 0, 1}, core::kHalfPi));
    for (int frame = 0; frame < 9; ++frame)
        Scene().animate(300.0f);
    EXPECT_TRUE(Near(root->getPosition(), {0, 27, 0}));
}

TEST_F(Playback, FiltersAndHandlersTakeTracksAway)
{
    const RootPtr root = Show(Build("walk.bdae"));
    const scene::SceneNodePtr a = root->findChildByUID("a");
    const scene::SceneNodePtr b = root->findChildByUID("b");
    CAnimationBinding& binding = *AnimatorOf(root).getBinding();
    binding.setFilter(makeFilter(binding));
    // The filter has to be set on the binding before getFilter can be used to change it. With its
    // target disabled, b keeps the position {0, 0, 7} while time moves on.
    binding.getFilter()->disableTarget(b.get());
    core::vector3df handled;
    // The handler receives the value in place of the node, so a itself does not move. The value
    // comes as an untyped pointer, and the cast holds only as long as EAT_POSITION delivers a
    // vector3df.
    binding.getTrackHandlers()->bindTarget(a.get(), EAT_POSITION, [&](const SHandledValue& value) {
        handled = *static_cast<const core::vector3df*>(value.value);
    });

    Scene().animate(100.0f);
    EXPECT_TRUE(Near(handled, {11, 0, 0}));
    EXPECT_TRUE(Near(a->getPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(b->getPosition(), {0, 0, 7}));
}

TEST(TrackValues, CombineAsTheirKindDemands)
{
    using namespace animation_track;
    constexpr float kHalves[] = {0.5f, 0.5f};
    constexpr float kOnes[] = {1.0f, 1.0f};
    constexpr uint8_t kColors[] = {200, 10, 0, 100, 20, 255};
    // Each channel is a weighted sum cut to a whole byte: 0 * 0.5 + 255 * 0.5 is 127.5 and gives
    // 127. Weights are not normalised, so with two weights of 1 the first channel reaches 300 and
    // wraps to 44. A single value comes back as it is, its weight of 0.5 ignored.
    EXPECT_EQ(ByteValues<3>::blend(kColors, kHalves, 2), (ByteValues<3>::Value{150, 15, 127}));
    EXPECT_EQ(ByteValues<3>::blend(kColors, kOnes, 2)[0], 44);
    EXPECT_EQ(ByteValues<3>::blend(kColors, kHalves, 1)[0], 200);

    const auto turn = [](float angle) { return core::quaternion::fromAxisAngle({0, 0, 1}, angle); };
    const core::quaternion turns[] = {turn(1.0f), turn(2.0f), turn(0.5f)};
    constexpr float kShares[] = {1.0f, 1.0f, 2.0f};
    // Rotations are averaged by their shares: (1 * 1 + 2 * 1 + 0.5 * 2) / 4 is an angle of 1.
    // Adding scales each angle first: 0.5 * 1 + 0.5 * 2 is 1.5.
    EXPECT_NEAR(SRotationValues::blend(turns, kShares, 3).Z, turn(1.0f).Z, 1e-5f);
    EXPECT_NEAR(SRotationValues::add(turns, kHalves, 2).Z, turn(1.5f).Z, 1e-5f);
    // A quaternion and its negative are the same rotation, so their difference has to be no
    // rotation at all.
    const core::quaternion opposites[] = {turn(1.0f), -turn(1.0f)};
    EXPECT_EQ(SRotationValues::subtract(opposites), core::quaternion());

    constexpr float kSamples[] = {10, 10, 10, 7, 7, 7, 1, 1, 1, 0, 0, 0};
    core::vector3df motion(-1.0f);
    // Samples and starting values are equal in all three components, so the three different
    // results come from the bits alone.
    FloatValues<3>::getMotion(kSamples, 4, {0b10'00'01}, &motion);
    EXPECT_TRUE(Near(motion, {4, 1, -1}));
}

// Each word in turn gets values that break links, counts and indices. The sanitizers watch what follows.
TEST_F(Playback, SurvivesOrRefusesDamagedFiles)
{
    const test::TempDir folder;
    const std::string path = (folder.Path() / "damaged.bdae").string();
    for (const char* file : {"pose-byte.bdae", "pose-streamed.bdae", "skin-software.bdae"})
    {
        const std::string original = test::ReadFile(test::Fixture(file));
        int refused = 0;
        // The step keeps the rounds at 625 or fewer: a file of 100000 bytes has 25000 words and a
        // step of 41, which makes 610 rounds.
        for (size_t word = 0; word < original.size() / 4; word += 1 + original.size() / 2500)
        {
            // Each round starts from a fresh copy, so exactly one word differs from the good file.
            std::string bytes = original;
            constexpr uint32_t kDamage[] = {0x7FFFFFF0, 0xFFFFFFFC, 0x100, 1, 0};
            storeValue(bytes.data(), kDamage[word % std::size(kDamage)], word);
            test::WriteFile(path, bytes);
            m_log.Clear();
            // The root lives only inside this if, so the test no longer holds the tree when the
            // file is unloaded. Unloading is needed because the next round writes other bytes to
            // the same path.
            if (const RootPtr root = Show(Build(path)))
            {
                for (int frame = 0; frame < 4; ++frame)
                    Scene().animate(490.0f);
                if (!root->getCameras().empty())
                    DrawFrame();
            }
            refused += m_log.Contains("is damaged: ");
            Show(nullptr);
            Files().unload(path, true);
        }
        EXPECT_GT(refused, 50) << file;
    }
}

}  // namespace
