/*
 * Draws small scenes through the driver and checks single pixels or whole pictures read back from
 * the window or a render target. The fixture pairs two drawing methods, one for 3D and one for 2D,
 * with methods that check their result, so the same scene can be tried on different outputs. The
 * other tests look at what is easily lost between calls: queued clears, viewports, render state,
 * material passes and work handed over by another thread. The final test runs the driver that has
 * no output at all.
 */
#include "Ombrel/Driver/DriverTest.h"
#include "dravo/task/TaskManager.h"
#include "ombrel/EngineTasks.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/gles/GL.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CLight.h"

#include <semaphore>
#include <thread>

namespace ombrel::video
{
namespace
{

// For a directional light, Light0Position holds a direction, so its dot product with the normal is
// the brightness without any distance involved.
constexpr const char* kLitVertex = R"(
    attribute vec4 Position; attribute vec3 Normal; attribute vec2 TexCoord0;
    uniform mat4 WorldViewProjection; uniform vec4 Light0Position, Light0DiffuseColor, SceneAmbientLight;
    varying vec2 uv; varying vec4 light;
    void main() {
        gl_Position = WorldViewProjection * Position;
        uv = TexCoord0;
        light = SceneAmbientLight + Light0DiffuseColor * max(dot(Normal, Light0Position.xyz), 0.0);
    })";
// Alpha is fixed at 1, as light adds up in all four channels and would otherwise change it.
constexpr const char* kLitFragment = R"(
    uniform sampler2D Texture0; varying vec2 uv; varying vec4 light;
    void main() { gl_FragColor = vec4((texture2D(Texture0, uv) * light).rgb, 1.0); })";

