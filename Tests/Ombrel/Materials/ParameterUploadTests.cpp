/*
 * Checks uniform values by drawing them: a shader turns its uniforms into a colour, and one pixel
 * is read back and compared. The values come from driver transforms, global parameters, lights,
 * textures and the quantisation of vertex streams. SetUp prepares one triangle that the draws
 * share, and ExpectPainted runs a whole scene per check. Expected colours therefore have to lie
 * between 0 and 1, which is why several expressions negate or scale a uniform.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "ombrel/Timer.h"
#include "ombrel/video/gles/GL.h"
#include "ombrel/video/texture/ITexture.h"

namespace ombrel::video
{
namespace
{
using core::matrix4f;
using core::vector4df;

/// Draws a triangle over the whole target and reads what the shader made of its uniforms.
class ParameterUpload : public MaterialTest
{
protected:
    void SetUp() override
    {
        m_streams = CVertexStreams::allocate(1);
        const auto buffer = Driver().createBuffer({.size = sizeof(m_vertices), .data = m_vertices});
        // A vertex is four shorts, so the stride is 8 bytes: the position starts at byte 0 and the
        // texture coordinate at byte 4.
        m_streams->getStream(EVA_POSITION).bind(buffer, 0, EVCT_SHORT, 2, 8);
        m_streams->getStream(EVA_TEXCOORD0).bind(buffer, 4, EVCT_SHORT, 2, 8);
        m_streams->setVertexCount(3);
    }

    void ExpectPainted(const MaterialPtr& material, const vector4df& expected)
    {
        Driver().beginScene();
        Driver().setMaterial(material);
        Driver().draw(*m_streams, CPrimitiveStream::ofVertices(EPT_TRIANGLES, 0, 3));
        SColor pixel;
        Driver().readFramebuffer({0, 0, 1, 1}, E_PIXEL_FORMAT::R8G8B8A8, 0, &pixel);
        Driver().endScene();

        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        // Alpha is not compared, so the fourth expected number has no effect. The tolerance of
        // 0.01 leaves room for 8-bit channels, whose steps are about 0.004.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(SColorf(pixel).data()[i], expected[i], 0.01f) << "channel " << i;
    }

    // The corners (-1, -1), (3, -1) and (-1, 3) enclose the whole clip-space square. All three
    // share the texture coordinate (100, 200), so the colour is the same at every pixel.
    int16_t m_vertices[3][4] = {{-1, -1, 100, 200}, {3, -1, 100, 200}, {-1, 3, 100, 200}};
    boost::intrusive_ptr<CVertexStreams> m_streams;
};

TEST_F(ParameterUpload, AutomaticAndGlobalValuesReachTheShader)
{
    Driver().setTransform(ETS_WORLD, matrix4f::fromTranslation({0.1f, 0.2f, 0.3f}));
    Driver().setTransform(ETS_VIEW, matrix4f::fromTranslation({-0.5f, -0.6f, -0.7f}));
    // With -2 and -0.75 in the depth terms, depth -1 is reached where 2n - 0.75 = -n, so near is
    // 0.25, and depth 1 where 2f - 0.75 = f, so far is 0.75.
    Driver().setTransform(ETS_PROJECTION, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -0.75f, 0}});
    Globals().setParameter("FogColor1", SColor(51, 102, 153));
    // The clock must stand still while the cases draw, or Time would move on from 400 ms, which
    // the shader sees as 0.4.
    timer::stop();
    timer::setTime(400);
    const auto width = static_cast<float>(Driver().getViewport().getWidth());

    // The object-space eye is the eye (0.5, 0.6, 0.7) less the world translation (0.1, 0.2, 0.3),
    // so 0.4 on each axis. The swizzle xyww shows its w of 1 in blue.
    const std::tuple<const char*, const char*, vector4df> cases[] = {
        {"uniform mat4 WorldView;", "-WorldView[3]", {0.4f, 0.4f, 0.4f, 0}},
        {"uniform mat3 ProjectionInverse;", "ProjectionInverse[1].xyzz", {0, 1, 0, 0}},
        {"uniform vec3 EyePosition;", "EyePosition.xyzz", {0.5f, 0.6f, 0.7f, 0}},
        {"uniform vec4 EyePositionOS;", "EyePositionOS.xyww", {0.4f, 0.4f, 1, 0}},
        {"uniform vec2 CamNearAndFar;", "CamNearAndFar.xyyy", {0.25f, 0.75f, 0.75f, 0}},
        {"uniform ivec2 ViewportSize;", "vec4(20.0 / float(ViewportSize.x))", vector4df(20 / width)},
        {"uniform float Time;", "vec4(Time)", vector4df(0.4f)},
        {"uniform float TexCoordNormalize;", "vec4(TexCoordNormalize * 16384.0)", vector4df(0.5f)},
        {"uniform vec4 Fog1Color;", "Fog1Color", {0.2f, 0.4f, 0.6f, 0}}};
    for (const auto& [declaration, color, expected] : cases)
    {
        SCOPED_TRACE(declaration);
        ExpectPainted(Material(declaration, color), expected);
    }
    timer::start();
}

TEST_F(ParameterUpload, LightsComeFromTheMaterialFirstAndThenFromTheScene)
{
    const auto lamp = CLight::create();
    lamp->setTransform(matrix4f::fromTranslation({0.75f, 0, 0}));
    lamp->diffuseColor = {0, 0.8f, 0};
    lamp->intensity = 0.5f;
    const auto sun = CLight::create();
    sun->type = ELT_DIRECTIONAL;
    // The translation of a directional light must not matter: if the 9s reached the shader, red
    // and green would be far off.
    sun->setTransform(matrix4f::fromTranslation({9, 9, 9}));
    Driver().addDynamicLight(sun);
    Driver().setTransform(ETS_WORLD, matrix4f::fromTranslation({0.5f, 0, 0}));

    const MaterialPtr material =
        Material({Shader("uniform vec4 Light0PositionOS, Light0ColorMultiplied, Light1Position;",
                         "Light0PositionOS + Light0ColorMultiplied + 0.5 * Light1Position")},
                 1);
    ASSERT_TRUE(material->setParameter("light0", lamp));
    // Red is the lamp's x in object space, 0.75 - 0.5 = 0.25. Green is its colour times intensity,
    // 0.8 * 0.5 = 0.4. Blue is half the z of the sun's direction, which the material never set and
    // the scene supplies.
    ExpectPainted(material, {0.25f, 0.4f, 0.5f, 0});
}

TEST_F(ParameterUpload, TexturesGetUnitsOfTheirOwn)
{
    const MaterialPtr material = Material(
        "uniform sampler2D Pair[2], Map, Map_alpha; uniform vec4 Map_alphachannelmask; uniform vec2 Map_sizeinv;",
        "vec4(texture2D(Pair[0], vec2(0.5)).r - texture2D(Pair[1], vec2(0.5)).r,"
        "texture2D(Map, vec2(0.5)).g * Map_sizeinv.x, dot(texture2D(Map_alpha, vec2(0.5)), Map_alphachannelmask), 1)");
    const TexturePtr pair[] = {Texture({204, 0, 0}), Texture({51, 0, 0})};
    const TexturePtr map = Texture(kWhite, {4, 2});
    // Map_alpha is not set by name; it reads the texture linked to Map in slot 1.
    map->setLinkedTexture(Texture({0, 102, 0}), 1);
    material->setParameterCvt(material->getParameterID("Pair"), pair, 0, 2);
    material->setParameter("Map", map);

    // Red is 204/255 - 51/255 = 0.6, and would be 0 if both samplers shared a unit. Green is white
    // times 1/4, the inverse width. Blue is 102/255 = 0.4, so the mask has to pick the green
    // channel alone.
    ExpectPainted(material, {0.6f, 0.25f, 0.4f, 0});
}

TEST_F(ParameterUpload, QuantisationIsFoldedIntoEveryKindOfTransform)
{
    // The stored (100, 200) stands for (0.2, 0.3); the material doubles that and adds 0.1.
    m_streams->setQuantization(EVA_TEXCOORD0, {{0.001f, 0.002f, 1}, {0.1f, -0.1f, 0}});
    // The material's step gives 2 * 0.2 + 0.1 = 0.5 and 2 * 0.3 + 0.1 = 0.7. Folded together, the
    // scale is (0.002, 0.004) and the offset (0.3, -0.1), and 100 * 0.002 + 0.3 is again 0.5.
    const vector4df expected(0.5f, 0.7f, 0, 0);
    const auto draw = [&](const std::string& uniforms, const std::string& uv, auto&& setValues) {
        SCOPED_TRACE(uniforms);
        const auto shader = Shader("attribute vec2 TexCoord0; uniform " + uniforms + ";", "vec4(" + uv + ", 0, 1)");
        std::unique_ptr<Context> context;
        Renderers().beginMaterialRenderer(context, "uv", false);
        context->beginTechnique("T");
        context->addRenderPass(shader, {.depthTest = false});
        Context::SPendingTechnique* technique = context->endTechnique();
        // Each vertex uniform is bound by hand to a material parameter of the same name, so that
        // setValues can supply it. Parameter ids follow the order of the uniforms, which is why
        // the cases with one uniform can use id 0.
        for (unsigned i = 0; const SShaderParameterDef& def : shader->getParameters(ESS_VERTEX))
            context->bindParameter(context->addParameter(def.name.c_str()), ESPT_NONE, technique, 0, i++);
        const auto material = CMaterial::allocate(Renderers().getRenderer(Renderers().endMaterialRenderer(context)));
        setValues(*material);
        ExpectPainted(material, expected);
    };

    draw("vec4 TexCoord0_scaleoffset", "TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw",
         [](CMaterial& m) { m.setParameter(0, vector4df(2, 2, 0.1f, 0.1f)); });
    draw("vec2 TexCoord0_offset, TexCoord0_scale", "TexCoord0_offset + TexCoord0 * TexCoord0_scale", [](CMaterial& m) {
        m.setParameter("TexCoord0_scale", core::vector2df(2, 2));
        m.setParameter("TexCoord0_offset", core::vector2df(0.1f, 0.1f));
    });
    draw("mat3 TexCoord0_transform", "(TexCoord0_transform * vec3(TexCoord0, 1)).xy", [](CMaterial& m) {
        m.setParameter(0, core::matrix3f{{2, 0, 0, 0, 2, 0, 0.1f, 0.1f, 1}});
    });
    // The shader multiplies by (u, v, 1, 0), so the offset belongs in the third axis; a
    // translation in the fourth column would be multiplied by 0.
    draw("mat4 TexCoord0_transform", "(TexCoord0_transform * vec4(TexCoord0, 1, 0)).xy", [](CMaterial& m) {
        m.setParameter(0, matrix4f::fromAxes({2, 0, 0}, {0, 2, 0}, {0.1f, 0.1f, 1}));
    });

    // Bound automatically, the uniform carries the stream's decoding alone, which gives (0.2,
    // 0.3).
    ExpectPainted(Material("attribute vec2 TexCoord0; uniform vec4 TexCoord0_scaleoffset;",
                           "vec4(TexCoord0 * TexCoord0_scaleoffset.xy + TexCoord0_scaleoffset.zw, 0, 1)"),
                  {0.2f, 0.3f, 0, 0});
}

TEST_F(ParameterUpload, ThePositionDecodeLastsForOneDraw)
{
    Driver().setTransform(ETS_WORLD, matrix4f::fromScale({0.5f, 0.5f, 0.5f}));
    const MaterialPtr material = Material("uniform mat4 World;", "World * vec4(1.0)");

    m_streams->setQuantization(EVA_POSITION, {{0.2f, 0.4f, 0.6f}, {0.2f, 0.2f, 0.2f}});
    // The decoding takes (1, 1, 1) to (0.4, 0.6, 0.8), and the world scale then halves it. The
    // next draw expects a plain 0.5, so the folded matrix must not stay behind in World.
    ExpectPainted(material, {0.2f, 0.3f, 0.4f, 0});
    m_streams->clearQuantization(EVA_POSITION);
    ExpectPainted(material, vector4df(0.5f));
}
}  // namespace
}  // namespace ombrel::video
