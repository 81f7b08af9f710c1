/*
 * Checks the sky model and the sun's lens effects, partly through the numbers they expose and
 * partly through pixels read back from a 64 by 48 window. The fixture mounts the test archive,
 * makes its camera current and aims it along +z. Most tests call renderInternal directly instead
 * of drawing the scene, so one call stands for one frame and the camera's matrices must already be
 * up to date. Pixels are read after drawing and before endScene.
 */
#include "Render/Sky/LensEffectsNode.h"
#include "Render/Sky/SkySceneNode.h"
#include "RenderTest.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterialRenderer.h"

using namespace ombrel;

namespace
{

class Environment : public testing::Test
{
protected:
    Environment()
    {
        // Mounted before any test body runs, because the sky nodes load their model by file name.
        m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        m_scene.getRootSceneNode()->addChild(m_camera);
        m_scene.setCurrentCamera(m_camera);
        Look({0, 0, 0}, {0, 0, 100});
    }

    void Look(const core::vector3df& from, const core::vector3df& at)
    {
        m_camera->setPosition(from);
        m_camera->setTarget(at);
        // The world transform is refreshed before the view matrix, which depends on it. Tests that
        // call renderInternal themselves have no scene pass to do this for them, so without these
        // calls they would draw with the former view.
        m_camera->updateWorldTransform();
        m_camera->updateViewMatrix();
    }

    // Declaration order matters: the scene manager is built from the device and the services from
    // both, and destruction runs the other way round.
    test::TestDevice m_device{64, 48};
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    boost::intrusive_ptr<scene::CCameraSceneNode> m_camera = makeCounted<scene::CCameraSceneNode>();
};

TEST_F(Environment, SkyTakesTheMaterialOfItsLastPartWithAMesh)
{
    const auto sky = makeCounted<SkySceneNode>("sky_test.bdae");
    m_scene.getRootSceneNode()->addChild(sky);
    ASSERT_TRUE(sky->GetModel());
    ASSERT_TRUE(sky->GetMaterial());
    EXPECT_EQ(sky->GetModel()->getChildren().size(), 1u) << "the part without a mesh is gone";
    EXPECT_EQ(sky->GetMaterial()->getRequestedTechnique(), 3);

    sky->SetWeatherFactor(0.75f);
    // The parameter is looked up by name and read with 0 as the fallback, so a missing parameter
    // would show up as 0 and not as 0.75.
    const uint16_t weather = sky->GetMaterial()->getParameterID("weatherFactor");
    EXPECT_FLOAT_EQ(sky->GetMaterial()->getParameterOr(weather, 0.0f), 0.75f);

    // The weather registration switches the material to the weather technique, and registration 0
    // must bring back technique 3, the one the material had after loading. The node therefore has
    // to remember it across the switch.
    sky->onRegisterSceneNodeInternal(SkySceneNode::kWeatherRegistration);
    EXPECT_EQ(sky->GetMaterial()->getRequestedTechnique(), SkySceneNode::kWeatherTechnique);
    sky->onRegisterSceneNodeInternal(0);
    EXPECT_EQ(sky->GetMaterial()->getRequestedTechnique(), 3);
}

TEST_F(Environment, SkyIsDrawnBehindTheScene)
{
    const auto sky = makeCounted<SkySceneNode>("sky_test.bdae");
    m_scene.getRootSceneNode()->addChild(sky);
    m_device.BeginFrame(video::kBlack);
    m_scene.drawAll();
    // The frame was cleared to black, so the blue at the centre can only come from the sky. The
    // tolerance of 4 per channel leaves room for rounding.
    const video::SColor centre = m_device.PixelAt(32, 24);
    m_device.Driver().endScene();
    EXPECT_TRUE(test::ColorsMatch(centre, video::SColor(51, 102, 230), 4));
}

TEST_F(Environment, LensFlareShowsItsGhostsOnlyWithTheSunInView)
{
    // From the origin, looking along +z, this sun stands about 1.1 degrees above the centre of the
    // view (100 up at a distance of 5000).
    const auto lens = makeCounted<LensEffectsNode>(m_device.Driver(), core::vector3df(0, 100, 5000));
    m_scene.getRootSceneNode()->addChild(lens);
    m_device.BeginFrame();
    lens->renderInternal(0);
    EXPECT_EQ(lens->GetIndexCount(), LensEffectsNode::kIndexCount);
    EXPECT_EQ(lens->GetRainbowState(), LensEffectsNode::kRainbowAppearing);
    // Glow and streak: 197 of 255 when undimmed; the ghosts 120.
    EXPECT_EQ(lens->GetVertices()[0].colour.A, 197);
    EXPECT_EQ(lens->GetVertices()[8].colour.A, 120);

    // Facing the other way leaves 12 indices, which is two quads of six: the glow and the streak,
    // in vertices 0 to 7. The ghosts start at vertex 8 and are left out.
    Look({0, 0, 0}, {0, 0, -100});
    lens->renderInternal(0);
    EXPECT_EQ(lens->GetIndexCount(), 12) << "the sun behind the camera";
    EXPECT_EQ(lens->GetRainbowState(), LensEffectsNode::kRainbowHidden);

    // Full dimming takes the alpha of those eight corners to 0 and also pulls them all onto the
    // sun's position, so the two quads have no area left.
    lens->dimming = 1.0f;
    lens->renderInternal(0);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(lens->GetVertices()[i].colour.A, 0);
        EXPECT_EQ(lens->GetVertices()[i].position, core::vector3df(0, 100, 5000)) << "collapsed to the sun";
    }
    m_device.Driver().endScene();
}