class Drawing : public DriverTest
{
protected:
    /// A lit wall of four colours, a bar behind it that sticks out, a square facing away, and a pane in front.
    void DrawScene()
    {
        const auto sun = CLight::create();
        sun->type = ELT_DIRECTIONAL;
        // The third axis is the light's direction. It has length 1, and against a wall normal
        // along z it gives 0.6; with the ambient 0.2 that makes 0.8, or 204 of 255.
        sun->setTransform(Matrix::fromAxes({1, 0, 0}, {0, 1, 0}, {0.8f, 0, 0.6f}));
        // Earlier lights are dropped so that the sun takes the first slot, the one the shader
        // reads as Light0.
        driver.resetDynamicLights();
        driver.addDynamicLight(sun);
        driver.getGlobalParameterManager()->setParameter(driver.getSceneAmbientLightId(), SColorf(0.2f, 0.2f, 0.2f));

        test::TestDevice::PassState culled;
        culled.cull = true;
        const MaterialPtr lit = device.CreateMaterial(kLitVertex, kLitFragment, {culled});
        lit->setTexture(FourColors());

        // Coordinates from -2 to 2 fill the screen. After the view shift of -5 the wall at z = 0
        // lands at depth 0.5, the bar at 0.6 and the pane at 0.4, and the smaller depth is nearer.
        driver.setTransform(ETS_PROJECTION, Matrix::fromScale({0.5f, 0.5f, -0.1f}));
        driver.setTransform(ETS_VIEW, Matrix::fromTranslation({0, 0, -5}));
        driver.setTransform(ETS_WORLD, Matrix());
        Draw(lit, Quad(-1, -1, 1, 1));
        // The x coordinates run backwards, which reverses the winding, so culling has to remove
        // this square from the top left corner.
        Draw(lit, Quad(-1.5f, 1.5f, -2, 2));
        // Drawn after the wall although it lies behind it: only the depth test keeps its middle
        // hidden, and its ends stick out on both sides.
        Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED), Quad(-2, 0.25f, 2, 0.75f, -1, kWhite));
        // The pane comes last because blending needs the colours behind it to be there already.
        Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED_BLEND), Quad(0, -2, 2, 0, 1, SColor(0, 0, 255, 128)));
    }

    static void ExpectScene(const CImage& image)
    {
        // The light on the wall is 0.2 + 0.6.
        EXPECT_TRUE(ColorsMatch(image.getPixel(24, 18), {204, 0, 0}));
        EXPECT_TRUE(ColorsMatch(image.getPixel(40, 18), {0, 204, 0}));
        EXPECT_TRUE(ColorsMatch(image.getPixel(24, 30), {0, 0, 204}));
        // Half of the lit yellow (204, 204, 0) plus half of the pane's blue gives (102, 102, 128).
        EXPECT_TRUE(ColorsMatch(image.getPixel(40, 30), {102, 102, 128})) << "pane over the wall";
        EXPECT_TRUE(ColorsMatch(image.getPixel(60, 44), {0, 0, 128})) << "pane over the background";
        EXPECT_TRUE(ColorsMatch(image.getPixel(4, 18), kWhite)) << "bar";
        EXPECT_TRUE(ColorsMatch(image.getPixel(3, 2), kBlack)) << "back face";
    }

    void Draw2D()
    {
        // The clip keeps x from 8 to 27 and y from 4 to 19, as right and bottom are exclusive.
        const core::rect<int> clip(8, 4, 28, 20);
        driver.beginScene2D();
        // Each of the 2 by 2 texels covers 16 by 16 pixels. The clip has to cut the texture
        // coordinates along with the rectangle, or the change from red to green would move away
        // from x = 16.
        driver.draw2DImageRect(FourColors(), {0, 0, 32, 32}, {0, 0, 2, 2}, &clip, nullptr, false);
        driver.draw2DRectangle({32, 0, 64, 8}, kBlack, kBlack, kRed, kRed);
        const core::rect<int> rightHalf(48, 0, 64, 48);
        // The same gradient with its left half cut off. Pixel 48 must still be (48.5 - 32) / 32 *
        // 255, about 131, so the corner colours have to be recomputed at the cut.
        driver.draw2DRectangle({32, 8, 64, 16}, kBlack, kBlack, kRed, kRed, &rightHalf);
        // Lies wholly outside the clip and must leave no pixel behind.
        driver.draw2DRectangle(kWhite, {0, 40, 10, 48}, &clip);
        // The source has left and right swapped, which mirrors the image: the green of the top
        // right texel appears at the left, at half strength because of the alpha.
        driver.draw2DImage(FourColors(), {40, 40}, {2, 0, 0, 2}, nullptr, SColor(255, 255, 255, 128), true);
        driver.endScene2D();
    }

    static void Expect2D(const CImage& image)
    {
        const struct
        {
            // Most of these come in pairs around an edge: (8, 4) is the first pixel inside the
            // clip, and (7, 4) and (8, 3) are just outside it.
            int x, y;
            SColor color;
        } expected[] = {{8, 4, kRed},          {15, 15, kRed},        {16, 15, kGreen},     {15, 16, kBlue},
                        {27, 19, kYellow},     {7, 4, kBlack},        {8, 3, kBlack},       {28, 19, kBlack},
                        {27, 20, kBlack},      {5, 44, kBlack},       {47, 10, kBlack},     {48, 2, {131, 0, 0}},
                        {48, 10, {131, 0, 0}}, {40, 40, {0, 128, 0}}, {41, 41, {0, 0, 128}}};
        for (const auto& [x, y, color] : expected)
            EXPECT_TRUE(ColorsMatch(image.getPixel(x, y), color)) << x << ", " << y;
    }
};

TEST_F(Drawing, LitSceneReachesTheWindow)
{
    device.BeginFrame();
    DrawScene();
    driver.endScene();
    ExpectScene(*device.Screenshot());

    // Reads the window through the host and not through the driver, so a mistake in the driver's
    // own reading cannot hide one in its drawing.
    host::Image window = device.App().Window().ReadPixels();
    ExpectScene(*CImage::createFromData(E_PIXEL_FORMAT::R8G8B8A8, {kWidth, kHeight}, window.pixels));
}

