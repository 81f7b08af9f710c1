/*
 * Checks the ribbons that trails lay behind moving nodes: how vertices and indices grow, how a
 * full ribbon wraps, which quads are left out and how a group picks what to draw. A node is added
 * to a trail, given a colour and moved; its Update lays a pair of vertices, and each pair after
 * the first closes a quad of six indices with the pair before it. Draw then sends the ribbons of
 * the whole trail and records how many indices it drew, which most tests compare.
 */
#include "Render/Trails/OptimalLineTrailSceneNode.h"
#include "Render/Trails/TrailGroup.h"
#include "RenderTest.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/image/CImage.h"

using namespace ombrel;
using namespace ombrel::video;

namespace
{

// Kept small so that a few moves fill a ribbon: four pairs make 8 vertices and three quads of 18
// indices, and the next pair wraps.
constexpr int kSegments = 4;

/// Draws a trail where the scene's transparent nodes are drawn.
class TrailDrawer : public scene::ISceneNode
{
public:
    explicit TrailDrawer(Trail& trail) : m_trail(trail) {}
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    void getCullingData(scene::ICullingDataConsumer& consumer) override { consumer.process(*this, 0); }
    bool onRegisterSceneNodeInternal(uint32_t part) override
    {
        // Drawing is put off until the scene draws its transparent list, which then calls
        // renderInternal and through it the trail.
        getSceneManager()->addToRenderList(*this, part, nullptr, 0, scene::ERL_TRANSPARENT);
        return true;
    }
    void renderInternal(int32_t) override { m_trail.Draw(); }

private:
    // Borrowed, so the trail must outlive every drawing of this node.
    Trail& m_trail;
    core::aabbox3df m_box;
};

class Trails : public testing::Test
{
protected:
    Trails()
    {
        m_camera->setPosition({0, 10, -10});
        m_camera->setTarget({0, 0, 0});
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        m_camera->updateWorldTransform();
    }

    // Adding a ribbon empties those already in the trail, so a test that wants several adds them
    // all before it moves any.
    boost::intrusive_ptr<TrailSceneNode> AddRibbon(Trail& trail)
    {
        const auto node = makeCounted<TrailSceneNode>();
        m_scene.getRootSceneNode()->addChild(node);
        trail.AddNode(*node);
        return node;
    }

    void MoveTo(TrailSceneNode& node, float z)
    {
        node.setPosition({0, 0, z});
        // No scene pass runs between the moves, so the world transform has to be refreshed by hand
        // before Update lays a point from it.
        node.updateWorldTransform();
        node.Update();
    }

