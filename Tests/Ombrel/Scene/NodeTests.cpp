/*
 * Tests how scene nodes keep their transforms, visibility, tree order, animators and owners in
 * order while a scene changes. The tests build small trees, mostly with Add(), change them and
 * then usually call manager.animate(), the step that carries local changes on to world transforms.
 * Several check what can be read before that step as well as after it, so the order of calls
 * matters.
 */
#include "SceneTest.h"
#include "Support/TestFiles.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/scene/nodes/CLightSceneNode.h"

#include <thread>

namespace ombrel::scene
{
namespace
{

using Node = SceneTest;

// One record of hierarchy.bin, read straight into memory, so the fields must keep the order and
// sizes of the file. Even the parent index is a float there.
struct SReferenceNode
{
    float parent;
    vector3df position;
    core::quaternion rotation;
    vector3df scale;
    core::matrix4f world;
};

struct CCallingAnimator : ISceneNodeAnimator
{
    explicit CCallingAnimator(std::function<void(ISceneNode&, float)> function) : call(std::move(function)) {}
    void animateNode(ISceneNode& node, float timeMs) override { call(node, timeMs); }
    boost::intrusive_ptr<ISceneNodeAnimator> createClone() const override { return nullptr; }

    std::function<void(ISceneNode&, float)> call;
};

TEST_F(Node, WorldMatricesAgreeWithNumPy)
{
    const std::string bytes = test::ReadFile(test::Fixture("hierarchy.bin"));
    std::vector<SReferenceNode> references(bytes.size() / sizeof(SReferenceNode));
    core::ByteReader(bytes.data(), bytes.size()).readArray(std::span(references));
    std::vector<SceneNodePtr> nodes{&root};
    // nodes[0] is the root and record i becomes nodes[i + 1], so parent index 0 means the root and
    // a parent has to come before its children. The scale and the animate() after it give the
    // nodes outdated world matrices, which the second round must replace.
    for (const SReferenceNode& reference : references)
    {
        nodes.push_back(Add(*nodes[static_cast<size_t>(reference.parent)]));
        nodes.back()->setScale({3, 2, 1});
    }
    manager.animate(0.0f);

    for (size_t i = 0; i < references.size(); ++i)
    {
        nodes[i + 1]->setPosition(references[i].position);
        nodes[i + 1]->setRotation(references[i].rotation);
        nodes[i + 1]->setScale(references[i].scale);
    }
    manager.animate(0.0f);

    // An empty or short fixture would let the loop below pass without comparing enough.
    ASSERT_EQ(references.size(), 300u);
    for (size_t i = 0; i < references.size(); ++i)
        for (size_t column = 0; column < 4; ++column)
            ASSERT_TRUE(Near(nodes[i + 1]->getWorldTransform().getAxis(column), references[i].world.getAxis(column)))
                << i;
}

TEST_F(Node, SettingTheWorldMatrixMovesBoxAndChildrenAndSurvivesAnUpdate)
{
    const auto parent = Add(root);
    const auto node = Add(*parent);
    const auto child = Add(*node);
    parent->setRotation(core::quaternion::fromEuler({0, 1, 0}));
    parent->setScale(vector3df(2.0f));
    manager.animate(0.0f);
    node->getTransformedBoundingBox();

    node->setWorldTransform(core::matrix4f::fromTranslation({7, 8, 9}));
    EXPECT_TRUE(Near(node->getTransformedBoundingBox().Max, {7.5f, 8.5f, 9.5f}));
    // After being given its own rotation again the node must still be at (7, 8, 9), so its local
    // parts have to make up for the parent's turn and scale of 2. The child's point (1, 2, 3) then
    // lands on (8, 10, 12).
    node->setRotation(node->getRotation());
    manager.animate(0.0f);
    EXPECT_TRUE(Near(child->getWorldTransform().transformPoint({1, 2, 3}), {8, 10, 12}));
}

TEST_F(Node, HiddenSubtreeCatchesUpWhenShown)
{
    const auto parent = Add(root);
    const auto hidden = Add(*parent);
    const auto leaf = Add(*hidden);
    manager.animate(0.0f);
    hidden->setVisible(false);
    EXPECT_FALSE(leaf->isEffectivelyVisible());

    parent->setPosition(1, 2, 3);
    manager.animate(0.0f);
    // The hidden branch is left out of the update, so the leaf keeps its old position. The move
    // must not be lost, as nothing repeats it before the branch is shown.
    EXPECT_EQ(leaf->getWorldPosition(), vector3df());
    hidden->setVisible(true);
    manager.animate(0.0f);
    EXPECT_TRUE(leaf->isEffectivelyVisible());
    EXPECT_EQ(leaf->getWorldPosition(), vector3df(1, 2, 3));
}

TEST_F(Node, TreeKeepsItsOrderAndRefusesCycles)
{
    const auto top = makeCounted<CEmptySceneNode>();
    EXPECT_EQ(top->getFlags(), 0x1F3518u);
    const auto a = Add(*top, 1);
    const auto b = Add(*top, 2);
    const auto leaf = Add(*b, 3);
    a->setName("Wheel");
    leaf->setName("wheel");
    // Adding a child again moves it to the end, behind b and its leaf. Adding top below its own
    // leaf would close a cycle and changes nothing.
    top->addChild(a);
    leaf->addChild(top);

    std::vector<SceneNodePtr> all;
    top->collectChildrenByType(ESNT_ANY, all);
    EXPECT_THAT(all, ElementsAre(top, b, leaf, a));
    // Case is ignored and the search finishes one branch before the next, so leaf below b is met
    // before a.
    EXPECT_EQ(top->findChildByName("WHEEL"), leaf);
    EXPECT_EQ(b->findChildByID(1), nullptr);
    EXPECT_FALSE(top->removeChild(leaf));
    EXPECT_EQ(top->clone()->findChildByID(3)->getParent()->getID(), 2);
}

TEST_F(Node, AnimatorMayRemoveItselfOrItsNode)
{
    float elapsed = 0.0f;
    const auto count = makeCounted<CCallingAnimator>([&](ISceneNode&, float step) { elapsed += step; });
    Add(root)->addAnimator(makeCounted<CCallingAnimator>([](ISceneNode& node, float) { node.remove(); }));
    const auto second = Add(root);
    second->addAnimator(
        makeCounted<CCallingAnimator>([](ISceneNode& node, float) { node.removeAnimator(node.getAnimators()[0]); }));
    second->addAnimator(count);

    manager.animate(16.0f);
    manager.setThreadedAnimation(true);
    manager.animate(4.0f);
    // The second node's first animator removes itself in the first frame. The counter behind it
    // must still run once per frame, 16 + 4 = 20; skipped after the removal, it would reach only
    // 4. The camera and the second node are the two children left.
    EXPECT_EQ(elapsed, 20.0f);
    EXPECT_THAT(root.getChildren().size(), 2u);
}

TEST_F(Node, ChangesFromAnotherThreadWaitForTheFrameStep)
{
    const auto node = makeCounted<CEmptySceneNode>();
    // join() ends the thread before the check, so a missing parent means that the request is
    // waiting, not that the thread is late.
    std::thread([&] { root.addChildAsync(node); }).join();
    EXPECT_EQ(node->getParent(), nullptr);
    device.Device().run();
    EXPECT_EQ(node->getSceneManager(), &manager);
}

TEST_F(Node, NodesAndLightsOutliveTheirOwners)
{
    auto other = makeCounted<CSceneManager>(&driver, manager.getFileSystem(), makeCounted<CSceneGraphCuller>());
    auto node = Add<CLightSceneNode>(*other->getRootSceneNode());
    node->setPosition(1, 2, 3);
    // Works out the world position while the node is still in a tree; the light must keep it after
    // node and manager are gone.
    other->animate(0.0f);
    node->remove();
    other.reset();
    node->setVisible(false);
    EXPECT_EQ(node->getSceneManager(), nullptr);

    const auto light = node->getLight();
    node.reset();
    EXPECT_EQ(light->getTransform().getTranslation(), vector3df(1, 2, 3));
}

TEST_F(Node, XmlSceneComesBackWithoutDebugNodesAndDamageIsReported)
{
    const auto group = manager.addSceneNode("empty");
    group->setName("group");
    group->setPosition(1, 2, 3);
    Add<CLightSceneNode>(*group)->getLight()->radius = 10.0f;
    manager.addSceneNode("cube", group.get())->setDebugObject(true);
    manager.addSceneNode("sphere", group.get());
    manager.setAmbientLight({0.5f, 0.25f, 0.0f});
    camera->setFarValue(123.0f);
    const test::TempDir folder;
    const std::string path = folder / "scene.xml";
    ASSERT_TRUE(manager.saveScene(path));

    manager.clear();
    manager.setAmbientLight({});
    ASSERT_TRUE(manager.loadScene(path));
    EXPECT_EQ(manager.getAmbientLight().G, 0.25f);
    EXPECT_EQ(manager.getActiveCamera()->getFarValue(), 123.0f);
    const SceneNodePtr loaded = manager.getSceneNodeFromName("group");
    // The light and the sphere come back in order, while the cube is a debug object and is not
    // saved. The cast below relies on the light being first.
    ASSERT_EQ(loaded->getChildren().size(), 2u);
    EXPECT_EQ(static_cast<CLightSceneNode*>(loaded->getFirstChild())->getLight()->radius, 10.0f);
    EXPECT_EQ(loaded->getFirstChild()->getWorldPosition(), vector3df(1, 2, 3));
    Draw();

    const std::string whole = test::ReadFile(path);
    // Keeps about half the file, cut at a multiple of four bytes: 1001 bytes would leave 1001 / 8
    // * 4 = 500.
    test::WriteFile(path, whole.substr(0, whole.size() / 8 * 4));
    EXPECT_FALSE(manager.loadScene(path));
    EXPECT_FALSE(manager.loadScene(folder / "missing.xml"));
}

}  // namespace
}  // namespace ombrel::scene