TEST_F(Drawing, RenderTargetHoldsTheSceneAsAnUprightTexture)
{
    const TexturePtr texture = TargetTexture();
    // Green occurs nowhere on the target at the pixel checked below, so it proves that the scene
    // did not spill into the window.
    device.BeginFrame(kGreen);
    driver.pushRenderTarget(Target(texture));
    driver.setClearColor(kBlack);
    driver.clearBuffers(ECF_ALL);
    DrawScene();
    // While the target is pushed, a screenshot reads the target and not the window.
    ExpectScene(*device.Screenshot());
    driver.popRenderTarget();
    EXPECT_TRUE(ColorsMatch(device.PixelAt(24, 18), kGreen));

    driver.beginScene2D();
    const MaterialPtr opaque = BuiltIn(EMT_UNLIT_TEXTURED_NO_DEPTH);
    opaque->setTexture(texture);
    driver.setMaterial(opaque);
    const SColor white[] = {kWhite, kWhite, kWhite, kWhite};
    // OpenGL counts texture rows from the bottom. Drawing the texture one to one and checking the
    // same pixels again shows that the driver makes up for that.
    driver.draw2DRectangle({0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, white, nullptr);
    driver.endScene2D();
    ExpectScene(*device.Screenshot());
}

TEST_F(Drawing, Clipped2DIsTheSameOnScreenAndInATarget)
{
    device.BeginFrame();
    Draw2D();
    Expect2D(*device.Screenshot());

    // The target is twice as high as the window, so a clip rectangle flipped with the wrong height
    // would land in the wrong rows.
    driver.pushRenderTarget(Target(TargetTexture(kWidth, 2 * kHeight)));
    driver.clearBuffers(ECF_ALL);
    Draw2D();
    Expect2D(*device.Screenshot());
    driver.popRenderTarget();
}

TEST_F(Drawing, RotatedScreenIsDrawnTurnedAndReadUpright)
{
    // Where the screen's top left pixel lies in the window.
    const core::vector2d<int> corners[] = {{0, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {kWidth - 1, 0}};
    // Zero comes last, so the screen is left upright.
    for (uint32_t turns : {1, 2, 3, 0})
    {
        SCOPED_TRACE(turns);
        driver.getFramebuffer()->setRotation(turns);
        // An odd number of quarter turns swaps width and height.
        EXPECT_EQ(driver.getViewport(),
                  turns % 2 ? core::recti(0, 0, kHeight, kWidth) : core::recti(0, 0, kWidth, kHeight));
        device.BeginFrame();
        driver.beginScene2D();
        driver.editRenderState().scissorTest = true;
        // The box is wider than it is high, so (9, 3) lies inside and (3, 9) outside; swapped axes
        // would show at once.
        driver.editRenderState().scissor = {0, 0, 10, 4};
        driver.draw2DRectangle(kRed, {0, 0, 20, 20});
        driver.editRenderState().scissorTest = false;
        driver.endScene2D();

        const ImagePtr image = device.Screenshot();
        EXPECT_TRUE(ColorsMatch(image->getPixel(9, 3), kRed));
        EXPECT_TRUE(ColorsMatch(image->getPixel(3, 9), kBlack));
        const auto [x, y] = corners[turns];
        // The screenshot is upright whatever the rotation, so the turn itself is visible only in
        // the raw window pixels. The byte read is the red channel of the pixel where the screen's
        // top left corner should be.
        EXPECT_EQ(device.App().Window().ReadPixels().pixels[(y * kWidth + x) * 4], 255);
    }
}

// A clear may be carried out long after it was asked for, so it has to remember the scissor, the
// colour and the target of that moment. Each of the three changes here before a pixel is read.
TEST_F(Drawing, QueuedClearsKeepTheirOwnStateAndTarget)
{
    const auto target = Target(TargetTexture(8, 8));
    device.BeginFrame(kRed);
    driver.editRenderState().scissorTest = true;
    driver.editRenderState().scissor = {0, 0, 8, 8};
    driver.setClearColor(kGreen);
    driver.clearBuffers(ECF_COLOR);
    driver.editRenderState().scissorTest = false;

    driver.pushRenderTarget(target);
    driver.setClearColor(kBlue);
    driver.clearBuffers(ECF_COLOR);
    // The popped target is returned; with nothing left on the stack the result is null.
    EXPECT_EQ(driver.popRenderTarget(), target);
    EXPECT_EQ(driver.popRenderTarget(), nullptr);

    EXPECT_EQ(device.PixelAt(7, 7), kGreen);
    EXPECT_EQ(device.PixelAt(7, 8), kRed);
    // The clear colour belongs to the driver, not to the target, so popping does not bring the
    // green back.
    EXPECT_EQ(driver.getRenderState().clearColor, kBlue);
    // Nothing was drawn into the target while it was pushed the first time, yet its clear must
    // have been done.
    driver.pushRenderTarget(target);
    EXPECT_EQ(device.PixelAt(0, 0), kBlue);
}

TEST_F(Drawing, SwapQueuesTheClearOfTheNextFrame)
{
    device.BeginFrame(kBlue);
    Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED), Quad(-1, -1, 1, 1, 0, kRed));
    driver.endScene();
    // The clear takes the colour set at the swap, which is blue. Neither the red of the old frame
    // nor the green set afterwards may show.
    driver.swapBuffers(ECF_ALL);
    driver.setClearColor(kGreen);
    EXPECT_EQ(device.PixelAt(5, 5), kBlue);
}

