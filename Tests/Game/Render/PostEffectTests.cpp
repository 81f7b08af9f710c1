/*
 * Draws known pictures through the post effect chain and compares pixels read back from the screen
 * with values worked out in the tests. A picture is drawn between the chain's BeginScene and
 * EndScene; EndScene puts it through the active effect onto the screen, and the screenshot is
 * taken before the driver ends the frame. Flat rectangles serve the colour and blur passes, while
 * depth of field gets real boxes because it needs depth. The last test leaves out the effect files
 * to check the fallback.
 */
#include "Render/PostEffects/PostEffectPasses.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/RenderTargetSet.h"
#include "RenderTest.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CMeshSceneNode.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <cmath>

using namespace ombrel;
using namespace ombrel::video;

namespace
{

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr SColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kGrey(128, 128, 128);

class PostEffectChain : public testing::Test
{
protected:
    PostEffectChain()
    {
        // The archive has to be mounted before the chain is built, since the chain loads its
        // effect files in its constructor. Mounted later, the effects would have no material.
        m_device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        m_chain = std::make_unique<PostEffects>(m_driver);
        m_services.postEffects = m_chain.get();
    }

    /// Draws the picture through the active effect onto the screen, and reads the screen back.
    ImagePtr Run(const std::function<void()>& picture)
    {
        m_device.BeginFrame(kBlack);
        m_chain->BeginScene();
        m_driver.beginScene2D();
        picture();
        m_driver.endScene2D();
        m_chain->EndScene();
        ImagePtr shot = m_device.Screenshot();
        m_driver.endScene();
        return shot;
    }

    /// Red above, blue below, with a green square in the top left corner.
    void Quarters()
    {
        m_driver.draw2DRectangle(kRed, {0, 0, kWidth, kHeight / 2});
        m_driver.draw2DRectangle(kBlue, {0, kHeight / 2, kWidth, kHeight});
        // Drawn last because it overlaps the red. It breaks the symmetry between left and right,
        // so a mirrored picture shows up as well as one upside down.
        m_driver.draw2DRectangle(kGreen, {0, 0, 8, 8});
    }

    test::TestDevice m_device{kWidth, kHeight};
    IVideoDriver& m_driver = m_device.Driver();
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
    std::unique_ptr<PostEffects> m_chain;
};

TEST_F(PostEffectChain, BuildsItsTargetsAndEveryPass)
{
    ASSERT_TRUE(m_chain->IsEnabled());
    EXPECT_FALSE(m_chain->IsActive());
    EXPECT_EQ(m_chain->GetSceneTargetSize(), (core::dimension2d<int>{kWidth, kHeight}));
    for (int index = 0; index < PostEffects::k_effectCount; ++index)
        EXPECT_TRUE(m_chain->GetEffect(index)->GetMaterial()) << PostEffects::kEffectNames[index];
    // Multipass depth of field relies on two blurs run beforehand, the horizontal one first, into
    // targets of half the screen's size: 32 by 24 here.
    const auto& blurs = m_chain->GetPrepasses(PostEffects::k_effectDepthOfFieldMultipass);
    ASSERT_EQ(blurs.size(), 2u);
    EXPECT_EQ(blurs[0].effectIndex, PostEffects::k_effectBlurHorizontal);
    EXPECT_EQ(blurs[1].target->GetSize(), (core::dimension2d<int>{kWidth / 2, kHeight / 2}));

    const auto& passes = *dynamic_cast<BlurHorizontalEffect*>(m_chain->GetEffect(PostEffects::k_effectBlurHorizontal));
    // The blur step is one pixel of the full screen in texture coordinates: 1 / 64 across and 1 /
    // 48 down.
    EXPECT_FLOAT_EQ(passes.blurSize, 1.0f / kWidth);
    EXPECT_FLOAT_EQ(dynamic_cast<BlurVerticalEffect*>(m_chain->GetEffect(3))->blurSize, 1.0f / kHeight);
    // Values for a Gaussian of deviation 4 worked out step by step. X is the centre weight, 1 / (4
    // * sqrt(2 * pi)) = 0.0997. Z is the factor by which the ratio of neighbouring weights shrinks
    // with each pixel, exp(-1 / 16).
    EXPECT_NEAR(passes.gaussian.X, 0.0997355729f, 1e-7f);
    EXPECT_NEAR(passes.gaussian.Z, std::exp(-0.0625f), 1e-6f);
    EXPECT_FLOAT_EQ(dynamic_cast<DepthOfFieldEffect*>(m_chain->GetEffect(1))->blurRadius, 4.21f);
}

TEST_F(PostEffectChain, PlainCopyKeepsThePictureUpright)
{
    m_chain->SetActiveEffect(PostEffects::k_effectNull);
    ASSERT_TRUE(m_chain->IsActive());
    const ImagePtr shot = Run([this] { Quarters(); });
    const ImagePtr direct = Run([this] {
        m_chain->DisableEffects();
        Quarters();
    });
    // The chain's target has the same size as the screen, so a plain copy maps pixel to pixel and
    // no tolerance is needed.
    EXPECT_EQ(test::CountDifferentPixels(*shot, *direct), 0);
    // Two pictures turned over in the same way would still be equal, so fixed points are checked
    // against known colours as well.
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(2, 2), kGreen)) << "the top left";
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(40, 4), kRed));
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(40, 44), kBlue));
}

