/*
 * Tests the questions a scene can be asked: what lies under a pixel, what a segment or a moving
 * ellipsoid hits, which level of detail to show and what is visible from a place. The data is made
 * by hand, with CTriangleList giving the collision tests their floors and MakeTwoCells() packing a
 * tiny visibility set, so the expected values can be worked out on paper.
 */
#include "SceneTest.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/collision/CSceneCollisionManager.h"
#include "ombrel/scene/lod/CLODSceneNode.h"
#include "ombrel/scene/lod/CProjectedAreaLODSelector.h"
#include "ombrel/scene/lod/CRangeLODSelector.h"
#include "ombrel/scene/nodes/CTrackingCameraSceneNode.h"
#include "ombrel/scene/pvs/CPVSManagedData.h"

namespace ombrel::scene
{
namespace
{

using Query = SceneTest;

struct CTriangleList : ITriangleSelector
{
    size_t getTriangleCount() const override { return triangles.size(); }
    // The box is compared with the triangles as stored, and the transform is applied only to those
    // written out. The caller's span needs room for up to getTriangleCount() triangles.
    size_t getTriangles(std::span<core::triangle3df> out, const core::aabbox3df& box,
                        const core::matrix4f* transform) const override
    {
        const core::matrix4f matrix = transform ? *transform : core::matrix4f();
        size_t count = 0;
        for (const core::triangle3df& t : triangles)
            if (box.intersects(t.getBoundingBox()))
                out[count++] = {matrix.transformPoint(t.A), matrix.transformPoint(t.B), matrix.transformPoint(t.C)};
        return count;
    }

    // One triangle stands for the floor. Its corners are ordered so that (B - A) x (C - A) points
    // up: for size 1 that is (1, 0, 2) x (2, 0, 0) = (0, 4, 0).
    void addFloor(float y, float size) { triangles.push_back({{-size, y, -size}, {0, y, size}, {size, y, -size}}); }

