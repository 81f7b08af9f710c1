/*
 * Draws small scenes and checks the pictures and draw counts against each other or against colours
 * worked out by hand. The culling and batching tests share one pattern: AddScenery() builds the
 * content, LookAround() takes a plain series of frames, and the same views are drawn again with
 * the feature on. Fewer draws are then expected, with the same or nearly the same pixels. The
 * remaining tests cover the order of the render lists, blending, the sky box and terrain. The
 * camera, the root and the materials come from the base fixture, and changes to the camera last
 * until the test ends.
 */
#include "SceneTest.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"
#include "ombrel/scene/batch/SBatchMeshCompiler.h"
#include "ombrel/scene/nodes/CBillboardSceneNode.h"
#include "ombrel/scene/nodes/CSkyBoxSceneNode.h"
#include "ombrel/scene/terrain/CTerrainSceneNode.h"

namespace ombrel::scene
{
namespace
{

using test::CountDifferentPixels;
using video::E_BUFFER_USAGE;

class Drawing : public SceneTest
{
protected:
    /// 64 turned cubes around the camera, of two textures and a blended material, and a large sphere.
    SceneNodePtr AddScenery()
    {
        MaterialPtr materials[] = {BuiltIn(video::EMT_UNLIT_TEXTURED), BuiltIn(video::EMT_UNLIT_TEXTURED), blended};
        materials[0]->setTexture(device.CreateTexture(2, 1, std::array{kRed, video::kWhite}));
        materials[1]->setTexture(device.CreateTexture(2, 1, std::array{kGreen, kBlue}));
        constexpr uint32_t kTextured = kColored | attributeMask(video::EVA_TEXCOORD0);

        const auto scenery = Add(root);
        for (int i = 0; i < 64; ++i)
        {
            // Green falls by 2 per cube, from 255 to 129 at the last, so neighbours can be told
            // apart. The alpha of 128 is there for the blended third of the cubes.
            const auto mesh = createCubeMesh(kTextured, driver, vector3df(2.0f), {}, {255, 255 - 2 * i, 255, 128});
            mesh->setMaterial(0, materials[i % 3], nullptr);
            // A grid of 8 by 8 cubes, 6 apart: x runs from -21 to 21 and z from -11 to 31, while y
            // cycles through -2 to 2. Cube 10 stands at (-9, -2, -5).
            const vector3df place(i % 8 * 6 - 21, i % 5 - 2, i / 8 * 6 - 11);
            Add<CMeshSceneNode>(*scenery, mesh, i, place, core::quaternion::fromEuler({0.3f * i, 0.7f * i, 0}));
        }
        const auto sphere = createSphereMesh(kTextured, driver, 20.0f, 24, 12);
        sphere->setMaterial(0, materials[1], nullptr);
        Add<CMeshSceneNode>(*scenery, sphere, 0, vector3df(0, -26, 0));
        manager.animate(0.0f);
        return scenery;
    }

    // Turns the camera in eight steps of 0.8 radians, looking slightly down. The last step is at
    // 5.6, just short of a full turn, so no view is repeated. The views depend only on the
    // camera's position, so two series from one place can be compared frame by frame.
    std::vector<SFrame> LookAround()
    {
        std::vector<SFrame> frames;
        for (int step = 0; step < 8; ++step)
        {
            camera->setTarget(camera->getPosition() + vector3df(std::sin(0.8f * step), -0.2f, std::cos(0.8f * step)));
            frames.push_back(Draw());
        }
        return frames;
    }