TEST_F(Environment, SunGlowsOnTheScreen)
{
    const auto lens = makeCounted<LensEffectsNode>(m_device.Driver(), core::vector3df(0, 0, 5000));
    m_scene.getRootSceneNode()->addChild(lens);
    // Set before the projection matrix is read below, so that a sun 5000 units away is not cut off
    // by the far plane.
    m_camera->setFarPlaneInfinite(true);  // as the scene manager draws the sun
    m_device.BeginFrame(video::kBlack);
    // renderInternal is called without a scene pass, so the test hands the camera's matrices to
    // the driver itself.
    m_device.Driver().setTransform(video::ETS_PROJECTION, m_camera->getProjectionMatrix());
    m_device.Driver().setTransform(video::ETS_VIEW, m_camera->getViewMatrix());
    lens->renderInternal(0);
    const video::SColor atSun = m_device.PixelAt(32, 24);
    const video::SColor corner = m_device.PixelAt(1, 1);
    m_device.Driver().endScene();
    EXPECT_GT(atSun.R, 100) << "the glow, added onto black";
    EXPECT_EQ(atSun.R, atSun.B) << "white light";
    EXPECT_LT(corner.R, 10);
}

TEST_F(Environment, RainbowGrowsInAndOutOfView)
{
    const auto lens = makeCounted<LensEffectsNode>(m_device.Driver(), core::vector3df(0, 100, 5000));
    m_scene.getRootSceneNode()->addChild(lens);
    ASSERT_TRUE(lens->GetRainbow());
    m_device.BeginFrame();
    // Draws the given number of frames and returns the rainbow's scale after the last. The frames
    // add up over successive calls, since the node keeps its state.
    const auto scaleAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            lens->renderInternal(0);
        return lens->GetRainbow()->getScale().X;
    };
    // The first value is taken after one frame and the second after twelve, so eleven steps lie
    // between them.
    const float first = scaleAfter(1);
    const float base = scaleAfter(11);
    EXPECT_NEAR(first - base, 500.0f, 0.5f) << "it shrinks to its base size over 11 frames";
    EXPECT_EQ(lens->GetRainbowState(), LensEffectsNode::kRainbowShown);

    Look({0, 0, 0}, {0, 0, -100});
    lens->renderInternal(0);
    EXPECT_EQ(lens->GetRainbowState(), LensEffectsNode::kRainbowLeaving);
    EXPECT_TRUE(lens->GetRainbow()->isVisible());
    // With the frame drawn above, this makes ten frames out of view, after which the state is
    // hidden.
    scaleAfter(9);
    EXPECT_EQ(lens->GetRainbowState(), LensEffectsNode::kRainbowHidden);
    // The state turns hidden one frame before the node does: the rainbow's visible flag is checked
    // only after this further frame.
    lens->renderInternal(0);
    EXPECT_FALSE(lens->GetRainbow()->isVisible());
    m_device.Driver().endScene();
}

TEST(LensAngles, FollowTheQuadrants)
{
    const struct
    {
        // Angles grow from +x towards -y, the reverse of the usual mathematical direction: (1, 1)
        // gives 360 - 45 = 315 and (0, -1) gives 90. The case (1, 0) must give 0 and not 360.
        double x, y, degrees;
    } cases[] = {{1, 0, 0},   {-1, 0, 180}, {0, 1, 270},   {0, -1, 90},
                 {1, 1, 315}, {1, -1, 45},  {-1, -1, 135}, {-1, 1, 225}};
    for (const auto& [x, y, degrees] : cases)
        EXPECT_NEAR(LensEffectsNode::Angle2D(x, y), degrees, 1e-9) << x << ", " << y;
}

}  // namespace