TEST_F(Drawing, DepthIsClearedAfterAPassThatDoesNotWriteIt)
{
    const MaterialPtr solid = BuiltIn(EMT_UNLIT_NON_TEXTURED);
    device.BeginFrame();
    Draw(solid, Quad(-1, -1, 1, 1, -0.5f, kRed));
    Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED_BLEND), Quad(-1, -1, 1, 1));
    // glClear leaves depth alone while depth writes are off, so the driver has to turn them on
    // first. Otherwise the red square at -0.5 would still hide the green one at 0.5.
    driver.clearBuffers(ECF_DEPTH);
    Draw(solid, Quad(-1, -1, 1, 1, 0.5f, kGreen));
    EXPECT_EQ(device.PixelAt(5, 5), kGreen);
}

TEST_F(Drawing, ViewportOfATargetThatWasNeverBoundDoesNotLinger)
{
    const MaterialPtr solid = BuiltIn(EMT_UNLIT_NON_TEXTURED);
    device.BeginFrame();
    Draw(solid, Quad(-1, -1, 1, 1, 0, kRed));
    driver.pushRenderTarget(Target(TargetTexture(8, 8)));
    // The rectangle is cut to the 8 by 8 target, giving 0, 0, 4, 8. Nothing is drawn there, so
    // this viewport never needs to reach OpenGL, and the window's own must apply after the pop.
    driver.setViewport({-5, -5, 4, 99});
    EXPECT_EQ(driver.getViewport(), core::recti(0, 0, 4, 8));
    driver.popRenderTarget();
    Draw(solid, Quad(-1, -1, 1, 1, 0, kGreen));
    EXPECT_EQ(device.PixelAt(60, 2), kGreen);
}

TEST_F(Drawing, EveryPolygonKindCoversTheSameSquare)
{
    const auto c = Corners(-0.5f, -0.5f, 0.5f, 0.5f, 0, kRed);
    // The corners run around the square, while strips need them from side to side, so the last two
    // change places.
    const std::vector<SVertex> zigzag{c[0], c[1], c[3], c[2]};
    // The fifth vertex of the first EPT_QUADS mesh completes no quad and must draw nothing.
    const MeshPtr meshes[] = {Mesh(zigzag, EPT_TRIANGLE_STRIP),
                              Mesh(c, EPT_TRIANGLE_STRIP, {0, 1, 3, 2}),
                              Mesh(c, EPT_TRIANGLE_FAN),
                              Mesh(c, EPT_TRIANGLE_FAN, {1, 2, 3, 0}),
                              Mesh(zigzag, EPT_QUAD_STRIP),
                              Mesh(c, EPT_QUAD_STRIP, {0, 1, 3, 2}),
                              Mesh({c[0], c[1], c[2], c[3], {}}, EPT_QUADS),
                              Mesh(c, EPT_QUADS, {0, 1, 2, 3})};
    const MaterialPtr material = BuiltIn(EMT_UNLIT_NON_TEXTURED);
    // With culling on, a triangle of the wrong winding leaves a hole and does not pass unnoticed.
    material->getRenderer()->editRenderState(0, 0, [](auto& state) { state.cull = true; });
    const auto picture = [&](const MeshPtr& mesh) {
        device.BeginFrame();
        Draw(material, mesh);
        return device.Screenshot();
    };

    const ImagePtr expected = picture(Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0, kRed));
    // Makes sure the reference shows the square, since empty pictures would match each other.
    ASSERT_EQ(expected->getPixel(20, 20), kRed);
    for (bool batching : {false, true})
    {
        driver.setOption(EDO_BATCHING, batching);
        for (const MeshPtr& mesh : meshes)
            EXPECT_EQ(test::CountDifferentPixels(*picture(mesh), *expected), 0) << &mesh - meshes << ", " << batching;
    }

    material->getRenderer()->editRenderState(0, 0, [](auto& state) { state.polygonMode = EPM_LINE; });
    const ImagePtr outline = picture(meshes[7]);
    EXPECT_EQ(outline->getPixel(20, 20), kBlack);
    // The square is 32 by 24 pixels, so its outline has about 112. The tolerance of 4 allows for
    // the corners, while a diagonal between the two triangles would add far more.
    EXPECT_NEAR(test::CountDifferentPixels(*outline, CImage(E_PIXEL_FORMAT::R8G8B8A8, {kWidth, kHeight})),
                2 * (32 + 24), 4);
}

