/*
 * Tests the box culling function and two scene cullers by counting how often box nodes get
 * registered. The fixture aims a camera and refreshes its matrices without drawing a frame; a test
 * then starts a culler and reads each node's registration count. The grid culler is held against a
 * brute-force frustum test over random boxes and views, the segment culler against nodes of
 * differing culling types. Culling settings and the current view are shared state, so tests that
 * change the settings put them back.
 */
#include "Render/Culling/CullingTests.h"
#include "Render/Culling/CPlanarGridCuller.h"
#include "Render/Culling/SegmentSceneGraphCuller.h"
#include "Render/Nodes/RenderGroupNode.h"
#include "RenderTest.h"
#include "ombrel/Timer.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <random>

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

/// The brute force: a box is seen unless it misses the frustum's box or has all eight corners outside one plane.
bool SeesBox(const SViewFrustum& frustum, const core::aabbox3df& box)
{
    if (!frustum.boundingBox.intersects(box))
        return false;
    // The plane normals point outwards, so a positive distance means outside. A box whose corners
    // fail different planes still counts as seen, even where it misses the frustum near an edge;
    // the grid has to agree with that too.
    for (const core::plane3df& plane : frustum.planes)
    {
        bool allOutside = true;
        for (const core::vector3df& corner : box.getCorners())
            allOutside = allOutside && plane.Normal.dot(corner) + plane.D > 0;
        if (allOutside)
            return false;
    }
    return true;
}

class Culling : public testing::Test
{
protected:
    Culling()
    {
        m_camera->setFarValue(800.0f);
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
    }

    // No frame is drawn in these tests, so the transform and then the view matrix are refreshed by
    // hand. Otherwise culling would still use the frustum of the previous position.
    void Look(const core::vector3df& from, const core::vector3df& at)
    {
        m_camera->setPosition(from);
        m_camera->setTarget(at);
        m_camera->updateWorldTransform();
        m_camera->updateViewMatrix();
    }

    boost::intrusive_ptr<BoxNode> AddBox(const core::aabbox3df& box, const SceneNodePtr& parent)
    {
        const auto node = makeCounted<BoxNode>(box);
        parent->addChild(node);
        return node;
    }

    test::TestDevice m_device{64, 48, test::TestDevice::Output::None};
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<CCameraSceneNode> m_camera = makeCounted<CCameraSceneNode>();
    SceneNodePtr m_group = makeCounted<RenderGroupNode>();
};

TEST_F(Culling, BoxTestsFollowTheCullingType)
{
    m_camera->setFOV(2.5f);  // so wide that the frustum's box reaches behind the eye
    Look({0, 0, 0}, {100, 0, 100});
    // Looking along (1, 0, 1), this box lies behind the eye but within the frustum's bounding box,
    // which is what tells ECT_BOX and ECT_FRUSTUM_BOX apart.
    const core::aabbox3df behind({-6, -1, -6}, {-4, 1, -4});
    const core::aabbox3df ahead({9, -1, 9}, {11, 1, 11});
    const core::aabbox3df aside({2000, -1, 2000}, {2002, 1, 2002});  // beyond the far plane
    // The sphere type keeps even the box beyond the far plane, and ECT_ALWAYS_CULLED drops even
    // the one in plain view. The exact and the quick test must agree on each row.
    const struct
    {
        core::aabbox3df box;
        E_CULLING_TYPE type;
        bool culled;
    } cases[] = {{behind, ECT_BOX, false},           {behind, ECT_FRUSTUM_BOX, true},  {ahead, ECT_FRUSTUM_BOX, false},
                 {ahead, ECT_FRUSTUM_BOX_3, false},  {aside, ECT_FRUSTUM_BOX, true},   {aside, ECT_FRUSTUM_BOX_3, true},
                 {aside, ECT_FRUSTUM_SPHERE, false}, {ahead, ECT_ALWAYS_CULLED, true}, {aside, ECT_OFF, false}};
    for (const auto& [box, type, culled] : cases)
        for (const bool exact : {true, false})
            EXPECT_EQ(IsBoxCulled(box, m_camera.get(), type, true, exact, false), culled)
                << "type " << type << (exact ? " exact" : " quick");
    // Without a camera nothing is culled, not even a node of the type that is otherwise always
    // culled.
    EXPECT_FALSE(IsBoxCulled(aside, nullptr, ECT_ALWAYS_CULLED, true, true, true));
    EXPECT_EQ(ClassifyBoxAgainstFrustum(m_camera->getViewFrustum(), ECT_FRUSTUM_BOX, ahead), FrustumClass::Inside);

    // The settings come by reference and are read by other tests, so the switch goes back on at
    // the end. While off, it overrides the culling type.
    CullingSettings& settings = GetCullingSettings();
    settings.frustumCulling = false;
    EXPECT_FALSE(IsBoxCulled(aside, m_camera.get(), ECT_ALWAYS_CULLED, true, true, false));
    settings.frustumCulling = true;
}