    std::vector<core::triangle3df> triangles;
};

TEST_F(Query, PickingInvertsProjection)
{
    CSceneCollisionManager& collisions = manager.getSceneCollisionManager();
    const auto cube = AddCube(root, {3, 2, 0}, kRed, solid);
    AddCube(root, {6, 4, -10}, kGreen, solid);
    camera->setFOV(core::kHalfPi);
    const SFrame frame = Draw();

    // The cube is 10 in front of the camera, where a 90 degree view spans 10 units over the 48
    // pixels of half the height, so 3 and 2 units make 14.4 and 9.6 pixels. The green cube is
    // twice as far along the same ray, so picking has to prefer the nearer one.
    const core::vector2di pixel = collisions.getScreenCoordinatesFrom3DPosition({3, 2, 0});
    EXPECT_EQ(pixel, core::vector2di(64 + 14, 48 - 10));
    EXPECT_EQ(frame.image->getPixel(pixel.X, pixel.Y), kRed);
    EXPECT_EQ(collisions.getSceneNodeFromScreenCoordinatesBB(pixel), cube);
    EXPECT_EQ(collisions.getScreenCoordinatesFrom3DPosition({0, 0, 20}), CSceneCollisionManager::kOffScreen);
}

TEST_F(Query, SegmentHitsTheNearestTriangleAndEllipsoidSlides)
{
    CSceneCollisionManager& collisions = manager.getSceneCollisionManager();
    CTriangleList floors;
    // The farther floor is added first, so returning the first hit in the list instead of the
    // nearest would fail.
    floors.addFloor(-2, 1);
    floors.addFloor(0, 100);
    EXPECT_TRUE(Near(collisions.getCollisionPoint({{0, 5, 0}, {0, -5, 0}}, &floors)->point, {}));
    EXPECT_FALSE(collisions.getCollisionPoint({{0, 5, 0}, {0, 1, 0}}, &floors));

    // Unhindered, the centre would end at height 3 - 2 = 1. The floor holds it at 2, the vertical
    // radius, while the sideways 4 is kept in full. Gravity then finds the floor at once, unlike
    // in the last case, which starts at height 9.
    const vector3df radius(1, 2, 1);
    const auto landed =
        collisions.getCollisionResultPosition(&floors, {0, 3, 0}, radius, {4, -2, 0}, 0.001f, {0, -0.5f, 0});
    EXPECT_TRUE(Near(landed.position, {4, 2, 0}, 0.01f));
    EXPECT_FALSE(landed.falling);
    EXPECT_TRUE(collisions.getCollisionResultPosition(&floors, {0, 9, 0}, radius, {}, 0.001f, {0, -1, 0}).falling);
}

TEST_F(Query, TrackingCameraTurnsToItsNode)
{
    const auto tracker = Add<CTrackingCameraSceneNode>(root, -1, vector3df(5, 5, 0));
    tracker->setTargetNode(AddCube(root, {-3, 1, 2}, kRed, solid));
    manager.setCurrentCamera(tracker);
    EXPECT_EQ(Draw().Center(), kRed);
    tracker->setTargetNode(nullptr);
    EXPECT_EQ(Draw().Center(), kRed);
}

TEST_F(Query, ProjectedAreaIsTheSameFromEverySide)
{
    camera->setFOV(core::kHalfPi);
    camera->setAspectRatio(1.0f);
    const core::aabbox3df box(vector3df(-1.0f), vector3df(1.0f));
    std::vector<float> areas[4];  // by the number of faces in view
    // The three base 3 digits of i give each axis -1, 0 or 1, so the squared length counts the
    // faces in view. i = 14 gives (1, 0, 0): the face 2 wide is 10 away and takes 0.2 of a screen
    // that is 2 wide, hence an area of 0.04. i = 13 puts the camera inside the box, which gives
    // -1.
    for (int i = 0; i < 27; ++i)
    {
        const vector3df side(i % 3 - 1, i / 3 % 3 - 1, i / 9 - 1);
        camera->setPosition(side * 11.0f);
        // No frame is run here, so the camera's matrices must be brought up to date by hand, world
        // before view.
        camera->updateWorldTransform();
        camera->updateViewMatrix();
        areas[static_cast<int>(side.getLengthSquared())].push_back(
            CProjectedAreaLODSelector::getProjectedArea(*camera, box));
    }
    EXPECT_THAT(areas[0], ElementsAre(-1.0f));
    EXPECT_THAT(areas[1], testing::Each(testing::FloatNear(0.04f, 1e-5f)));
    // abs() makes a group that is negative throughout fail too, instead of agreeing with itself.
    for (const auto& alike : {areas[2], areas[3]})
        EXPECT_THAT(alike, testing::Each(testing::FloatNear(std::abs(alike[0]), 1e-5f)));
}

TEST_F(Query, LodNodeShowsOneLevel)
{
    const auto lod = Add<CLODSceneNode>(root, makeCounted<CRangeLODSelector>(std::array{20.0f}, std::array{1.0f}));
    lod->getRoot().representative = AddCube(root, {}, kRed, solid);
    lod->getRoot().children.push_back(std::make_unique<SLodNode>());
    lod->getRoot().children[0]->representative = AddCube(root, {}, kGreen, solid);
    lod->build();
    // The distances stay clear of the threshold of 20 by more than its hysteresis of 1, so the
    // level before cannot affect the result.
    for (const auto& [distance, color] : {std::pair(10.0f, kGreen), {30.0f, kRed}, {15.0f, kGreen}})
    {
        camera->setPosition(0, 0, distance);
        const SFrame frame = Draw();
        EXPECT_EQ(frame.Center(), color);
        EXPECT_EQ(frame.draws, 1u);
    }
}

TEST_F(Query, RangeSelectorMakesSubsetsAndIsStored)
{
    CRangeLODSelector selector(std::array{10.0f, 20.0f, 30.0f}, std::array{1.0f, 2.0f, 3.0f});
    // Three thresholds part four levels, one mask bit each. Dropping level 2 here also drops the
    // 20 and leaves 10 and 30.
    EXPECT_THAT(selector.createSubset(0b1011, false)->getThresholds(), ElementsAre(10.0f, 30.0f));
    EXPECT_THAT(selector.createSubset(0b1010, false)->getHysteresis(), ElementsAre(3.0f));
    EXPECT_THAT(selector.createSubset(0b1010, true)->getThresholds(), ElementsAre(10.0f));

    const test::TempDir folder;
    selector.setName("trees");
    ASSERT_TRUE(selector.write(*io::createWriteFile(folder / "lod")));
    const std::string bytes = test::ReadFile(folder / "lod");
    // The length is given because the text holds a zero byte: four letters, the name's length 5 in
    // two bytes, the name, and the low byte of the count 3. The 20 bytes read below cannot hold
    // this and six floats.
    EXPECT_EQ(bytes.substr(0, 12), std::string("rang\5\0trees\3", 12));
    CRangeLODSelector copy;
    EXPECT_FALSE(copy.read(*io::createMemoryFile(bytes.data(), 20, "cut")));
    EXPECT_TRUE(copy.read(*io::createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), "whole")));
    EXPECT_THAT(copy.getHysteresis(), ElementsAre(1.0f, 2.0f, 3.0f));
}

