/*
 * Plays two small animation libraries on the nodes a and b and checks the positions that the
 * blending animators, snapshots, dictionaries and parametric controllers produce. Both libraries
 * move the nodes at constant speed, so an expected position is speed times played time times
 * weight. Each player gets its own animator over one shared animation set, and Play attaches an
 * animator to the root and advances the scene by a single step. The controllers are also asked
 * directly for the weights they give to their clips.
 */
#include "AnimationTest.h"

#include "ombrel/collada/animation/CAnimationPackage.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSnapshot.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorSynchronizedBlender.h"
#include "ombrel/collada/animation/animators/CSceneNodeAnimatorTrackBlender.h"

namespace
{

using namespace ombrel;
using namespace ombrel::collada;
using test::Near;

/// Library 0 moves a along X and b along Z by 0.01 a millisecond; library 1 moves a along Y by 0.1 and has b at Z = 7.
class Blending : public test::AnimationTest
{
protected:
    // Serve both as library numbers in the set and as child positions in a blender, so Blend has
    // to add the children in this order.
    static constexpr int kWalk = 0;
    static constexpr int kWave = 1;

    boost::intrusive_ptr<CSceneNodeAnimator> Player(int library) const
    {
        auto player = makeCounted<CSceneNodeAnimator>(m_set);
        player->setLibrary(library);
        player->setCurrentClip("slow");
        return player;
    }

    template <class Blender>
    boost::intrusive_ptr<Blender> Blend(float walkWeight, float waveWeight) const
    {
        auto blender = makeCounted<Blender>();
        blender->addAnimator(Player(kWalk));
        blender->addAnimator(Player(kWave));
        blender->setWeight(kWalk, walkWeight);
        blender->setWeight(kWave, waveWeight);
        return blender;
    }

    // The old animators go first, so that the new one alone moves the nodes. A fresh animator
    // starts at zero, which makes the step its playing time.
    void Play(const AnimatorPtr& animator, float stepMs)
    {
        m_root->removeAnimators();
        m_root->addAnimator(animator);
        Scene().animate(stepMs);
    }

    core::vector3df At(const char* node) const { return m_root->findChildByUID(node)->getPosition(); }

