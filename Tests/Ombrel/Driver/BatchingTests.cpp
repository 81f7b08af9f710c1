/*
 * Renders the same scenes with batching off and on, and demands equal pictures from an exact
 * number of draw calls. The fixture's CompareBothWays runs a drawing callback once per mode and
 * hands back both counts for the test to check. Wrappers around OpenGL functions feed one shared
 * counter, which shows that a repeated material sends no state again. The last two tests draw
 * nothing: they call the vertex packing and the triangle unpacking directly and look at the
 * numbers written.
 */
#include "Ombrel/Driver/DriverTest.h"
#include "ombrel/scene/mesh/CAppendMeshBuffer.h"
#include "ombrel/video/batching/CShaderBatchingPolicy.h"
#include "ombrel/video/batching/StreamBounds.h"
#include "ombrel/video/batching/TriangleUnpacking.h"
#include "ombrel/video/batching/VertexQuantization.h"
#include "ombrel/video/gles/GL.h"

#include <dlfcn.h>

#include <functional>

namespace
{
// The wrappers below only add to this, so a test sets it to zero right before the draws it wants
// to measure.
int g_stateCalls = 0;
}

// These take the place of OpenGL's functions in this program: each counts the call and passes it on.
#define COUNTED(name, parameters, arguments)                                                                           \
    extern "C" void name parameters                                                                                    \
    {                                                                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name));                           \
        ++g_stateCalls;                                                                                                \
        real arguments;                                                                                                \
    }