TEST_F(Drawing, MirroredWindingCullsTheFacesThatWouldShowOnScreenAndInATarget)
{
    const MaterialPtr material = BuiltIn(EMT_UNLIT_NON_TEXTURED);
    material->getRenderer()->editRenderState(0, 0, [](auto& state) { state.cull = true; });
    const TexturePtr texture = TargetTexture();
    for (const bool inTarget : {false, true})
        for (const bool mirrored : {false, true})
        {
            device.BeginFrame();
            if (inTarget)
            {
                driver.pushRenderTarget(Target(texture));
                driver.setClearColor(kBlack);
                driver.clearBuffers(ECF_ALL);
            }
            // Mirroring makes culling remove the side that normally shows, so the red square
            // disappears.
            driver.setMirroredWinding(mirrored);
            Draw(material, Quad(-0.9f, -0.5f, -0.1f, 0.5f, 0, kRed));
            // Only the winding changes between the two draws of one material, and that alone must
            // make the driver update its culling.
            driver.setMirroredWinding(false);
            Draw(material, Quad(0.1f, -0.5f, 0.9f, 0.5f, 0, kGreen));
            // Taken before the pop, while the target is still the one being read.
            const ImagePtr picture = device.Screenshot();
            if (inTarget)
                driver.popRenderTarget();
            EXPECT_EQ(picture->getPixel(16, 24), mirrored ? kBlack : kRed) << inTarget << mirrored;
            EXPECT_EQ(picture->getPixel(48, 24), kGreen) << inTarget << mirrored;
        }
}

TEST_F(Drawing, EachDrawOfATwoPassMaterialStartsWithItsFirstPass)
{
    // The first pass writes 51 over the blue, and the second adds another 51 to reach 102.
    // Starting with the additive pass would give a different sum.
    test::TestDevice::PassState additive;
    additive.blend = true;
    additive.blendDestination = EBF_ONE;
    const MaterialPtr material =
        device.CreateMaterial("attribute vec4 Position; void main() { gl_Position = Position; }",
                              "void main() { gl_FragColor = vec4(0.2); }", {{}, additive});
    for (bool batching : {false, true})
    {
        driver.setOption(EDO_BATCHING, batching);
        device.BeginFrame(kBlue);
        Draw(material, Quad(-1, -1, 0, 1));
        // No material is set in between, so the driver itself has to go back from the second pass
        // to the first.
        driver.drawMeshBuffer(Quad(0, -1, 1, 1));
        EXPECT_TRUE(ColorsMatch(device.PixelAt(10, 10), {102, 102, 102}));
        EXPECT_TRUE(ColorsMatch(device.PixelAt(50, 10), {102, 102, 102}));
    }
}

