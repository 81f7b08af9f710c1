/*
 * Checks the helpers that edit scene trees by name, the interpolation helpers, and the nodes that
 * batch billboards and sprites. Tree tests build small hierarchies of empty nodes and compare what
 * is left, in order. Batch tests place box nodes around a camera at the origin looking along +z,
 * call UpdateChildren to collect the leaves, and then count registrations.
 */
#include "Render/Batch/BillboardBatchNode.h"
#include "Render/Batch/SpriteBatchNode.h"
#include "Render/Nodes/MaterialUtils.h"
#include "RenderTest.h"
#include "ombrel/scene/nodes/CBillboardSceneNode.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/IBuffer.h"

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

// Returns the new node so that a test can hang grandchildren under it or compare it with a search
// result.
SceneNodePtr Named(ISceneNode& parent, const char* name)
{
    const auto node = makeCounted<CEmptySceneNode>();
    node->setName(name);
    parent.addChild(node);
    return node;
}

// Keeps the order of the children, so a comparison also notices a reordering.
std::vector<std::string> ChildNames(ISceneNode& node)
{
    std::vector<std::string> names;
    for (ISceneNode* child : node.getChildren())
        names.emplace_back(child->getName());
    return names;
}

TEST(SceneEdits, RemoveAndRenameByName)
{
    const auto root = makeCounted<CEmptySceneNode>();
    const auto gate = Named(*root, "gate_ModeReverse_01");
    // The parent's own name does not match the removal, so this child goes only if the walk enters
    // nodes that are kept.
    Named(*gate, "sign_ModeNormal");
    Named(*root, "tree_ModeNormal_ModeNormal");
    Named(*root, "wall");
    for (int i = 0; i < 3; ++i)
        root->addChild(makeCounted<CLightSceneNode>());

    // Neighbouring matches at the end of the list catch a loop that skips the node after a removed
    // one or runs past the end.
    RemoveLightNodes(root.get());
    EXPECT_EQ(root->getChildren().size(), 3u) << "three lights in a row, the last child among them";
    RemoveNodesByName(root.get(), "_ModeNormal");
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"gate_ModeReverse_01", "wall"}));
    EXPECT_TRUE(gate->getChildren().empty()) << "grandchildren are walked too";

    // One call cuts a single occurrence from each name, so one of the two suffixes remains. In
    // gate_ModeReverse_01 the text is cut from the middle.
    Named(*root, "lamp_ModeReverse_ModeReverse");
    RemoveTextFromNodeNames(root.get(), "_ModeReverse");
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"gate_01", "wall", "lamp_ModeReverse"}));

    Named(*root, "FRONT_PIVOT");
    Named(*gate, "REAR_PIVOT");
    const auto last = Named(*root, "BACK_PIVOT");
    SceneNodePtr found;
    // FRONT_PIVOT matches first and is then replaced by BACK_PIVOT. REAR_PIVOT hangs under the
    // gate and is not looked at.
    FindChildByNameSubstring(found, root.get(), "PIVOT");
    EXPECT_EQ(found, last) << "the later of two, and no grandchild";

    SetSubtreeID(9994, root.get());
    EXPECT_EQ(gate->getID(), 9994);
}

TEST(SceneEdits, ShowingTheEnvironmentEffectsShowsTheirNodesOneLevelDown)
{
    const auto effects = makeCounted<CEmptySceneNode>();
    const auto rainbow = Named(*effects, "rainbow");
    const auto flare = Named(*effects, "flare");
    const auto part = Named(*rainbow, "arc");
    for (const auto& node : {rainbow, flare, part})
        node->setVisible(false);
    ShowEnvironmentEffectNodes(effects.get());
    EXPECT_TRUE(rainbow->isVisible() && flare->isVisible());
    EXPECT_FALSE(part->isVisible()) << "a grandchild keeps its own visibility";
    // A null root has to be accepted; the call only needs to return.
    ShowEnvironmentEffectNodes(nullptr);
}

TEST(Values, InterpolateAndBlend)
{
    const core::vector4d<float> from(0, 0, 0, 0), to(4, 8, 12, 16);
    // The last three arguments are start, value and end. With start 0, value 1 and end 4 the
    // fraction is 1 / 4, so (4, 8, 12, 16) gives (1, 2, 3, 4). Values outside the range yield the
    // nearer end, and an empty range yields the first vector instead of dividing by zero.
    EXPECT_EQ(InterpolateInRange(from, to, 1, 5, 1), from) << "an empty range";
    EXPECT_EQ(InterpolateInRange(from, to, 0, -1, 4), from);
    EXPECT_EQ(InterpolateInRange(from, to, 0, 9, 4), to);
    EXPECT_EQ(InterpolateInRange(from, to, 0, 1, 4), core::vector4d<float>(1, 2, 3, 4));

    // Halfway between opposite quaternions the sum is 0.5 - 0.5 = 0 in W, a length that cannot be
    // normalised.
    const core::quaternion zero = QuaternionNlerp({0, 0, 0, 1}, {0, 0, 0, -1}, 0.5f, false);
    EXPECT_EQ(zero, core::quaternion(0, 0, 0, 0)) << "a zero blend stays zero";
    // The plain blend is (0, 0.5, 0, 0.5) with length 0.7071, so normalising brings Y to 0.7071.
    const core::quaternion turned = QuaternionNlerp({0, 0, 0, 1}, {0, 1, 0, 0}, 0.5f, false);
    EXPECT_NEAR(turned.Y, std::sqrt(0.5f), 1e-6f);
    // With the flag set, the first quaternion changes sign because the two point in opposite
    // directions; both then have W = 1, and so has the blend.
    EXPECT_NEAR(QuaternionNlerp({0, 0, 0, -1}, {0, 0, 0, 1}, 0.5f, true).W, 1.0f, 1e-6f) << "negated first";
}