    // Compiles the subtree into one batch mesh by drawing it into the compiler, then puts a
    // segmented node in its place. The configuration must come before that drawing, as it decides
    // how the geometry is cut into segments. The source is hidden afterwards, or it would be drawn
    // a second time along with the batch. A caller that wants it back must make it visible and
    // remove the batch node.
    boost::intrusive_ptr<CBatchMesh> Batch(const SceneNodePtr& scenery,
                                           const std::function<void(CSegmentBatchDriver&)>& configure = {},
                                           uint32_t vertexBytes = 1 << 20, bool whole = false)
    {
        const auto mesh = makeCounted<CBatchMesh>();
        SBatchMeshCompiler compiler(driver, manager, *mesh, vertexBytes, 1 << 18);
        if (configure)
            configure(compiler.getBatchDriver());
        manager.drawSubtreeIntoTarget(scenery, compiler);
        scenery->setVisible(false);
        const auto usage = whole ? E_BUFFER_USAGE::None : E_BUFFER_USAGE::Dynamic;
        Add<CSegmentedMeshSceneNode<>>(root, -1, driver, mesh, usage, 64, whole, whole)->initBatches();
        return mesh;
    }
};

TEST_F(Drawing, CullingChangesDrawCountsButNoPixel)
{
    const SceneNodePtr scenery = AddScenery();
    const std::function<void()> projections[] = {[] {}, [&] { camera->setFarPlaneInfinite(true); },
                                                 [&] {
                                                     camera->setOrthogonal(true);
                                                     camera->setMagY(6.0f);
                                                 }};
    // The projections add up, since the camera is not reset: the orthogonal case keeps the
    // infinite far plane. Each one therefore gets its own unculled frames to compare with.
    for (const auto& chooseProjection : projections)
    {
        chooseProjection();
        const auto drawWith = [&](E_CULLING_TYPE type) {
            for (ISceneNode* child : scenery->getChildren())
                child->setAutomaticCulling(type);
            return LookAround();
        };
        const std::vector<SFrame> unculled = drawWith(ECT_OFF);
        for (const E_CULLING_TYPE type : {ECT_BOX, ECT_FRUSTUM_BOX, ECT_FRUSTUM_BOX_3})
        {
            const std::vector<SFrame> culled = drawWith(type);
            for (size_t i = 0; i < culled.size(); ++i)
            {
                // 64 cubes and the sphere, each one draw.
                EXPECT_EQ(unculled[i].draws, 65u);
                // The plain box test is only held to drawing no more than everything, whereas the
                // frustum tests must drop at least 25 of the 65.
                EXPECT_LE(culled[i].draws, type == ECT_BOX ? 65u : 40u);
                EXPECT_EQ(CountDifferentPixels(*culled[i].image, *unculled[i].image, 0), 0) << type << " " << i;
            }
        }
    }
}

TEST_F(Drawing, SubtreeIsDecidedByItsRoot)
{
    const auto group = Add(root);
    AddCube(*group, {100, 0, 0}, kRed, solid);
    AddCube(*group, {}, kRed, solid);
    // One cube is 100 units to the side and is culled on its own, which leaves the one at the
    // origin.
    EXPECT_EQ(Draw().draws, 1u);
    group->setAutomaticCulling(ECT_FRUSTUM_BOX);
    // The group is now tested once for the whole subtree, so the far cube is drawn along with it.
    EXPECT_EQ(Draw().draws, 2u);
    EXPECT_EQ(manager.getStatistics().tested, 1);
    group->setPosition(-100, 0, 0);
    // The cube at local x 100 now stands at 0, in view, yet nothing is drawn. The group's own
    // place decides, not where its children are.
    EXPECT_EQ(Draw().draws, 0u);
}

TEST_F(Drawing, BatchingChangesDrawCountsButNotThePicture)
{
    struct SCase
    {
        std::function<void(CSegmentBatchDriver&)> configure;
        uint32_t vertexBytes;
        bool whole;
    };
    const SCase cases[] = {{{}, 1 << 20, false},
                           {[](auto& batcher) {
                                batcher.setGridSegmentation({10, core::kFloatMax, 10});
                            },
                            1 << 20, true},
                           {[](auto& batcher) { batcher.setClusterSegmentation(2000); }, 8000, false}};
    const SceneNodePtr scenery = AddScenery();
    const std::vector<SFrame> plain = LookAround();
    for (const SCase& batching : cases)
    {
        // The previous round left the scenery hidden, and the compiler needs it visible again.
        scenery->setVisible(true);
        const auto mesh = Batch(scenery, batching.configure, batching.vertexBytes, batching.whole);
        // Without a configuration each mesh stays one segment, which makes 65. The grid and the
        // clusters cut meshes up, so both must give more.
        EXPECT_EQ(mesh->getSegmentCount() > 65, bool(batching.configure));
        // With room for 1 MiB of vertices there is one buffer for each of the three materials. At
        // 8000 bytes the geometry has to spread over more.
        EXPECT_EQ(mesh->getMeshBufferCount() == 3, batching.vertexBytes == 1 << 20);

        const std::vector<SFrame> batched = LookAround();
        for (size_t i = 0; i < plain.size(); ++i)
        {
            EXPECT_GT(plain[i].draws, 8u);
            EXPECT_LE(batched[i].draws, mesh->getSolidBatchCount() + (mesh->getMeshBufferCount() == 3 ? 1 : 5));
            // Vertices that are transformed on the CPU may round an edge pixel the other way.
            EXPECT_LE(CountDifferentPixels(*batched[i].image, *plain[i].image), 4) << i;
        }
        // The batch has to go before the next round, or it would be drawn together with the
        // following one.
        manager.getSceneNodeFromType(ESNT_BATCH)->remove();
    }
}

TEST_F(Drawing, BatchFollowsEveryChangeOfTheVisibleSet)
{
    const auto scenery = Add(root);
    for (int i = 0; i < 4; ++i)
        AddCube(*scenery, {i * 2.0f, 0, 0}, kRed, solid);
    manager.animate(0.0f);
    const auto mesh = Batch(scenery);

    // The two sets have the same size, sum and exclusive or.
    const auto drawOnly = [&](uint32_t a, uint32_t b) {
        for (uint32_t id = 0; id < 4; ++id)
            mesh->setSegmentVisible(id, id == a || id == b);
        return Draw();
    };
    const SFrame first = drawOnly(1, 2);
    // Both pairs sum to 3, and 1 ^ 2 and 0 ^ 3 are both 3 too. A batch that recognised a change by
    // such a digest would go on drawing cubes 1 and 2 here.
    EXPECT_GT(CountDifferentPixels(*first.image, *drawOnly(0, 3).image), 50);
    EXPECT_EQ(CountDifferentPixels(*first.image, *drawOnly(1, 2).image), 0);
}

TEST_F(Drawing, TransparentThingsBlendFromBackToFront)
{
    const auto addPane = [&](float z, video::SColor color) {
        color.A = 128;
        const auto pane =
            Add<CBillboardSceneNode>(root, driver, 0, vector3df(0, 0, z), core::dimension2df(2, 2), color, color);
        pane->setMaterial(blended);
        return pane;
    };
    // The panes are added in neither depth order, so the picture is right only if they are sorted.
    const auto red = addPane(2, kRed);
    addPane(-2, kBlue);
    addPane(0, kGreen);
    // Each pane covers about half of what is behind it. Blue is farthest and is halved twice more,
    // from 128 to 64 to 32; green is halved once to 64, and red on top keeps 128.
    EXPECT_TRUE(ColorsMatch(Draw().Center(), {128, 64, 32}));
    camera->setPosition(0, 0, -10);
    EXPECT_TRUE(ColorsMatch(Draw().Center(), {32, 64, 128}));
    red->setColor({255, 255, 0, 128});
    // Red is the farthest pane from this side. Turned yellow, it adds 32 to green after two
    // halvings: 64 + 32 is 96.
    EXPECT_TRUE(ColorsMatch(Draw().Center(), {32, 96, 128}));
}

TEST_F(Drawing, ListsRunInTheirOrder)
{
    struct CProbe : CEmptySceneNode
    {
        void renderInternal(int32_t data) override { drawn.push_back(data); }
        std::vector<int32_t> drawn;
    };
    const auto probe = Add<CProbe>(root);
    const auto add = [&](int32_t data, E_RENDER_LIST list, const MaterialPtr& material = nullptr,
                         int32_t layer = kNodeLayer) {
        return manager.addToRenderList(*probe, 0, material.get(), data, list, nullptr, layer);
    };
    // The data of each entry is its expected place in the run, and the entries are added in
    // reverse. ERL_AUTOMATIC chooses by material: the blended entry runs last, and the solid one
    // comes between the light and the second solid list.
    add(11, ERL_AUTOMATIC, blended);
    add(10, ERL_TRANSPARENT, blended, 5);
    add(9, ERL_AFTER_SHADOWS);
    add(8, ERL_AFTER_SHADOWS);
    add(7, ERL_SHADOW_VOLUME);
    add(6, ERL_SKY_BOX);
    add(5, ERL_SECOND_SOLID);
    add(4, ERL_AUTOMATIC, solid);
    add(3, ERL_LIGHT);
    add(2, ERL_CAMERA);
    add(1, ERL_BEFORE_CAMERA);
    // A second entry with the same node, data and list is refused, as is ERL_NONE.
    EXPECT_FALSE(add(2, ERL_CAMERA));
    EXPECT_FALSE(add(0, ERL_NONE));
    Draw();
    // The second frame must add nothing: the entries are used up by the first, so the probe still
    // holds eleven.
    Draw();
    EXPECT_THAT(probe->drawn, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST_F(Drawing, SkyBoxFollowsTheCameraBehindEverything)
{
    const auto plain = [&](video::SColor color) { return device.CreateTexture(1, 1, std::array{color}); };
    Add<CSkyBoxSceneNode>(root, driver, CSkyBoxSceneNode::STextures{.top = plain(kBlue), .negativeZ = plain(kGreen)});
    AddCube(root, {}, kRed, solid);
    camera->setPosition(0, 0, 30);
    const SFrame ahead = Draw();
    EXPECT_EQ(ahead.Center(), kRed);
    // Beside the cube the face towards negative z shows, although the camera has moved 30 units
    // from the origin.
    EXPECT_EQ(ahead.image->getPixel(40, 40), kGreen);
    camera->setTarget({0, 100, 30});
    // Looking straight up from the new position leaves the cube out of view and fills the centre
    // with the top face.
    EXPECT_EQ(Draw().Center(), kBlue);
    camera->setOrthogonal(true);
    EXPECT_EQ(Draw().Center(), kBlue);
}

TEST_F(Drawing, TerrainThinsOutWithoutCracks)
{
    const auto terrain = Add<CTerrainSceneNode>(root, manager.getFileSystem(), -1, kColored, 5, 9);
    ASSERT_TRUE(terrain->loadHeightMap(manager.getFileSystem()->openFile(test::Fixture("ramp.png")), kGreen));
    terrain->getMesh()->setMaterial(0, solid, nullptr);
    // Samples 0 to 64 along a side, one unit apart, end at 64.
    EXPECT_TRUE(Near(terrain->getBoundingBox().Max, vector3df(64.0f)));
    camera->setPosition(60, 12, 4);
    camera->setTarget({40, 24, 30});
    EXPECT_EQ(Draw().Center(), kGreen);

    // On a closed surface every inner edge is run once in each direction.
    CTerrainPatches patches(65, 9, 5);
    std::vector<vector3df> grid;
    for (int i = 0; i < 65 * 65; ++i)
        grid.emplace_back(i / 65, 0, i % 65);
    patches.measure(grid, vector3df(1.0f));
    // Levels are chosen for a viewer at the origin, a corner of the grid, so patches at different
    // distances can meet with different levels.
    patches.selectLevels({}, patches.getBoundingBox());
    std::vector<uint32_t> indices;
    patches.generateIndices(indices);
    // Shows that the surface really was thinned out. At full detail the seams between levels,
    // which the edge count is about, would not occur.
    EXPECT_LT(indices.size(), patches.getMaxIndexCount() / 3);

    std::map<std::pair<uint32_t, uint32_t>, int> balance;
    for (size_t i = 0; i < indices.size(); ++i)
    {
        const uint32_t from = indices[i];
        // The next corner of the same triangle, wrapping at its end: index 5 is followed by index
        // 3.
        const uint32_t to = indices[i / 3 * 3 + (i + 1) % 3];
        // Both directions of an edge share one key; running upwards adds 1 and downwards takes 1
        // away. Where a coarse edge from a to c meets fine edges through b, the three have
        // different keys and none of them cancels, which reveals the crack.
        balance[std::minmax(from, to)] += (from < to) - (from > to);
    }
    // Rows and columns run from 0 to 64, and both ends give 0 modulo 64. Edges on the rim belong
    // to a single triangle, so they may stay unbalanced.
    const auto isOnBorder = [](uint32_t vertex) { return vertex / 65 % 64 == 0 || vertex % 65 % 64 == 0; };
    for (const auto& [edge, count] : balance)
        EXPECT_TRUE(count == 0 || (isOnBorder(edge.first) && isOnBorder(edge.second)))
            << edge.first << " " << edge.second;
}

}  // namespace
}  // namespace ombrel::scene