/// Left of X = 0 set 0 applies. On the right the view through the upper half of the +X face selects set 1, which
/// includes set 0. Set n shows segment n of row 2, and set 1 also segment 2.
SPVSData MakeTwoCells()
{
    SPVSData data;
    // Appends the values to the blob and returns the byte offset where they start. Nested calls
    // run first, so a table can list the offsets of its parts: the two sets below start at 99 and
    // 102 and their table at 109. Nothing is padded for alignment.
    const auto put = [&data]<class T>(std::initializer_list<T> values) {
        const auto offset = static_cast<uint32_t>(data.blob.size());
        const auto* bytes = reinterpret_cast<const uint8_t*>(values.begin());
        data.blob.insert(data.blob.end(), bytes, bytes + values.size() * sizeof(T));
        return offset;
    };
    using Bytes = std::initializer_list<uint8_t>;
    using Words = std::initializer_list<uint32_t>;
    data.bounds = {vector3df(-10.0f), vector3df(10.0f)};
    data.cellTree = put(Words{1 << 2, 0, 3, 0, 3, 1});
    data.cells = put(Words{0, 0xFFFF0000, 1, 0});
    data.cellBoxes = put({0.0f, -10.0f, -10.0f, 10.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    data.faceGrids = put(Bytes{0, 1, 2, 0, 0, 1, 0x81, 1, 0, 0, 0x81});
    data.sets = put(Words{put(Bytes{0, 1, 0}), put(Bytes{0x80, 0, 0, 255, 2, 1, 0})});
    data.extraLists = put(Words{put(Words{0}), put(Words{1, 2})});
    data.elements = put(Words{0, 2 << 28, 1 << 20, 2 << 28 | 1 << 8});
    data.firstElements.assign(258, SPVSData::kNone);
    data.firstElements[0] = 0;
    data.firstElements[257] = 1;
    data.nextElements.assign(2, SPVSData::kNone);
    data.firstRow = 2;
    data.rows = {{0, {true, true, true, true}}};
    return data;
}

TEST(VisibilitySet, ChoosesByCellAndDirection)
{
    CPVSCollection collection;
    auto set = collection.add("town", MakeTwoCells());
    const auto visible = [&set] {
        std::string marks;
        for (uint32_t segment = 0; segment < 5; ++segment)
            marks += set->isSegmentVisible(segment, 2) ? 'x' : '.';
        return marks;
    };
    EXPECT_EQ(set->computeVisibility({-5, 0, 0}), E_PVS_RESULT::NewSet);
    EXPECT_EQ(set->computeVisibility({-4, 0, 0}), E_PVS_RESULT::SameSet);
    // Set 0 shows segment 0 only. Segment 4 is past the four that the row describes and counts as
    // visible with either set.
    EXPECT_EQ(visible(), "x...x");
    EXPECT_EQ(set->computeVisibility({5, 0, 0}, {1, 0.5f, 0}), E_PVS_RESULT::NewSet);
    EXPECT_EQ(visible(), "xxx.x");
    // The first point is outside the bounds of 10; the second is in the right cell but looks
    // through the lower half of the face, which has no set.
    EXPECT_EQ(set->computeVisibility({50, 0, 0}), E_PVS_RESULT::Unknown);
    EXPECT_EQ(set->computeVisibility({5, 0, 0}, {1, -0.5f, 0}), E_PVS_RESULT::Unknown);

    EXPECT_EQ(collection.find("town"), set);
    // The collection does not keep a set alive, so the name is gone with its last user.
    set.reset();
    EXPECT_EQ(collection.find("town"), nullptr);
}

}  // namespace
}  // namespace ombrel::scene