class Nodes : public testing::Test
{
protected:
    Nodes()
    {
        m_camera->setPosition({0, 0, 0});
        m_camera->setTarget({0, 0, 100});
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        // No frame is drawn before the culling, so the camera is brought up to date by hand,
        // transform first.
        m_camera->updateWorldTransform();
        m_camera->updateViewMatrix();
    }

    test::TestDevice m_device{64, 48};
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<CCameraSceneNode> m_camera = makeCounted<CCameraSceneNode>();
};

TEST_F(Nodes, ScreenQuadCoversItsRectangle)
{
    VertexStreamsRef streams;
    BuildScreenQuad(streams, {0, 0, 1, 1}, 1.0f, 10.0f);
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams->getVertexCount(), 4u);
    const auto& buffer = streams->getStream(video::EVA_POSITION).buffer;
    // Four vertices of five floats, 4 * 5 * 4 = 80 bytes.
    ASSERT_EQ(buffer->getSize(), 80u);
    const auto* floats = static_cast<const float*>(buffer->getClientData());
    // A row holds x, y and z, then two values that equal x and y for this unit rectangle. The
    // corners run down the right side first, then down the left.
    const float expected[4][5] = {{1, 1, 0, 1, 1}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {0, 0, 0, 0, 0}};
    for (int vertex = 0; vertex < 4; ++vertex)
        for (int value = 0; value < 5; ++value)
            EXPECT_EQ(floats[vertex * 5 + value], expected[vertex][value]) << vertex << ", " << value;
}

TEST_F(Nodes, BillboardBatchRegistersWhatTheCameraSees)
{
    const auto batch = makeCounted<BillboardBatchNode>();
    m_scene.getRootSceneNode()->addChild(batch);
    std::vector<boost::intrusive_ptr<BoxNode>> drawables;
    for (int i = 0; i < 600; ++i)
    {
        const auto holder = makeCounted<CEmptySceneNode>();
        // Twenty columns from x = -100 to 90; the first 300 stand ahead of the camera and the
        // other 300 behind it.
        holder->setPosition({static_cast<float>(i % 20) * 10.0f - 100.0f, 0, i < 300 ? 50.0f : -50.0f});
        // The box is laid around the holder's position, so its coordinates are already those of
        // the scene.
        const core::vector3df at = holder->getPosition();
        drawables.push_back(makeCounted<BoxNode>(core::aabbox3df(at - core::vector3df(1), at + core::vector3df(1))));
        holder->addChild(drawables.back());
        batch->addChild(holder);
    }
    // Counts the box nodes below the holders as leaves, and must run again after children change.
    batch->UpdateChildren();
    EXPECT_EQ(batch->GetLeafCount(), 600u);
    EXPECT_EQ(batch->GetLeafCapacity(), 600u) << "grown from 500 by one step of 100";
    EXPECT_FALSE(batch->onRegisterSceneNodeInternal(0)) << "no culler goes into the children";
    const size_t registered = m_scene.CountEntries(13);
    EXPECT_GT(registered, 0u);
    // Being strictly below 300 also means that some of those ahead are dropped at the sides of the
    // view.
    EXPECT_LT(registered, 300u) << "those behind the camera are left out";

    const auto sprites = makeCounted<SpriteBatchNode>();
    m_scene.getRootSceneNode()->addChild(sprites);
    // The two boxes are centred at z = 199 and z = 200, either side of a limit of 200 that is
    // itself excluded.
    const auto near = makeCounted<BoxNode>(core::aabbox3df({-1, -1, 198}, {1, 1, 200}));
    const auto far = makeCounted<BoxNode>(core::aabbox3df({-1, -1, 199}, {1, 1, 201}));
    for (const auto& node : {near, far})
    {
        // Makes the box centre count as the node's position. Both nodes sit at the origin, so
        // without the flag they would be equally near.
        node->setFlags(ESNF_POSITION_FROM_BOX);
        sprites->addChild(node);
    }
    sprites->UpdateChildren();
    sprites->drawNearChildren();
    EXPECT_EQ(near->registrations, 1) << "199 units away";
    EXPECT_EQ(far->registrations, 0) << "200 units away";

    const auto empty = makeCounted<SpriteBatchNode>();
    // With nothing to enclose, the box shrinks to the origin.
    empty->UpdateChildren();
    EXPECT_EQ(empty->getBoundingBox(), core::aabbox3df({0, 0, 0}, {0, 0, 0}));
}

}  // namespace
