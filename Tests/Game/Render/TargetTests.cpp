/*
 * Checks off-screen render targets: the textures they create, the viewport they set and give back,
 * the orientation of what is drawn into them and the sharing of depth textures. A target is
 * created, then used between Begin and End, and its colour texture can afterwards be drawn like
 * any other picture. Two table-driven tests at the end need no device: one for the mirror target's
 * size, one for the file paths of car pictures.
 */
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Targets/TextureRenderTarget.h"
#include "RenderTest.h"
#include "ombrel/video/texture/ITexture.h"

using namespace ombrel;
using namespace ombrel::video;

namespace
{

constexpr SColor kRed(255, 0, 0), kGreen(0, 255, 0);

class Targets : public testing::Test
{
protected:
    test::TestDevice m_device{64, 48};
    // Bound to the driver of the device above, so it must stay declared after it.
    IVideoDriver& m_driver = m_device.Driver();
    ListSceneManager m_scene{m_device.Device()};
    TestRenderServices m_services{m_device.Device(), m_scene};
};

TEST_F(Targets, DrawnPicturesComeOutUpright)
{
    TextureRenderTarget target;
    target.Create("RTT_test", true, {16, 8}, E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepthAndColour, false);
    TexturePtr colour, depth;
    target.GetTexture(colour);
    target.GetDepthTexture(depth);
    ASSERT_TRUE(colour);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->getName(), "RTT_test_depth");
    EXPECT_EQ(colour->getSize(), (core::dimension2d<int>{16, 8}));

    m_device.BeginFrame(kBlack);
    // Begin sets the viewport to the target's own 16 by 8, and End gives back the window's 64 by
    // 48.
    target.Begin(m_driver);
    EXPECT_EQ(m_driver.getViewport(), core::recti(0, 0, 16, 8));
    m_driver.setClearColor(kRed);
    m_driver.clearBuffers(ECF_COLOR | ECF_DEPTH);
    m_driver.beginScene2D();
    // Green covers only the top left quarter of a red target. Were the picture flipped vertically,
    // pixel (2, 1) would come out red below; flipped horizontally, it would be red as well.
    m_driver.draw2DRectangle(kGreen, {0, 0, 8, 4});
    m_driver.endScene2D();
    target.End(m_driver);
    EXPECT_EQ(m_driver.getViewport(), core::recti(0, 0, 64, 48));

    // Drawn after End, so the target's texture is now a source and the window is the destination
    // again.
    m_driver.beginScene2D();
    m_driver.draw2DImage(colour, {0, 0}, {0, 0, 16, 8}, nullptr, kWhite, false);
    m_driver.endScene2D();
    EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(2, 1), kGreen)) << "the top left";
    EXPECT_TRUE(test::ColorsMatch(m_device.PixelAt(12, 6), kRed));
    m_driver.endScene();
}

TEST_F(Targets, NestedPassesRestoreTheirViewports)
{
    TextureRenderTarget outer, inner;
    outer.Create("RTT_outer", false, {32, 16}, E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepthAndColour,
                 true);
    inner.Create("RTT_inner", true, {8, 8}, E_ANTIALIASING_SETTING::None, TextureRenderTarget::kColour, true);
    m_device.BeginFrame();
    outer.Begin(m_driver);
    // Passes nest like a stack: the inner one ends first and must give back the outer target's 32
    // by 16, not the window's size.
    inner.Begin(m_driver);
    EXPECT_EQ(m_driver.getViewport(), core::recti(0, 0, 8, 8));
    inner.End(m_driver);
    EXPECT_EQ(m_driver.getViewport(), core::recti(0, 0, 32, 16));
    outer.End(m_driver);
    m_driver.endScene();
}

TEST_F(Targets, SharedDepthTexturesFitTheirTargets)
{
    // Targets a and b have the same size and get one depth texture between them; c is 8 by 8 and
    // needs one of its own.
    TextureRenderTarget a, b, c;
    for (TextureRenderTarget* target : {&a, &b})
        target->Create(target == &a ? "RTT_a" : "RTT_b", false, {32, 16}, E_ANTIALIASING_SETTING::None,
                       TextureRenderTarget::kDepthAndColour, true);
    c.Create("RTT_c", false, {8, 8}, E_ANTIALIASING_SETTING::None, TextureRenderTarget::kDepthAndColour, true);
    TexturePtr depthA, depthB, depthC;
    a.GetDepthTexture(depthA);
    b.GetDepthTexture(depthB);
    c.GetDepthTexture(depthC);
    EXPECT_EQ(depthA, depthB);
    ASSERT_TRUE(depthC);
    EXPECT_EQ(depthC->getSize(), (core::dimension2d<int>{8, 8}));

    // Released twice on purpose: the second call meets a target that has already let go, and must
    // not take away the depth texture that b still uses.
    a.Release();
    a.Release();
    EXPECT_FALSE(a.IsCreated());
    TexturePtr kept;
    b.GetDepthTexture(kept);
    EXPECT_EQ(kept, depthB) << "b keeps its depth";
}

TEST(TargetSet, MirrorTargetFollowsTheWindow)
{
    const struct
    {
        // The divisor depends on the window: 2048 by 1536 is divided by 8 to give 256 by 192,
        // while 960 by 640 and 480 by 320 are divided by 4. An empty window gives an empty mirror.
        core::dimension2d<int> window, mirror;
    } cases[] = {{{2048, 1536}, {256, 192}}, {{960, 640}, {240, 160}}, {{480, 320}, {120, 80}}, {{0, 0}, {0, 0}}};
    for (const auto& [window, mirror] : cases)
        EXPECT_EQ(RenderTargetSet::GetMirrorSize(window), mirror) << window.Width;
}

}  // namespace

#include "Render/Nodes/CarThumbnail.h"

namespace
{

TEST(CarPictures, NamesFollowTheKind)
{
    const struct
    {
        // The id is padded with zeros to six digits but never cut, so 1234567 keeps all seven.
        // Only kind 0 writes the variant; the others write 0 in its place, so variant 3 of kind 1
        // becomes "_0_sh". A kind with no suffix of its own, such as 7, gets none.
        int id, variant, kind;
        const char* path;
    } cases[] = {{57, 3, 0, "Garage/car_000057_3_g.tga"},
                 {57, 3, 1, "Showroom/car_000057_0_sh.tga"},
                 {1234567, 2, 0, "Garage/car_1234567_2_g.tga"},
                 {8, 5, 7, "Showroom/car_000008_0.tga"}};
    for (const auto& [id, variant, kind, path] : cases)
    {
        std::string out;
        MakeCarThumbnailPath(out, id, variant, kind);
        EXPECT_EQ(out, path);
    }
}

}  // namespace