TEST_F(PostEffectChain, ColourGradingWarmsAndStretchesTheColours)
{
    m_chain->SetActiveEffect(PostEffects::k_effectColorGrading);
    const ImagePtr shot = Run([this] {
        // Grey shows the contrast and the shift alone, because saturation leaves a colour without
        // tint as it is. The reddish band below shows the saturation.
        m_driver.draw2DRectangle(kGrey, {0, 0, kWidth, kHeight / 2});
        m_driver.draw2DRectangle(SColor(200, 60, 60), {0, kHeight / 2, kWidth, kHeight});
    });
    // Contrast 1.2 about the middle, saturation 1.2 about the luma, then +0.03 red and -0.03 blue.
    const auto grade = [](SColor in) {
        float c[3] = {in.R / 255.0f, in.G / 255.0f, in.B / 255.0f};
        // The clamp comes before the luma is taken, so a channel pushed out of range by the
        // contrast enters the luma clipped. Changing the order would change the expected colours.
        for (float& v : c)
            v = std::clamp(v + (v - 0.5f) * 0.2f, 0.0f, 1.0f);
        const float luma = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
        const float shift[3] = {0.03f, 0.0f, -0.03f};
        int out[3];
        for (int i = 0; i < 3; ++i)
            out[i] =
                static_cast<int>(std::lround(255.0f * std::clamp(luma + (c[i] - luma) * 1.2f + shift[i], 0.0f, 1.0f)));
        return SColor(out[0], out[1], out[2]);
    };
    // Grey 128 is 0.502 and barely moves under the contrast; the shift then makes it about (136,
    // 128, 120). The colour (200, 60, 60) comes out near (246, 36, 29).
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(10, 5), grade(kGrey), 3));
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(10, 40), grade(SColor(200, 60, 60)), 3));
}

TEST_F(PostEffectChain, BlursMatchTheGaussianWeights)
{
    // Weights of a Gaussian of deviation 4 from -12 to 12 pixels, normalised.
    const auto expected = [](int offset) {
        // The divisor 32 is twice the deviation squared. The weights add up to about 10, so the
        // centre gets 255 / 10, roughly 25.5, an offset of 6 about 8.3 and one of 10 about 1.1.
        double total = 0;
        for (int k = -12; k <= 12; ++k)
            total += std::exp(-k * k / 32.0);
        return 255.0 * std::exp(-offset * offset / 32.0) / total;
    };
    // A white line one pixel wide on black makes a pass show its own weights: each pixel receives
    // just the weight for its distance from the line.
    const struct
    {
        int effect;
        core::recti line;
        bool across;
    } cases[] = {{PostEffects::k_effectBlurHorizontal, {32, 0, 33, kHeight}, true},
                 {PostEffects::k_effectBlurVertical, {0, 24, kWidth, 25}, false}};
    for (const auto& [effect, line, across] : cases)
    {
        m_chain->SetActiveEffect(effect);
        const ImagePtr shot = Run([&] { m_driver.draw2DRectangle(kWhite, line); });
        for (const int offset : {0, 1, 3, 6, 10})
        {
            // The horizontal pass is read to the right of the line in row 20, the vertical one
            // above the line in column 20.
            const SColor pixel = across ? shot->getPixel(32 + offset, 20) : shot->getPixel(20, 24 - offset);
            EXPECT_NEAR(pixel.G, expected(offset), 2.5) << PostEffects::kEffectNames[effect] << " at " << offset;
        }
        const SColor along = across ? shot->getPixel(32, 2) : shot->getPixel(3, 24);
        EXPECT_NEAR(along.G, expected(0), 2.5) << "no blur along the line";
    }
}