TEST_F(Drawing, WarmUpLeavesNoTraceAndKeepsTheMaterial)
{
    device.BeginFrame(kBlue);
    driver.setMaterial(BuiltIn(EMT_UNLIT_NON_TEXTURED));
    const ImagePtr before = device.Screenshot();
    FourColors()->bind();
    // Binding the texture costs one draw, which must not change a single pixel: the tolerance
    // below is 0.
    EXPECT_EQ(driver.getFrameCounters().drawCalls(), 1u);
    EXPECT_EQ(test::CountDifferentPixels(*before, *device.Screenshot(), 0), 0);

    // Relies on the material set before the texture was bound. The triangle reaches to 3 on two
    // sides and so covers the whole screen.
    driver.drawTriangle3D({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}}, kRed, true);
    driver.warmUpMaterial(BuiltIn(EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH));
    // One draw for the texture, one for the triangle and two for the warm-up, which may not paint
    // over the red.
    EXPECT_EQ(driver.getFrameCounters().drawCalls(), 4u);
    EXPECT_EQ(device.PixelAt(32, 24), kRed);
}

TEST_F(Drawing, WarmUpAskedForOnALoadingThreadIsDrawnOnTheDrawingThread)
{
    device.BeginFrame(kBlue);
    const MaterialPtr material = BuiltIn(EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH);
    const uint8_t techniqueCount = material->getRenderer()->getTechniqueCount();
    // The last technique is picked so that a warm-up that forgets to restore the choice, or
    // overwrites it, can be told apart.
    const auto chosen = static_cast<uint8_t>(techniqueCount - 1);
    std::binary_semaphore asked(0);
    std::thread loader([&] {
        driver.warmUpMaterial(material);
        asked.release();
        // The loader goes on building its material while the drawing thread warms up.
        material->setTechnique(chosen);
    });
    {
        // The drawing thread switches options as its draws do: the loader must not read them.
        const CScopedDriverOption noBatching(driver, EDO_BATCHING, false);
    }
    // The request must be in the queue before the count is taken and the queue is emptied.
    asked.acquire();
    const uint32_t before = driver.getFrameCounters().drawCalls();
    // Runs the waiting graphics tasks on this thread, where the context is; the warm-up draws once
    // for each technique.
    dravo::TaskManager::GetInstance<CPU_GRAPHICS_TASK>().Finish();
    EXPECT_EQ(driver.getFrameCounters().drawCalls(), before + techniqueCount);
    // The loader may still be setting its technique, so it has to finish before the choice is
    // read.
    loader.join();
    EXPECT_EQ(material->getRequestedTechnique(), chosen);
}

TEST_F(Drawing, StateIsSentAgainAfterForeignCodeUsedOpenGL)
{
    const MaterialPtr material = BuiltIn(EMT_UNLIT_TEXTURED);
    material->setTexture(FourColors());
    device.BeginFrame();
    Draw(material, Quad(-1, -1, 0, 1));
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, 1, 1);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The driver skips calls for state it believes to be set. Without this, the second draw of the
    // same material would run with no program, a 1 by 1 viewport and colour writes off.
    driver.invalidateShadowState();
    Draw(material, Quad(0, -1, 1, 1));
    EXPECT_EQ(device.PixelAt(60, 2), kGreen);
}

TEST_F(Drawing, OcclusionQueryTellsHiddenFromVisible)
{
    const auto query = driver.createQueryImpl(E_QUERY_TYPE::AnySamplesPassed);
    if (!query)
        GTEST_SKIP() << "no occlusion queries";
    // Batching makes this harder: the wall has to be sent before the query begins, or its pixels
    // would count for the hidden square, and the queried square has to be sent before the query
    // ends.
    driver.setOption(EDO_BATCHING, true);
    device.BeginFrame();
    Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED), Quad(-1, -1, 1, 1));
    // The wall is at depth 0, so the square at 0.5 is hidden and the one at -0.5 passes.
    for (float z : {0.5f, -0.5f})
    {
        driver.beginQueryImpl(*query);
        driver.drawMeshBuffer(Quad(-1, -1, 1, 1, z));
        driver.endQueryImpl(*query);
        EXPECT_EQ(query->getResultImpl() != 0, z < 0);
    }
}