TEST_F(Culling, SmallFarBoxesAreCulledBySize)
{
    Look({0, 0, 0}, {0, 0, 100});
    const auto boxAt = [](float distance) {
        // Half a side is 28.87, so a side is 57.7 and the diagonal 57.7 times the root of 3, or
        // 100.
        const float half = 50.0f / std::sqrt(3.0f);  // a diagonal of 100
        return core::aabbox3df({-half, -half, distance - half}, {half, half, distance + half});
    };
    CullingSettings& settings = GetCullingSettings();
    EXPECT_FALSE(IsBoxCulled(boxAt(20000), m_camera.get(), ECT_OFF, false, true, true)) << "a ratio of 0 is inert";
    // At 20000 units the ratio is 100 / 20000 = 0.005, below 0.02, so the box goes. At 14000 it is
    // 0.007, also below, but there the distance limit keeps it. ECT_OFF rules out the frustum as a
    // cause.
    settings.sizeRatio = 0.02f;
    EXPECT_TRUE(IsBoxCulled(boxAt(20000), m_camera.get(), ECT_OFF, false, true, true));
    EXPECT_FALSE(IsBoxCulled(boxAt(14000), m_camera.get(), ECT_OFF, false, true, true)) << "within 15000 units";
    settings.sizeCulling = false;
    EXPECT_FALSE(IsBoxCulled(boxAt(20000), m_camera.get(), ECT_OFF, false, true, true));
    settings = {};
}

TEST_F(Culling, GridKeepsWhatBruteForceKeeps)
{
    // A fixed seed repeats the same boxes and views on each run, so a failure can be reproduced.
    std::mt19937 random(20261228);
    std::uniform_real_distribution<float> place(-1000.0f, 1000.0f), size(0.5f, 120.0f), height(-30.0f, 30.0f);
    std::vector<boost::intrusive_ptr<BoxNode>> nodes;
    for (int i = 0; i < 400; ++i)
    {
        // A corner near 1000 plus a size of up to 120 reaches past the grid's border, so the
        // clamping of cells is exercised as well.
        const core::vector3df corner(place(random), height(random), place(random));
        nodes.push_back(AddBox({corner, corner + core::vector3df(size(random), size(random), size(random))}, m_group));
    }
    CPlanarGridCuller culler({{-1000, -50, -1000}, {1000, 150, 1000}}, 10, 10, 1);
    culler.build(m_group);
    ASSERT_EQ(culler.getElementCount(), nodes.size() + 1) << "the boxes and the group";

    for (int view = 0; view < 40; ++view)
    {
        // Each view needs a new tick; within the same tick and view the culler would register
        // nothing again.
        timer::tick();
        const core::vector3df eye(place(random), height(random) + 20.0f, place(random));
        Look(eye, {place(random), height(random), place(random)});
        for (const auto& node : nodes)
            node->registrations = 0;
        culler.start(m_scene, nullptr);
        int kept = 0;
        for (const auto& node : nodes)
        {
            const bool seen = SeesBox(m_camera->getViewFrustum(), node->getBoundingBox());
            // Exactly one, not at least one: a box listed in several cells must not be registered
            // once for each cell.
            ASSERT_EQ(node->registrations, seen ? 1 : 0) << "view " << view;
            kept += seen;
        }
        // The grid may test its 100 cells and then each kept or culled element. With 50 kept and
        // 30 culled that allows 180 tests.
        EXPECT_LE(culler.getTestedCount(), 100 + kept + culler.getCulledCount());
    }
}

