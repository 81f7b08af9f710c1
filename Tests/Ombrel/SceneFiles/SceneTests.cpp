/*
 * Builds scenes from .bdae fixtures and checks them in two ways: by asking the nodes, lights,
 * cameras and materials under the root for their values, and by drawing frames and comparing
 * sampled colours. Where a picture is judged, the root goes through Show before DrawFrame, and
 * ColorAt reads the result afterwards. Some tests pass their own factory to Build, whose answers
 * change what gets built from the same file. Messages logged on the way are read back from m_log,
 * so that failed parts of a scene can be checked by their text.
 */
#include "SceneFileTest.h"
#include "ombrel/collada/CForwardingColladaFactory.h"
#include "ombrel/collada/nodes/CCommandSceneNode.h"
#include "ombrel/collada/nodes/CScreenSpriteSceneNode.h"
#include "ombrel/scene/lod/ILODSelector.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/material/CLight.h"
#include "ombrel/video/texture/ITexture.h"

using namespace ombrel;
using namespace ombrel::collada;
using core::vector3df;
using test::ColorsMatch;
using video::SColor;

namespace
{

constexpr SColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

using SceneConstruction = test::SceneFileTest;

// The expected file is a plain run of raw float matrices without a header; matrix i belongs to the
// node whose UID is "n" followed by i.
TEST_F(SceneConstruction, WorldMatricesMatchNumPy)
{
    const RootPtr root = Build("hierarchy.bdae");
    const std::string expected = test::ReadFile(test::Fixture("hierarchy.matrices"));
    // The file size sets the number of nodes checked: with 64-byte matrices, 640 bytes cover n0 to
    // n9. A trailing piece shorter than a matrix is ignored, and an empty file would check
    // nothing.
    for (size_t i = 0; i < expected.size() / sizeof(core::matrix4f); ++i)
    {
        core::matrix4f matrix;
        // Copying the bytes avoids reading floats through a pointer into a string, which need not
        // be aligned for them.
        std::memcpy(matrix.data(), &expected[i * sizeof(matrix)], sizeof(matrix));
        const core::matrix4f& world = root->findChildByUID("n" + std::to_string(i))->getWorldTransform();
        for (size_t k = 0; k < 16; ++k)
            EXPECT_NEAR(world[k], matrix[k], 1e-4f) << i;
    }
}

TEST_F(SceneConstruction, DrawsAHierarchyWithTexturesALightABillboardASkinAndAMorph)
{
    Show(Build("parts/showcase.bdae"));
    DrawFrame();
    DrawFrame();  // A billboard follows the view of the frame before.
    // Saved ahead of the checks, so that the picture is there to look at when one of them fails.
    // The result is not checked: a failed write does not fail the test.
    test::SavePng(*m_picture, test::Fixture("showcase.png"));

    EXPECT_TRUE(ColorsMatch(ColorAt(-2.5f, 2.5f), kRed)) << m_log.Text();
    EXPECT_TRUE(ColorsMatch(ColorAt(-1.5f, 2.5f), kGreen));
    EXPECT_TRUE(ColorsMatch(ColorAt(-2.5f, 1.5f), kBlue));
    EXPECT_TRUE(ColorsMatch(ColorAt(-0.9f, 2.5f), video::kBlack));
    // The cosine of 60 degrees is 0.5, which takes a white channel from 255 to about 128; green is
    // expected at half of that again.
    EXPECT_TRUE(ColorsMatch(ColorAt(2.5f, 1.5f), SColor(128, 64, 128)));  // white, lit at 60 degrees
    EXPECT_TRUE(ColorsMatch(ColorAt(2.0f, -2.0f), kGreen));               // its parent faces away
    EXPECT_TRUE(ColorsMatch(ColorAt(0.95f, 0.4f), SColor(0, 64, 0)));     // the flag's top right, lit, has moved here
    EXPECT_TRUE(ColorsMatch(ColorAt(-0.6f, 0.4f), video::kBlack));
    EXPECT_TRUE(ColorsMatch(ColorAt(-3.7f, -1.5f), kBlue));  // beyond the panel's size at rest
}

TEST_F(SceneConstruction, BuildsEveryKindOfNodeFromItsRecord)
{
    const RootPtr root = Build("parts/kinds.bdae");
    // The static cast checks nothing at run time, so the fixture must keep a node of this class
    // under the name.
    const auto lampNode = boost::static_pointer_cast<CSceneNode>(root->findChildByName("Lamp"));
    EXPECT_STREQ(lampNode->getUID(), "lamp-node");
    EXPECT_STREQ(lampNode->getScopeID(), "joint");
    EXPECT_EQ(lampNode->getExtraDataWord(), 77u);

    const video::CLight& lamp = *root->findLight("lamp")->getLight();
    EXPECT_EQ(lamp.type, video::ELT_SPOT);
    // 0.50196 is 128 / 255, a colour byte turned into a float.
    EXPECT_NEAR(lamp.diffuseColor.G, 0.50196f, 1e-5f);
    EXPECT_EQ(lamp.attenuation, vector3df(1, 2, 3));
    EXPECT_EQ(lamp.outerConeAngle, 20.0f);
    EXPECT_EQ(root->findLight("lamp")->getRenderingLayer(), 5);
    // The pair of blue values shows that this light's colour went into the ambient term and left
    // the diffuse one at zero.
    EXPECT_EQ(root->findLight("sky")->getLight()->ambientColor.B, 1.0f);
    EXPECT_EQ(root->findLight("sky")->getLight()->diffuseColor.B, 0.0f);

    const CColladaCameraSceneNode& camera = *root->findCamera("LENS");
    EXPECT_TRUE(camera.isOrthogonal());
    EXPECT_EQ(camera.getMagY(), 3.0f);
    EXPECT_EQ(camera.getUpVector(), vector3df(0, 0, 1));
    // Compares node identity: the camera's target must be the very node found above, not one that
    // merely stands in the same place.
    EXPECT_EQ(camera.getTargetNode(), lampNode);

    const auto command = boost::static_pointer_cast<CCommandSceneNode>(root->findChildByType(ESNT_COLLADA_COMMAND));
    EXPECT_EQ(command->getArgument().view(), "now");
    EXPECT_EQ(root->findChildByUID("car_fine")->getRenderingLayer(), 2);
    EXPECT_EQ(root->getBoundingBox().Max.Y, 6.0f);
    // A point at X = Z = 1 lies sqrt(1 + 1) = 1.414 from the Y axis, and turning about that axis
    // leaves its height of 1 alone.
    EXPECT_TRUE(nearlyEqual(root->findChildByUID("flag")->getBoundingBox().Max, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}));
}