TEST_F(PostEffectChain, DepthOfFieldBlursWhatLiesAwayFromTheFocus)
{
    // A red box near the camera on the left, a white one far away on the right.
    const auto camera = makeCounted<scene::CCameraSceneNode>(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    m_scene.getRootSceneNode()->addChild(camera);
    m_scene.setCurrentCamera(camera);
    const auto material = m_driver.getMaterialRendererManager()->createBuiltInMaterial(EMT_UNLIT_NON_TEXTURED);
    const auto addBox = [&](const core::vector3df& at, float size, SColor colour) {
        constexpr uint32_t kColoured = attributeMask(EVA_POSITION, EVA_COLOR0);
        const auto mesh = scene::createCubeMesh(kColoured, m_driver, core::vector3df(size), {}, colour);
        mesh->setMaterial(0, material, nullptr);
        m_scene.getRootSceneNode()->addChild(makeCounted<scene::CMeshSceneNode>(mesh, 0, at));
    };
    addBox({-1.2f, 0, 5}, 1.6f, kRed);
    // Size 14 about z = 60 puts the front face at z = 53 and its outer edge at x = 19, the corner
    // projected below. The near box likewise has its front at 5 - 0.8 = 4.2.
    addBox({12, 0, 60}, 14.0f, kWhite);
    m_scene.animate(0.0f);

    // The box's screen column and the one right of its edge, from the projection of its corners.
    const auto columnOf = [&](const core::vector3df& point) {
        // After division by W, x runs from -1 to 1 across the screen, so 0 maps to column 32. It
        // is called after the first picture is drawn, so the camera's matrices are those of that
        // picture.
        const core::vector4d<float> clip =
            camera->getProjectionMatrix() * camera->getViewMatrix() * core::vector4d<float>(point, 1.0f);
        return static_cast<int>((0.5f + 0.5f * clip.X / clip.W) * kWidth);
    };
    // Same order of calls as Run, but the 3D scene takes the place of the flat picture so that the
    // target also receives depth.
    const auto draw = [&] {
        m_device.BeginFrame(kBlack);
        m_chain->BeginScene();
        m_scene.drawAll();
        m_chain->EndScene();
        ImagePtr shot = m_device.Screenshot();
        m_driver.endScene();
        return shot;
    };
    m_chain->DisableEffects();
    const ImagePtr sharp = draw();
    // The camera looks along +z, so +x lies to the left of the picture.
    const int farLeft = columnOf({19, 0, 53});
    const int nearMiddle = columnOf({-1.2f, 0, 4.2f});
    // Three columns outside the far box the sharp picture is black, so any brightness found there
    // later comes from the blur.
    ASSERT_TRUE(test::ColorsMatch(sharp->getPixel(farLeft - 3, 24), kBlack));

    // Screen position from 0 to 1, placed on the near box; the depth found there is the one kept
    // sharp.
    const core::vector2df focus(static_cast<float>(columnOf({-1.2f, 0, 5})) / kWidth, 0.5f);
    // Each effect has a focusPoint of its own. The single-pass effect gets it directly and the
    // multipass one through SetFocusPoint, so both focus on the near box.
    dynamic_cast<DepthOfFieldEffect*>(m_chain->GetEffect(PostEffects::k_effectDepthOfField))->focusPoint = focus;
    m_chain->SetFocusPoint(focus.X, focus.Y);
    for (const int effect : {PostEffects::k_effectDepthOfFieldMultipass, PostEffects::k_effectDepthOfField})
    {
        m_chain->SetActiveEffect(effect);
        const ImagePtr focused = draw();
        const char* name = PostEffects::kEffectNames[effect];
        // The edge is probed from both sides: black outside must rise above 10 and white inside
        // must fall below 250.
        EXPECT_GT(focused->getPixel(farLeft - 3, 24).G, 10) << name << ": the far box's edge spreads";
        EXPECT_LT(focused->getPixel(farLeft + 1, 24).G, 250) << name << ": and its inside darkens";
        EXPECT_TRUE(test::ColorsMatch(focused->getPixel(nearMiddle, 24), kRed, 4))
            << name << ": the near box stays sharp";
    }
}

TEST_F(PostEffectChain, SpecularGlowAddsTheHighlightsWhereTheyLie)
{
    // The highlights: an opaque white block in the top left quarter of a half-size target.
    TextureRenderTarget& highlights = RenderTargetSet::GetInstance().GetSpecularTarget();
    // Created in the shared target set, which is where the glow pass finds its highlights.
    highlights.Create("SpecularRTT", true, {kWidth / 2, kHeight / 2}, E_ANTIALIASING_SETTING::None,
                      TextureRenderTarget::kDepthAndColour, true);
    // The highlights are filled in a frame of their own, finished before Run draws the scene that
    // reads them.
    m_device.BeginFrame(kBlack);
    highlights.Begin(m_driver);
    // Transparent black around the block, so the rest of the target adds nothing to the scene.
    m_driver.setClearColor(SColor(0, 0, 0, 0));
    m_driver.clearBuffers(ECF_COLOR | ECF_DEPTH);
    m_driver.beginScene2D();
    // 16 by 12 pixels of a 32 by 24 target, which covers the top left 32 by 24 pixels of the
    // screen.
    m_driver.draw2DRectangle(kWhite, {0, 0, kWidth / 4, kHeight / 4});
    m_driver.endScene2D();
    highlights.End(m_driver);
    m_driver.endScene();

    m_chain->SetActiveEffect(PostEffects::k_effectSpecularGlow);
    const ImagePtr shot = Run([this] { m_driver.draw2DRectangle(kGrey, {0, 0, kWidth, kHeight}); });
    // The set outlives this test, so its targets are released once the picture has been read back.
    RenderTargetSet::GetInstance().ReleaseAll();

    // Inside the block all four samples are white: grey plus 4 x 0.15 of white. Far from it the scene stays.
    const int lit = std::min(255, 128 + static_cast<int>(std::lround(255 * 4 * 0.15f)));
    // 255 * 4 * 0.15 = 153, and 128 + 153 = 281 is cut to 255, so the block is expected white. The
    // two other points would light up if the highlights were flipped or mirrored.
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(6, 5), SColor(lit, lit, lit), 4)) << "the top left glows";
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(6, 42), kGrey, 2)) << "the bottom left does not";
    EXPECT_TRUE(test::ColorsMatch(shot->getPixel(58, 5), kGrey, 2)) << "nor the top right";
}