TEST_F(Culling, GridRegistersOncePerViewAndFollowsMovedParts)
{
    Look({0, 10, -100}, {0, 0, 0});
    // Cells are 100 units wide, so x from -300 to 300 covers columns 2 to 8, and z from -10 to 10
    // rows 4 and 5.
    const auto wide = AddBox({{-300, 0, -10}, {300, 5, 10}}, m_group);  // across several cells
    const auto moving = AddBox({{-5, 0, -5}, {5, 5, 5}}, m_group);
    CPlanarGridCuller culler({{-500, -50, -500}, {500, 50, 500}}, 10, 10, 1);
    culler.build(m_group);
    EXPECT_FALSE(culler.addElement(*wide, 0)) << "known already";

    timer::tick();
    culler.start(m_scene, nullptr);
    culler.start(m_scene, nullptr);
    EXPECT_EQ(wide->registrations, 1);
    m_services.view = RenderView::Paraboloid;
    culler.start(m_scene, nullptr);
    EXPECT_EQ(wide->registrations, 2) << "a second view of the same tick";
    m_services.view = RenderView::Main;

    // Moves the box from rows 4 and 5 to row 9, since (400 + 500) / 100 = 9. Without the update it
    // would stay listed in its old cells, which lie behind the camera's next position.
    moving->SetBox({{-5, 0, 400}, {5, 5, 410}});
    timer::tick();
    culler.update(m_scene, false);
    Look({0, 10, 300}, {0, 0, 500});
    // The first tick may have registered it already, so the count starts afresh.
    moving->registrations = 0;
    culler.start(m_scene, nullptr);
    EXPECT_EQ(moving->registrations, 1) << "listed in its new cells";
}

TEST_F(Culling, GridCellsClampToTheBorder)
{
    // Cells are 10 units wide: 55 falls into cell 5, while 100 would give cell 10 and is clamped
    // to 9, the last one.
    CPlanarGridCuller culler({{0, 0, 0}, {100, 10, 100}}, 10, 10, 1);
    EXPECT_EQ(culler.getCellA(100.0f), 9);
    EXPECT_EQ(culler.getCellA(-5.0f), 0);
    EXPECT_EQ(culler.getCellB(500.0f), 9);
    EXPECT_EQ(culler.getCellB(55.0f), 5);
    CPlanarGridCuller flat({{0, 0, 0}, {0, 10, 100}}, 10, 10, 1);
    EXPECT_EQ(flat.getCellA(3.0f), 0) << "a box without extent along an axis has one row of cells";
}

TEST_F(Culling, SegmentCullerTestsEachNodeByItsType)
{
    Look({0, 0, -50}, {0, 0, 0});
    // 500 units to the side at a depth of about 50, well out of view: a node here is registered
    // only if its type skips the frustum test.
    const core::aabbox3df aside({500, -1, 0}, {502, 1, 2});
    const auto seen = AddBox({{-1, -1, -1}, {1, 1, 1}}, m_group);
    const auto never = makeCounted<BoxNode>(core::aabbox3df({-1, -1, -1}, {1, 1, 1}), ECT_ALWAYS_CULLED);
    m_group->addChild(never);
    std::vector<boost::intrusive_ptr<BoxNode>> always;
    // Covers the raw values 6 and 7 too; the culler must treat them like ECT_OFF.
    for (const E_CULLING_TYPE type : {ECT_OFF, ECT_FRUSTUM_SPHERE, E_CULLING_TYPE(6), E_CULLING_TYPE(7)})
    {
        always.push_back(makeCounted<BoxNode>(aside, type));
        m_group->addChild(always.back());
    }
    const auto parent = AddBox({{-1, -1, -1}, {1, 1, 1}}, m_group);
    // The node's answer to registration decides whether the culler goes on to its children, so a
    // visible child is left out here.
    parent->enterChildren = false;
    const auto child = AddBox({{-1, -1, -1}, {1, 1, 1}}, parent);

    SegmentSceneGraphCuller culler;
    culler.start(m_scene, m_group);
    EXPECT_EQ(seen->registrations, 1);
    EXPECT_EQ(never->registrations, 0);
    for (const auto& node : always)
        EXPECT_EQ(node->registrations, 1) << node->getAutomaticCulling();
    EXPECT_EQ(parent->registrations, 1);
    EXPECT_EQ(child->registrations, 0) << "the parent's registration said no";
}

}  // namespace