TEST_F(SceneConstruction, TakesMeshesMaterialsAndEffectsFromOtherFiles)
{
    const RootPtr root = Build("parts/kinds.bdae");
    for (const char* node : {"guest_rim", "pair_pair"})
    {
        const auto material = root->findChildByUID(node)->getMaterial(0);
        EXPECT_EQ(material->getRenderer()->getName(), "Plain") << node;
        // Fatal, because the next line dereferences the texture.
        ASSERT_TRUE(material->getTexture()) << node;
        EXPECT_EQ(material->getTexture()->getWidth(), 32u);
    }
}

// A part that fails to attach must leave the rest of the scene usable and a message in the log, so
// both the surviving nodes and the three messages are checked.
TEST_F(SceneConstruction, AttachesExternalScenesUpToTheFirstMissingOne)
{
    const RootPtr root = Show(Build("parts/host.bdae"));
    EXPECT_EQ(root->findChildByUID("wheel_rim")->getWorldPosition(), vector3df(1, 0, 0));
    EXPECT_EQ(root->findChildByUID("bar")->getParent(), root->findChildByUID("hook"));
    EXPECT_TRUE(root->findChildByUID("bar")->isEffectivelyVisible());
    // The node whose binding target does not exist can still be found by its UID, but must not be
    // visible.
    EXPECT_FALSE(root->findChildByUID("load")->isEffectivelyVisible());
    EXPECT_EQ(root->getChildren().size(), 4u);
    for (const char* message : {"Binding [load] to [nowhere] failed", "External file [missing.bdae] not found",
                                "geometry file not found: none.bdae"})
        EXPECT_TRUE(m_log.Contains(message)) << message;
}

// Without a driver the lookup finds nothing as long as nobody has asked for the material with one.
// The second request must return the same object as the first, and the root must not keep the
// material alive by itself.
TEST_F(SceneConstruction, ARootListsAMaterialOnlyWhileSomebodyUsesIt)
{
    RootPtr root = Build("parts/library.bdae");
    EXPECT_FALSE(root->getMaterial("green", nullptr));
    auto green = root->getMaterial("green", &Driver());
    EXPECT_EQ(root->getMaterial("green", &Driver()), green);
    green.reset();
    // Dropping the last handle to "green" takes it off the list; the one entry left is a different
    // material, which is fetched by index next.
    EXPECT_EQ(root->getMaterialCount(), 1u);

    const auto survivor = root->getMaterial(0);
    // The material outlives its root here, so its pointer back to the owner has to be cleared or
    // it would dangle.
    root.reset();
    EXPECT_EQ(survivor->getOwner(), nullptr);
}