// Calls from the engine land here as well, because the dynamic linker finds the program's own
// definitions before the library's. RTLD_NEXT keeps a wrapper from finding itself and recursing
// without end. Functions that are not in this list, such as those that draw or set uniforms, go
// uncounted.
COUNTED(glEnable, (GLenum a), (a))
COUNTED(glDisable, (GLenum a), (a))
COUNTED(glUseProgram, (GLuint a), (a))
COUNTED(glBlendFunc, (GLenum a, GLenum b), (a, b))
COUNTED(glBlendEquation, (GLenum a), (a))
COUNTED(glDepthFunc, (GLenum a), (a))
COUNTED(glDepthMask, (GLboolean a), (a))
COUNTED(glCullFace, (GLenum a), (a))
COUNTED(glFrontFace, (GLenum a), (a))
COUNTED(glActiveTexture, (GLenum a), (a))
COUNTED(glBindTexture, (GLenum a, GLuint b), (a, b))
COUNTED(glTexParameteri, (GLenum a, GLenum b, GLint c), (a, b, c))
COUNTED(glBindBuffer, (GLenum a, GLuint b), (a, b))
COUNTED(glBindFramebuffer, (GLenum a, GLuint b), (a, b))
COUNTED(glViewport, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
COUNTED(glEnableVertexAttribArray, (GLuint a), (a))
COUNTED(glDisableVertexAttribArray, (GLuint a), (a))

namespace ombrel::video
{
namespace
{

class Batching : public DriverTest
{
protected:
    /// Draws a frame both ways, expects the same picture, and returns the draw calls without and with batching.
    std::pair<uint32_t, uint32_t> CompareBothWays(const std::function<void()>& draw)
    {
        // Indexed by the flag itself: 0 holds the frame without batching, 1 the frame with it.
        ImagePtr pictures[2];
        uint32_t calls[2] = {};
        // Going from false to true leaves batching switched on for the caller, so a screenshot
        // taken after this method shows the batched frame.
        for (bool batching : {false, true})
        {
            driver.setOption(EDO_BATCHING, batching);
            device.BeginFrame();
            draw();
            // The frame has to end before its counters are read, as lastFrame describes a finished
            // frame.
            driver.endScene();
            calls[batching] = driver.getStatistics().lastFrame.drawCalls();
            pictures[batching] = device.Screenshot();
        }
        EXPECT_EQ(test::CountDifferentPixels(*pictures[0], *pictures[1]), 0);
        // Two empty frames would be equal too, so more than 100 pixels must differ from a blank
        // image.
        EXPECT_GT(test::CountDifferentPixels(*pictures[0], CImage(E_PIXEL_FORMAT::R8G8B8A8, {kWidth, kHeight})), 100);
        return {calls[0], calls[1]};
    }

    /// Draws into one cell of a grid of 4 by 3.
    void DrawInCell(int cell, const MaterialPtr& material, const MeshPtr& mesh)
    {
        // Cell 5 is column 1 of row 1, which gives x = -0.25 and y = 0. Scaled by 1/4 and 1/3, a
        // square from -1 to 1 then covers -0.5 to 0 by -1/3 to 1/3, so neighbours touch without
        // overlapping. Cell 12 wraps round to the place of cell 0.
        const float x = static_cast<float>(cell % 4) * 0.5f - 0.75f;
        const float y = static_cast<float>(cell / 4 % 3 - 1) * (2.0f / 3);
        driver.setTransform(ETS_WORLD, Matrix::fromTranslation({x, y, 0}) * Matrix::fromScale({0.25f, 1.0f / 3, 1}));
        Draw(material, mesh);
    }

    MaterialPtr Textured()
    {
        const MaterialPtr material = BuiltIn(EMT_UNLIT_TEXTURED_BLEND);
        material->setTexture(FourColors());
        return material;
    }

    // With an alpha of 160, a square that is blended twice or in the wrong order ends up in
    // another colour, so the picture comparison notices it.
    const MeshPtr square = Quad(-1, -1, 1, 1, 0, SColor(255, 255, 255, 160));
};

// The first 12 squares switch between a material and its clone and still form one batch, since
// equal content counts and not the object. The 8 tinted ones split where the colour changes, which
// makes 1 + 2 = 3 calls instead of 20.
TEST_F(Batching, MergesRunsOfEqualMaterials)
{
    const MaterialPtr textured = Textured();
    const MaterialPtr twin = textured->clone();
    const MaterialPtr tinted = BuiltIn(EMT_UNLIT_NON_TEXTURED_BLEND_MATERIAL_COLOR);
    const uint16_t tint = tinted->getRenderer()->getParameterIDByType(ESPT_DIFFUSE_COLOR);
    const auto calls = CompareBothWays([&] {
        for (int cell = 0; cell < 12; ++cell)
            DrawInCell(cell, cell % 2 ? textured : twin, square);
        for (int cell = 0; cell < 8; ++cell)
        {
            // Setting the value it already has must not end the batch. The change at cell 4 must
            // end it, and the four squares before it have to keep their red.
            tinted->setParameterCvt(tint, cell < 4 ? kRed : kBlue);
            DrawInCell(cell, tinted, square);
        }
    });
    EXPECT_EQ(calls, std::pair(20u, 3u));
}

TEST_F(Batching, KeepsOrderAroundDrawsThatCannotJoinAndAppliesTextureTransformsOnce)
{
    const MaterialPtr material = device.CreateMaterial(
        R"(
        attribute vec4 Position; attribute vec2 TexCoord1; varying vec2 uv;
        uniform mat4 WorldViewProjection; uniform mat4 TextureMatrix1;
        void main() { gl_Position = WorldViewProjection * Position; uv = (TextureMatrix1 * vec4(TexCoord1, 1.0, 0.0)).xy; })",
        "uniform sampler2D Texture1; varying vec2 uv; void main() { gl_FragColor = texture2D(Texture1, uv); }");
    material->setTexture(FourColors());
    // The shader passes 1 as the third coordinate, so the third axis acts as an offset: u = 0.5
    // becomes 2 * 0.5 + 0.25 = 1.25. Were the matrix applied once while batching and again in the
    // shader, u would come out as 2.75.
    ASSERT_TRUE(material->setParameter("TextureMatrix1", Matrix::fromAxes({2, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, 1})));

    const auto map = CMaterialVertexAttributeMap::allocate(material->getRenderer(), square->getVertexStreams().get());
    // The shader reads TexCoord1, so the map of pass 0 has to name the stream that feeds this
    // attribute.
    map->get(0)->setStreamIndex(EVA_TEXCOORD1, 1);
    std::vector<SVertex> many = Corners(-1, -1, 0, 0.5f, 0, kWhite);
    // The indices use just the first four vertices. The other 17 are there to make the mesh too
    // large to join a batch, while 20 vertices still join in StartsAnotherRecordWhenOneIsFull.
    many.resize(21);
    const MeshPtr large = Mesh(many, EPT_TRIANGLE_FAN, {0, 1, 2, 3});
    const auto calls = CompareBothWays([&] {
        driver.setMaterial(material, map);
        for (const MeshPtr& mesh : {square, square, large, Quad(-0.5f, -0.5f, 0.5f, 0.5f), Quad(0, 0, 1, 1)})
            driver.drawMeshBuffer(mesh);
    });
    // The large mesh lies over the first two and under the last two, so it may not be moved past
    // either pair: batch, single draw, batch.
    EXPECT_EQ(calls, std::pair(5u, 3u));
}

// Of the ten draws only the seventh and the eighth are neighbours with the same state, view and
// option, so one join is left and nine calls remain.
TEST_F(Batching, FollowsStateThatChangesWhileABatchIsOpen)
{
    const MaterialPtr material = Textured();
    const auto calls = CompareBothWays([&] {
        // The callback runs in both modes, so it puts back the value it found; a fixed true would
        // turn batching on in the frame meant to be without it.
        const bool batching = driver.hasOption(EDO_BATCHING);
        DrawInCell(0, material, square);
        // The square of cell 0 may still be waiting in the open batch and has to be drawn with
        // blending on, as it was when it was submitted.
        material->getRenderer()->editRenderState(0, 0, [](auto& state) { state.blend = false; });
        DrawInCell(1, material, square);
        material->getRenderer()->editRenderState(0, 0, [](auto& state) { state.blend = true; });
        DrawInCell(2, material, square);
        // The world matrix of cell 2 is still set, and the view shift of 0.5 moves this square
        // exactly into cell 3.
        driver.setTransform(ETS_VIEW, Matrix::fromTranslation({0.5f, 0, 0}));
        driver.drawMeshBuffer(square);
        driver.setTransform(ETS_VIEW, Matrix());

        DrawInCell(4, material, square);
        driver.setOption(EDO_BATCHING, false);
        driver.drawMeshBuffer(square);
        driver.setOption(EDO_BATCHING, batching);
        driver.drawMeshBuffer(square);

        DrawInCell(5, material, square);
        // This edits the driver's state and not the material, so the unchanged material that is
        // drawn next has to end the batch once more.
        driver.editPassRenderState().blendDestination = EBF_ONE;
        driver.drawMeshBuffer(square);
        DrawInCell(5, material, square);
    });
    EXPECT_EQ(calls, std::pair(10u, 9u));
}

// The 3000 strips bring 60,000 vertices and, at 18 triangles each, 162,000 indices, which is more
// than one record takes. Their vertices all coincide, so they cover no pixels; the squares at both
// ends show whether the first or the last record got lost.
TEST_F(Batching, StartsAnotherRecordWhenOneIsFull)
{
    const MaterialPtr material = Textured();
    const auto strip = Mesh(std::vector<SVertex>(20), EPT_TRIANGLE_STRIP);
    const auto calls = CompareBothWays([&] {
        DrawInCell(0, material, square);
        for (int i = 0; i < 3000; ++i)
            driver.drawMeshBuffer(strip);
        DrawInCell(1, material, square);
    });
    EXPECT_EQ(calls, std::pair(3002u, 2u));
}

TEST_F(Batching, QuantisedMeshLooksLikeItsSource)
{
    core::SQuantizeInfo info;
    info.types[EVA_POSITION] = info.types[EVA_TEXCOORD0] = EVCT_SHORT;
    info.types[EVA_NORMAL] = EVCT_BYTE;
    // The quad is off centre on purpose, so that restoring it takes an offset as well as a scale.
    const MeshPtr source = Quad(-0.5f, 0, 1, 0.75f, 0.25f);
    const MeshPtr small = core::quantizeBatchComponents(*source, info, driver);
    const SVertexStream& position = small->getVertexStreams()->getStream(EVA_POSITION);
    // The three shorts of the position are padded from 6 to 8 bytes and the three bytes of the
    // normal to 4; the two texture shorts and the colour take 4 each.
    EXPECT_EQ(position.stride, 8 + 4 + 4 + 4);

    core::aabbox3d<float> box;
    core::computeBoundingBoxFromStream(position.buffer->getClientData(), EVCT_SHORT, 3, position.stride, 4, box);
    // Each axis is stretched over the full range of a short. The flat z axis has no extent to
    // divide by and becomes 0.
    EXPECT_EQ(box, core::aabbox3d<float>({-32767, -32767, 0}, {32767, 32767, 0}));

    const MaterialPtr material = Textured();
    device.BeginFrame();
    Draw(material, source);
    const ImagePtr expected = device.Screenshot();
    CompareBothWays([&] { Draw(material, small); });
    // This reads the batched frame that CompareBothWays drew last, and that one was already found
    // equal to the unbatched frame.
    EXPECT_EQ(test::CountDifferentPixels(*device.Screenshot(), *expected), 0);
}

TEST_F(Batching, UnchangedMaterialMakesNoStateCalls)
{
    const MaterialPtr material = Textured();
    // With 21 vertices the mesh stays out of batches, so each draw reaches OpenGL before the
    // counter is read.
    const MeshPtr large = Mesh(std::vector<SVertex>(21), EPT_TRIANGLES, {0, 1, 2});
    for (bool batching : {false, true})
    {
        driver.setOption(EDO_BATCHING, batching);
        device.BeginFrame();
        // Another material goes first, so that the first measured draw has state to change.
        Draw(BuiltIn(EMT_UNLIT_NON_TEXTURED), large);
        g_stateCalls = 0;
        Draw(material, large);
        // Reading and zeroing in one step leaves only the second draw of the same material in the
        // next count.
        EXPECT_GT(std::exchange(g_stateCalls, 0), 0);
        Draw(material, large);
        EXPECT_EQ(g_stateCalls, 0);
    }
}

TEST_F(Batching, LayoutIsPackedInAttributeOrderAndFillsMissingStreams)
{
    const MaterialPtr material = device.CreateMaterial(R"(
        attribute vec4 Position, Color; attribute vec3 Normal; attribute vec2 TexCoord0;
        void main() { gl_Position = Position + Color + vec4(Normal, TexCoord0.x); })",
                                                       "void main() { gl_FragColor = vec4(1.0); }");
    const auto policy = material->getPass().shader->getProgramBinding();
    const auto streams = core::buildBatchVertexStreams({}, *policy->createBatchStreams(), driver, 3);

    const auto positions = CVertexStreams::allocate(0);
    positions->setStreams(Upload(std::vector<Vector3>{{9, 9, 9}, {1, 2, 3}}));
    // Copies source vertex 1 alone into slot 2 of the batch; the 9s of vertex 0 must not turn up.
    // The translation is applied on the way, so (1, 2, 3) arrives as (11, 2, 3).
    ASSERT_TRUE(
        policy->appendItem({.streams = positions.get(), .material = material.get(), .firstVertex = 1, .endVertex = 2},
                           {.streams = streams.get(), .firstVertex = 2}, Matrix::fromTranslation({10, 0, 0})));

    const SVertexStream& normal = streams->getStream(EVA_NORMAL);
    // The normal follows 12 bytes of position and 8 of texture coordinates. With its own 12 bytes
    // and 4 of colour, a vertex takes 36.
    EXPECT_EQ(std::pair(normal.offset, +normal.stride), std::pair(20u, 36));
    const SVertex& vertex = static_cast<const SVertex*>(normal.buffer->getClientData())[2];
    EXPECT_EQ(vertex.position, Vector3(11, 2, 3));
    // The source has positions only, so the normal and the colour are filled with defaults:
    // straight up and white.
    EXPECT_EQ(vertex.normal, Vector3(0, 1, 0));
    EXPECT_EQ(vertex.color, kWhite);
}

TEST(TriangleUnpacking, KeepsTheWindingOfEveryKind)
{
    const uint8_t indices[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const struct
    {
        E_PRIMITIVE_TYPE type;
        bool indexed;
        // A half-open range that counts primitives, not vertices. Triangle 1 of a list reads
        // indices 3, 4 and 5, and the final argument of 10 is added to each, giving 13, 14, 15. In
        // the strip without indices, triangle 1 comes out as 11, 13, 12, because every second
        // triangle of a strip turns the other way.
        uint32_t first, end;
        std::vector<uint32_t> expected;
    } cases[] = {{EPT_TRIANGLES, true, 1, 2, {13, 14, 15}},
                 {EPT_TRIANGLES, true, 1, 1, {}},
                 {EPT_LINES, true, 0, 2, {}},
                 {EPT_TRIANGLE_STRIP, false, 0, 3, {10, 11, 12, 11, 13, 12, 12, 13, 14}},
                 {EPT_TRIANGLE_STRIP, true, 1, 3, {11, 10, 12, 11, 12, 13}},
                 {EPT_TRIANGLE_FAN, true, 1, 3, {10, 12, 13, 10, 13, 14}},
                 {EPT_QUAD_STRIP, false, 1, 2, {12, 13, 14, 13, 15, 14}},
                 {EPT_QUADS, true, 1, 2, {15, 14, 16, 16, 14, 17}}};
    for (const auto& c : cases)
    {
        uint32_t out[16];
        uint32_t* end = c.indexed ? unpackTriangles(c.type, c.first, c.end, E_INDEX_TYPE::U8, indices, out, 12, 10)
                                  : unpackTriangles(c.type, c.first, c.end, out, 12, 10);
        // The returned pointer marks the end of what was written, so an empty range and line
        // primitives yield an empty vector.
        EXPECT_EQ(std::vector(out, end), c.expected) << &c - cases;
    }
}

}  // namespace
}  // namespace ombrel::video