TEST_F(PostEffectChain, ActivationFollowsTheRequests)
{
    m_chain->SetActiveEffect(-1);
    EXPECT_FALSE(m_chain->IsActive());
    m_chain->SetActiveEffect(PostEffects::k_effectDepthOfField);
    EXPECT_EQ(m_chain->GetActiveEffect(), PostEffects::k_effectDepthOfField);
    // An index one past the last effect turns the active effect off; it does not keep the previous
    // one.
    m_chain->SetActiveEffect(PostEffects::k_effectCount);
    EXPECT_EQ(m_chain->GetActiveEffect(), PostEffects::k_effectNone);

    m_chain->SetFocusPoint(0.25f, 0.75f);
    const auto* multipass = dynamic_cast<DepthOfFieldMultipassEffect*>(m_chain->GetEffect(4));
    EXPECT_EQ(multipass->focusPoint, (core::vector2df{0.25f, 0.75f}));

    // The chain's own source texture is kept aside while another takes its place, and is handed
    // back at the end.
    TexturePtr depth, swapped = m_device.CreateTexture(1, 1, std::vector<SColor>{kWhite});
    m_chain->GetSourceTexture(depth);
    m_chain->SetSourceTexture(swapped);
    TexturePtr now;
    m_chain->GetSourceTexture(now);
    EXPECT_EQ(now, swapped);
    m_chain->SetSourceTexture(depth);
}

}  // namespace

namespace
{

// Stands outside the fixture because the fixture mounts the archive. The chain still counts as
// enabled, but the chosen effect has no material, so the picture has to reach the screen without a
// pass.
TEST(PostEffectFiles, AMissingEffectFileDrawsTheSceneDirectly)
{
    test::TestDevice device{32, 24};
    ListSceneManager scene{device.Device()};
    TestRenderServices services{device.Device(), scene};
    PostEffects chain(device.Driver());  // no effect file on the search path
    ASSERT_TRUE(chain.IsEnabled());
    EXPECT_FALSE(chain.GetEffect(PostEffects::k_effectColorGrading)->GetMaterial());
    chain.SetActiveEffect(PostEffects::k_effectColorGrading);
    device.BeginFrame(kBlack);
    chain.BeginScene();
    device.Driver().beginScene2D();
    device.Driver().draw2DRectangle(kBlue, {0, 0, 32, 24});
    device.Driver().endScene2D();
    chain.EndScene();
    // Read after EndScene but before the driver ends the frame, like the screenshots above.
    EXPECT_TRUE(test::ColorsMatch(device.PixelAt(5, 5), kBlue)) << "straight onto the screen";
    device.Driver().endScene();
}

}  // namespace