    // Built in this order, each from the ones before: the scene and the package come from the
    // database, and the set comes from the package.
    CColladaDatabase m_database{"package.bdae"};
    RootPtr m_root = Show(m_database.constructScene(Driver(), 0));
    boost::intrusive_ptr<CAnimationPackage> m_package =
        m_database.getFactory().createAnimationPackage(m_database, *getAnimationPackage(m_database.getRoot()));
    boost::intrusive_ptr<CAnimationSet> m_set = m_package->getAnimationSet();
};

TEST_F(Blending, SetDropsChannelsThatALibraryCannotDrive)
{
    EXPECT_EQ(m_set->getTrackCount(), 2);
    // The library is already in the set, so adding it again returns its existing number.
    EXPECT_EQ(m_set->addAnimationLibrary("walk.bdae"), kWalk);
    m_set->setKeepUnboundChannels(true);
    m_set->compile();
    EXPECT_EQ(m_set->getTrackCount(), 3);
    // That is room for three tracks of three 4-byte floats.
    EXPECT_EQ(m_set->getValueBufferSize(), 36u);
}

TEST_F(Blending, WeightsAreNormalisedUnlessAdditive)
{
    // The weights 0.5 and 1.5 become 0.25 and 0.75. After 400 ms the walk has a at X = 4 and the
    // wave at Y = 40, which gives 1 and 30; b gets 0.25 * 4 + 0.75 * 7 = 6.25.
    Play(Blend<CSceneNodeAnimatorBlender>(0.5f, 1.5f), 400.0f);
    EXPECT_TRUE(Near(At("a"), {1, 30, 0}));
    EXPECT_TRUE(Near(At("b"), {0, 0, 6.25f}));

    // Next to a vanishing weight, 0.3 is normalised to practically 1, so the walk shows in full.
    Play(Blend<CSceneNodeAnimatorBlender>(0.3f, 1e-8f), 400.0f);
    EXPECT_TRUE(Near(At("a"), {4, 0, 0}));
    // With no weight at all nothing is written: a stays where the previous animator left it and a
    // message is logged.
    Play(Blend<CSceneNodeAnimatorBlender>(0.0f, 0.0f), 100.0f);
    EXPECT_TRUE(Near(At("a"), {4, 0, 0}));
    EXPECT_TRUE(m_log.Contains("All blending weigths are null"));

    const auto additive = Blend<CSceneNodeAnimatorBlender>(1.0f, 0.5f);
    additive->setAdditive(true);
    // A relative child adds its change since its start. Its b rests at 7 and so adds nothing,
    // leaving the walk's 4, while a gains 0.5 * 40 = 20 along Y.
    static_cast<CSceneNodeAnimator&>(*additive->getAnimator(kWave)).setRelative(true);
    Play(additive, 400.0f);
    EXPECT_TRUE(Near(At("a"), {4, 20, 0}));
    EXPECT_TRUE(Near(At("b"), {0, 0, 4}));
}

TEST_F(Blending, TrackWeightsScaleTheSecondChild)
{
    const auto blender = Blend<CSceneNodeAnimatorTrackBlender>(1.0f, 1.0f);
    // One factor for each track, applied to the wave. Track a keeps an even mix of 4 and 40, so 2
    // and 20; for track b the wave drops out and the walk's 4 remains undiluted.
    blender->setTrackWeights(std::make_shared<std::vector<float>>(std::vector{1.0f, 0.0f}));
    Play(blender, 400.0f);
    EXPECT_TRUE(Near(At("a"), {2, 20, 0}));
    EXPECT_TRUE(Near(At("b"), {0, 0, 4}));
}

TEST_F(Blending, SnapshotHoldsTheLastPoseOfItsSource)
{
    const auto snapshot = makeCounted<CSceneNodeAnimatorSnapshot>(m_set);
    Play(snapshot, 100.0f);
    EXPECT_TRUE(Near(At("b"), {0, 0, 7}));
    snapshot->setSource(Blend<CSceneNodeAnimatorBlender>(1.0f, 1.0f));
    Scene().animate(400.0f);
    snapshot->setSource(nullptr);
    // Moved away by hand so that the next step shows the snapshot writing its held pose back. The
    // pose stays at 400 ms although another 400 ms pass.
    m_root->findChildByUID("a")->setPosition(0, 0, 0);
    Scene().animate(400.0f);
    EXPECT_TRUE(Near(At("a"), {2, 20, 0}));
}

TEST_F(Blending, SynchronisedClipsKeepTheirPhase)
{
    const auto blender = makeCounted<CSceneNodeAnimatorSynchronizedBlender>(m_set);
    // The parameter 5 lies midway between the first controller's two clips, so both weigh one
    // half.
    ASSERT_TRUE(m_package->getControllers().front()->apply(*blender, {5, 0, 0}));
    EXPECT_EQ(blender->getDuration(), 800.0f);
    Play(blender, 400.0f);
    // At 400 of 800 ms both clips are half way through, whatever their own lengths, and give 5 and
    // 13 along X.
    EXPECT_TRUE(Near(At("a"), {(5.0f + 13.0f) / 2, 0, 0}));
    blender->setInputCount(1);
    // A step of no time: the remaining clip has to show its own half-way pose at once.
    Scene().animate(0.0f);
    EXPECT_TRUE(Near(At("a"), {5, 0, 0}));
}

TEST_F(Blending, DictionariesChooseLibraryAndClip)
{
    const auto& dictionaries = m_package->getDictionaries();
    // An entry whose library or clip is missing still yields an identifier, the first clip of the
    // first library, and logs what it could not find.
    EXPECT_EQ(*dictionaries[0]->getClip("d-lost"), (SAnimationClipID{0, 0}));
    EXPECT_TRUE(m_log.Contains("BDAE \"X\" not found") && m_log.Contains("Clip \"gone\" not found"));
    EXPECT_EQ(dictionaries[1]->getClip("new"), nullptr);

    const auto player = Player(kWave);
    player->setAnimationDictionary(dictionaries[0]);
    // The name picks the library as well as the clip: this player began on the wave, yet a now
    // moves along X.
    EXPECT_EQ(player->setCurrentClip("a-slow"), 1);
    Play(player, 100.0f);
    EXPECT_TRUE(Near(At("a"), {1, 0, 0}));
    player->setAnimationDictionary(dictionaries[1]);
    Scene().animate(100.0f);
    // The new dictionary switches to the wave and starts it afresh: 100 ms at 0.1 make 10, where a
    // running time of 200 ms would make 20.
    EXPECT_TRUE(Near(At("a"), {0, 10, 0}));
}

TEST_F(Blending, ParametricControllersWeighTheirClips)
{
    // Weights left out of a row are zero. Worked for the triangle, controller 2: (0.2, 0.3) gives
    // 1 - 0.2 - 0.3 = 0.5 to the first corner and 0.2 and 0.3 to the others, whatever the third
    // coordinate. For the solid, controller 4, the coordinates are halved to 0.1, 0.2 and 0.3,
    // which leaves 0.4; a point outside it gets no clips at all.
    const struct
    {
        size_t controller;
        core::vector3df parameter;
        std::array<float, 4> weights;
    } cases[] = {
        {0, {2.5f, 9, 0}, {0.75f, 0.25f}},
        {0, {12, 0, 0}, {0, 1}},
        {1, {0, 1, 0}, {0.5f, 0.5f}},
        {1, {1, 0, 0}, {0.5f, 0, 0.5f}},  // the arc through 0
        {1, {-1, -0.1f, 0}, {0, 1}},      // off the arcs
        {2, {0.2f, 0.3f, 5}, {0.5f, 0.2f, 0.3f}},
        {2, {0.25f, -3, 0}, {0.75f, 0.25f}},
        {2, {2, -1, 3}, {0, 1}},  // beyond a corner, as near two edges: clamped to the corner by the first
        {3, {1, 2, 1}, {0.25f, 0.5f, 0.25f}},
        {3, {3, 1, -2}, {0.75f, 0.25f}},
        {4, {0.2f, 0.4f, 0.6f}, {0.4f, 0.1f, 0.2f, 0.3f}},
        {4, {1.9f, 1.9f, 0}, {}},
        {5, {0.5f * std::cos(3.5f), 0.5f * std::sin(3.5f), 0.2f}, {0.4f, 0.25f, 0.25f, 0.1f}},  // past the half turn
    };
    ASSERT_EQ(m_package->getControllers().size(), 6u);
    for (const auto& each : cases)
    {
        std::array<float, 4> weights{};
        // The controller lists the clips that count, by entry number. Entries it leaves out stay
        // zero here and are compared as such; an entry past the fourth makes at() throw.
        for (const auto& clip : m_package->getControllers()[each.controller]->computeWeights(each.parameter).clips)
            weights.at(clip.entry) = clip.weight;
        for (size_t entry = 0; entry < weights.size(); ++entry)
            EXPECT_NEAR(weights[entry], each.weights[entry], 1e-4f) << "case " << &each - cases << ", entry " << entry;
    }
}

}  // namespace