TEST_F(SceneConstruction, AnOnlyInstanceCanTakeItsNodesPlace)
{
    struct Replacing : CColladaFactory
    {
        // Says yes for whatever node it is asked about, yet "Lamp" and "trigger" are expected to
        // stay plain nodes. The answer is therefore a permission, and the builder still decides
        // whether a node can be replaced.
        bool isNodeReplacedByInstance(const Database&, const SNode&) override { return true; }
    } target;
    // Going through the forwarding factory tests that layer as well: the override above is reached
    // if the question is passed on to the target.
    CForwardingColladaFactory factory(target);

    const RootPtr root = Build("parts/kinds.bdae", &factory);
    EXPECT_EQ(root->findChildByName("car")->getType(), ESNT_COLLADA_MESH);
    EXPECT_EQ(root->findChildByName("car")->getPosition(), vector3df(0, 5, 0));
    // The replaced node's id has to survive as an alias. The index depends on the order in which
    // aliases are recorded for this fixture.
    EXPECT_EQ(root->getNodeAliases()[1].id.view(), "car");
    for (const char* kept : {"Lamp", "trigger"})
        EXPECT_EQ(root->findChildByName(kept)->getType(), ESNT_COLLADA_NODE) << kept;
}

TEST_F(SceneConstruction, LevelsOfDetailFollowTheCameraAndTheFactorysSelection)
{
    struct Selecting : CColladaFactory
    {
        SLevelSelection getLodTreeSelection(const Database&, const SNode&, const SLodTreeInstance&) override
        {
            return {mask};
        }
        SLevelSelection getLodMeshSelection(const Database&, const SNode&, const SLodMeshInstance&) override
        {
            return {mask};
        }
        // Read at the moment a selection is asked for, so it must be set before Build; one factory
        // then serves all the cases.
        uint32_t mask = 0;
    } factory;
    // Bit n of the mask keeps level n. 0b101 drops level 1, and the finer level 0 takes over its
    // range, hence red, red, blue instead of red, green, blue.
    const std::pair<uint32_t, std::array<SColor, 3>> cases[] = {{UINT32_MAX, {kRed, kGreen, kBlue}},
                                                                {0b101, {kRed, kRed, kBlue}}};
    for (const char* file : {"parts/lod-meshes.bdae", "parts/lod-tree.bdae"})
    {
        for (const auto& [mask, colors] : cases)
        {
            factory.mask = mask;
            const RootPtr root = Show(Build(file, &factory));
            // Checks both directions at once: the selector must exist with the partial mask and
            // must be absent with the full one.
            EXPECT_EQ(root->getLODSelector("ranges_5_0") != nullptr, mask == 0b101);
            // The camera stands at 5, 25, 15 and 5 units, so one move jumps across the middle
            // level and the others come back through it.
            for (const int step : {0, 2, 1, 0})
            {
                root->findChildByUID("eye")->setPosition(0, 0, 5.0f + 10 * step);
                DrawFrame();
                // Judging the second frame allows for a switch of level that shows one frame late.
                DrawFrame();
                EXPECT_TRUE(ColorsMatch(ColorAt(0, 0), colors[step])) << file << ' ' << mask << ' ' << step;
            }
        }
    }
    // The fixture outlives this body but the local factory does not, so the scene on show is
    // replaced with none first.
    Show(nullptr);
}

TEST_F(SceneConstruction, ASpriteShowsThroughWallsUntilTheApplicationHidesIt)
{
    const RootPtr root = Show(Build("parts/sprite.bdae"));
    DrawFrame();
    EXPECT_TRUE(ColorsMatch(ColorAt(0, 0), kBlue));
    EXPECT_TRUE(ColorsMatch(ColorAt(3, 3), kRed));

    static_cast<CScreenSpriteSceneNode&>(*root->findChildByName("glare"))
        .setOcclusionTest([](const vector3df& sprite, const vector3df& eye) { return sprite.Z < 0 && eye.Z > 0; });
    DrawFrame();
    EXPECT_TRUE(ColorsMatch(ColorAt(0, 0), kRed));
}

TEST_F(SceneConstruction, AnUprightBillboardOnlySwingsAboutItsAxis)
{
    const RootPtr root = Show(Build("parts/kinds.bdae"));
    // Seen from the origin the camera lies at (3, -4) in X and Z, a distance of 5, which gives the
    // direction (0.6, 0, -0.8) expected below. Its height of 7 must not tilt the billboard.
    const auto camera = makeCounted<scene::CCameraSceneNode>(-1, vector3df(3, 7, -4), vector3df());
    root->addChild(camera);
    Scene().setCurrentCamera(camera);
    DrawFrame();
    DrawFrame();

    const core::matrix4f& world = root->findChildByUID("flag")->getWorldTransform();
    EXPECT_TRUE(nearlyEqual(world.getAxis(1), {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(nearlyEqual(world.getAxis(2), {0.6f, 0, -0.8f}, 1e-5f));
}

}  // namespace
