/*
 * Loads a small menu scene with a camera and an animation, and lets the game camera take over the
 * scene file's camera node. The tests advance the clip with scene.animate, which also fires the
 * events on its timeline, and then look at the node, the timeline and the camera's state. They
 * also cover a narrower screen and a node name that does not exist.
 */
#include "Game/Camera/CameraTest.h"

#include "Data/CCustomColladaFactory.h"
#include "Render/Animation/AnimationEvents.h"
#include "Support/TestFiles.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/io/IFileSystem.h"

#include <cmath>
#include <numbers>

namespace test
{
namespace
{

/// The fixtures' menu scene, with its animation bound as a scene binds it.
class SceneCamera : public CameraTest
{
protected:
    SceneCamera()
    {
        // The order matters: the archive must be mounted before the scene file can be opened by
        // name, the loaded root must exist before the animation callback is attached, and the
        // camera takes the resulting animator in its constructor. The services get a plain
        // pointer, so it has to follow whenever the camera is replaced.
        device.Device().getFileSystem()->addUnzipArchive(Fixture());
        root = ombrel::collada::CColladaDatabase::constructSceneFromFile(device.Driver(), "showroom.bdae", &factory);
        scene.getRootSceneNode()->addChild(root);
        AttachAnimationEventCallback(animator, *root, "showroom.bdae");
        camera = std::make_unique<Camera>(animator);
        services.current = camera.get();
    }

    CCustomColladaFactory factory;
    boost::intrusive_ptr<ombrel::collada::CRootSceneNode> root;
    boost::intrusive_ptr<ombrel::scene::ISceneNodeAnimator> animator;
};

TEST_F(SceneCamera, FollowsTheSceneFilesCameraThroughItsClip)
{
    ASSERT_TRUE(root && animator);
    camera->SetBehaviour(CameraBehaviour::SceneCamera, "showroom_camera_node", "open", nullptr);
    ASSERT_TRUE(camera->GetCameraSceneNode());
    EXPECT_EQ(Node().getType(), ombrel::collada::ESNT_COLLADA_CAMERA);
    EXPECT_EQ(scene.getActiveCamera(), camera->GetCameraSceneNode());

    for (int frame = 0; frame < 3; ++frame)
        scene.animate(100.0f);
    // Three steps of 100 ms pass the event at 250 ms. The camera has not been updated since, so
    // the full 1200 ms remain.
    EXPECT_EQ(camera->GetScriptedShakeRemaining(), 1200) << "the event at 250 ms starts the shake";
    EXPECT_FALSE(IsNodeAnimationAtEnd(animator.get()));
    for (int frame = 0; frame < 3; ++frame)
        scene.animate(100.0f);
    EXPECT_TRUE(IsNodeAnimationAtEnd(animator.get()));
    EXPECT_NEAR(Node().getWorldPosition().X, 5.0f, 1e-3f);
    EXPECT_LT(camera->GetFovOverride(), 0.0f) << "the clip ends before the event at 750 ms";

    // The clip is over, and the camera's update reports exactly one ending.
    camera->Update(33);
    EXPECT_EQ(services.endings, std::vector<bool>{false});
}

TEST_F(SceneCamera, ShowsANarrowerScreenAsMuchOfTheMenusWidthAsTheWideScreenItIsFramedFor)
{
    // The test's screen is 4:3; the menus are framed for 1136 x 640, through the file's 50 degrees.
    const float wideHalfWidth = std::tan(0.5f * 50.0f * std::numbers::pi_v<float> / 180.0f) * 1136.0f / 640.0f;
    // The behaviour is applied twice because the widened angle must be worked out from the file's
    // 50 degrees each time. Starting from the already widened angle would widen it again.
    for (int apply = 0; apply < 2; ++apply)
    {
        camera->SetBehaviour(CameraBehaviour::SceneCamera, "showroom_camera_node", "open", nullptr);
        ASSERT_TRUE(camera->GetCameraSceneNode());
        EXPECT_FLOAT_EQ(Node().getAspectRatio(), 64.0f / 48.0f);
        // Half the visible width at distance 1 is tan(25°) x 1.775, about 0.828. On a 4:3 screen
        // that needs a vertical angle of about 63.7 degrees.
        EXPECT_NEAR(std::tan(0.5f * Node().getFOV()) * Node().getAspectRatio(), wideHalfWidth, 1e-4f) << apply;
    }
}

TEST_F(SceneCamera, FallsBackToACameraOfItsOwnAndFreezesTheScene)
{
    camera->SetBehaviour(CameraBehaviour::SceneCamera, "no_such_node", nullptr, nullptr);
    ASSERT_TRUE(camera->GetCameraSceneNode());
    EXPECT_EQ(Node().getType(), ombrel::scene::ESNT_CAMERA);
    EXPECT_EQ(Node().getWorldPosition(), ombrel::core::vector3df());
    // Without the named node and without a clip the timeline stands still, at speed 0.
    EXPECT_EQ(animator->getTimelineController()->getSpeed(), 0.0f);
    EXPECT_FALSE(PlayNodeAnimation(animator.get(), "missing", true, 1.0f));
    EXPECT_TRUE(PlayNodeAnimation(animator.get(), nullptr, true, 1.0f));

    // Played backwards, the clip starts from its end at 1000 ms. Six steps of 100 ms would lead to
    // 400, but the time stops at the clip's beginning, 500.
    EXPECT_TRUE(PlayNodeAnimation(animator.get(), "close", false, -1.0f));
    EXPECT_EQ(animator->getTimelineController()->getTime(), 1000.0f);
    for (int frame = 0; frame < 6; ++frame)
        scene.animate(100.0f);
    EXPECT_TRUE(IsNodeAnimationAtEnd(animator.get()));
    EXPECT_EQ(animator->getTimelineController()->getTime(), 500.0f);
}

}  // namespace
}  // namespace test