    test::TestDevice m_device{48, 48};
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<scene::CCameraSceneNode> m_camera = makeCounted<scene::CCameraSceneNode>();
    // Must be declared before the trail, whose initialiser uses the texture.
    TexturePtr m_white = m_device.CreateTexture(1, 1, std::vector<SColor>{kWhite});
    Trail m_trail{kSegments, m_white, 2.0f, 0.5f, Trail::kBuiltIn};
};

TEST_F(Trails, RibbonsGrowWithDistanceAndWrapInPlace)
{
    const auto node = AddRibbon(m_trail);
    MoveTo(*node, 0.0f);
    EXPECT_EQ(node->GetVertexCount(), 2) << "the first pair";
    // A step of 0.2 is too short to lay a new pair, while the steps of 1 further down lay one
    // each.
    MoveTo(*node, 0.2f);
    EXPECT_EQ(node->GetVertexCount(), 2) << "less than the minimum distance";
    for (int point = 1; point < kSegments; ++point)
        MoveTo(*node, static_cast<float>(point));
    EXPECT_EQ(node->GetVertexCount(), 2 * kSegments);
    EXPECT_EQ(node->GetIndexCount(), 6 * (kSegments - 1));
    // Copied by value, because the wrap below overwrites the vertex array. Index 2 * 4 - 2 = 6 is
    // the first vertex of the fourth and last pair.
    const TrailVertex newest = node->GetVertices()[2 * kSegments - 2];

    // No room is left for a fifth pair, so the newest one is copied to vertices 0 and 1 and the
    // new one goes to 2 and 3, which makes the count 4. The quad between them brings the indices
    // from 18 to 24.
    MoveTo(*node, 10.0f);
    EXPECT_EQ(node->GetVertexCount(), 4) << "the newest pair moved to the front, and one more";
    EXPECT_EQ(node->GetVertices()[0].position, newest.position);
    EXPECT_EQ(node->GetIndexCount(), 6 * kSegments) << "the list is full, and its oldest quad is overwritten";
}

TEST_F(Trails, AddingARibbonRestartsTheOthersAndHiddenOnesAreNotDrawn)
{
    const auto first = AddRibbon(m_trail);
    for (float z : {0.0f, 1.0f, 2.0f})
        MoveTo(*first, z);
    // Three pairs make two quads, hence 12 indices.
    ASSERT_EQ(first->GetIndexCount(), 12);
    const auto second = AddRibbon(m_trail);
    EXPECT_EQ(first->GetIndexCount(), 0);
    // The colours are set before the moves, since a pair takes the node's colour at the moment it
    // is laid.
    first->colour = second->colour = kWhite;

    for (float z : {0.0f, 1.0f, 2.0f})
    {
        MoveTo(*first, z);
        MoveTo(*second, z);
    }
    m_device.BeginFrame();
    m_trail.Draw();
    EXPECT_EQ(m_trail.GetDrawnIndexCount(), 24u);
    // The hidden ribbon keeps its geometry and is only passed over, so the count falls from two
    // ribbons of 12 indices to one.
    second->setVisible(false);
    m_trail.Draw();
    EXPECT_EQ(m_trail.GetDrawnIndexCount(), 12u);
    m_device.Driver().endScene();
}

TEST_F(Trails, QuadsClearAtEveryCornerAreNotDrawn)
{
    // A wheel that does not slide lays clear quads; one with a mark at either end is drawn.
    const auto node = AddRibbon(m_trail);
    const SColor clear(0, 0, 0, 0);
    const SColor marked(40, 30, 20, 200);
    float z = 0.0f;
    // Four pairs make three quads. The first lies between two clear pairs and is dropped; the
    // second and third both touch the marked pair and stay, which gives 12 of the 18 indices.
    for (const SColor colour : {clear, clear, marked, clear})
    {
        node->colour = colour;
        MoveTo(*node, z++);
    }
    // Clear quads are still built into the ribbon; they are left out only when it is drawn.
    ASSERT_EQ(node->GetIndexCount(), 6 * (kSegments - 1));
    m_device.BeginFrame();
    m_trail.Draw();
    EXPECT_EQ(m_trail.GetDrawnIndexCount(), 12u) << "the two quads that share the marked pair";
    m_device.Driver().endScene();
}

TEST_F(Trails, ARibbonShowsItsTextureOnTheRoad)
{
    const auto node = AddRibbon(m_trail);
    node->colour = SColor(255, 255, 255, 255);
    // The ribbon runs along z through the origin, which is the camera's target and so falls on the
    // centre pixel (24, 24). Pixel (2, 24) lies on the same row, far to its left.
    for (float z : {-6.0f, -2.0f, 2.0f, 6.0f})
        MoveTo(*node, z);
    m_device.BeginFrame(kBlack);
    // The trail is drawn inside a scene pass here, because this test looks at pixels and needs the
    // camera's transforms in place.
    m_scene.getRootSceneNode()->addChild(makeCounted<TrailDrawer>(m_trail));
    m_scene.drawAll();
    const ImagePtr shot = m_device.Screenshot();
    m_device.Driver().endScene();
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(24, 24), kWhite)) << "under the camera";
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(2, 24), kBlack)) << "beside the ribbon";
}

TEST_F(Trails, GroupDrawsTheRacingLineOnlyWhenItIsShown)
{
    TrailGroup group;
    Trail* skid = group.AddTrail(kSegments, m_white, 1.0f, 0.1f, 0, Trail::kBuiltIn);
    Trail* line = group.AddTrail(kSegments, m_white, 1.0f, 0.1f, 0, Trail::kBuiltIn);
    const auto mark = AddRibbon(*skid);
    const auto optimal = makeCounted<OptimalLineTrailSceneNode>();
    m_scene.getRootSceneNode()->addChild(optimal);
    line->AddNode(*optimal);
    // The colours must be allocated before the fill, which writes only to elements that exist.
    optimal->AllocateColours();
    std::ranges::fill(optimal->colours, kWhite);
    mark->colour = kWhite;
    for (float z : {0.0f, 1.0f, 2.0f})
    {
        MoveTo(*mark, z);
        optimal->AddPoint({1, 0, z}, {1, 0, 0}, z);
    }
    m_device.BeginFrame();
    // The setting is read at each draw: the same geometry gives 0 indices and then 12, with no
    // point added in between. The skid marks are drawn while the line is hidden.
    m_services.navLineShown = false;
    group.DrawTrails(0);
    EXPECT_EQ(skid->GetDrawnIndexCount(), 12u);
    EXPECT_EQ(line->GetDrawnIndexCount(), 0u);
    m_services.navLineShown = true;
    group.DrawTrails(0);
    EXPECT_EQ(line->GetDrawnIndexCount(), 12u);
    m_device.Driver().endScene();

    // Only the given trail leaves list 0; the skid trail stays.
    group.RemoveTrail(line);
    EXPECT_EQ(group.GetList(0).size(), 1u);
}

}  // namespace