TEST_F(Drawing, ReleasingResourcesFreesWhatOnlyTheDriverHolds)
{
    const TexturePtr texture = FourColors();
    driver.setOption(EDO_BATCHING, true);
    // The second round shows that the driver builds up again what it released in the first.
    for (int round = 0; round < 2; ++round)
    {
        device.BeginFrame();
        driver.beginScene2D();
        driver.draw2DTexture(texture, {0, 0});
        driver.endScene2D();
        EXPECT_EQ(device.PixelAt(1, 0), kGreen);
        driver.endScene();
        driver.releaseResources();
        // Only this test's own pointer is left; batches and the current material must have let go
        // of the texture.
        EXPECT_EQ(texture->getReferenceCount(), 1);
        EXPECT_EQ(driver.getMaterialRendererManager()->getRendererCount(), 3u) << "those of the 2D driver";
    }
}

TEST_F(Drawing, AttachmentsThatDoNotFitAreRefusedWithTheReason)
{
    using testing::HasSubstr;
    const auto target = Target(TargetTexture(16, 16));
    const auto depth = [&](int size) { return driver.createRenderBuffer({size, size}, E_PIXEL_FORMAT::DEPTH16); };
    // The attachment has been tried by the time this runs, so the log already holds the reason.
    const auto refusal = [&](bool attached) { return attached ? "attached" : TakeLog(); };

    // The target is 16 by 16 and already has a packed depth and stencil buffer, which accounts for
    // the first three refusals: wrong size, slot taken, and a depth buffer that does not go with
    // the stencil.
    EXPECT_THAT(refusal(target->setTarget(EAT_DEPTH, depth(8))), HasSubstr("current size is 16x16"));
    EXPECT_THAT(refusal(target->setTarget(EAT_DEPTH, depth(16))), HasSubstr("Depth attachement already added"));
    EXPECT_THAT(refusal(target->setTarget(EAT_DEPTH, depth(16), 0)), HasSubstr("does not match added packed"));
    EXPECT_THAT(refusal(target->setTarget(EAT_COLOR, depth(16), 0)), HasSubstr("for EAT_COLOR"));
    EXPECT_THAT(refusal(target->setTarget(EAT_COLOR, TargetTexture(16, 16), 3)), HasSubstr("Negative Y"));
    EXPECT_THAT(refusal(target->setTarget(EAT_COLOR, TargetTexture(16, 16), 0, 0, 3)), HasSubstr("out of bounds"));
    // The refused calls must leave the earlier attachment in place.
    EXPECT_EQ(target->getAttachment(IMultipleRenderTarget::kStencilSlot).getFormat(), E_PIXEL_FORMAT::DEPTH24_STENCIL8);
}

// Without an output there is nothing to draw to, but objects are still created and keep what they
// were described with, such as a texture's pixel format.
TEST(NullDriver, AcceptsEverythingAndKeepsDescriptions)
{
    test::TestDevice device(64, 48, test::TestDevice::Output::None);
    IVideoDriver& driver = device.Driver();
    EXPECT_EQ(driver.getDriverType(), EDT_NULL);
    EXPECT_EQ(driver.getViewport(), core::recti(0, 0, 64, 48));
    EXPECT_EQ(driver.createTexture("a", {.format = E_PIXEL_FORMAT::A8R8G8B8})->getPixelFormat(),
              E_PIXEL_FORMAT::A8R8G8B8);

    driver.setOption(EDO_BATCHING, true);
    device.BeginFrame();
    driver.setMaterial(CMaterial::allocate(driver.getMaterialRendererManager()->getPinkWireframeRenderer()));
    driver.drawTriangle3D({}, kRed, true);
    EXPECT_EQ(device.Screenshot(), nullptr);
    EXPECT_FALSE(driver.beginScene(1));

    const auto light = CLight::create();
    EXPECT_EQ(driver.addDynamicLight(light), 1);
    // The second light is not taken: the count stays at 1 and the first slot still holds the first
    // light.
    EXPECT_EQ(driver.addDynamicLight(CLight::create()), 1);
    EXPECT_EQ(driver.getGlobalParameterManager()->getParameterOr(driver.getFirstDynamicLightId(),
                                                                 boost::intrusive_ptr<CLight>()),
              light);
}

}  // namespace
}  // namespace ombrel::video
