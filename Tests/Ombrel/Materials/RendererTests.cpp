/*
 * Follows material renderers from their creation context to lookup, copying, technique mapping and
 * removal. A context collects parameters and techniques between beginMaterialRenderer and
 * endMaterialRenderer; bindings are made on the pending technique that endTechnique returns,
 * before the renderer is finished. Several tests look at the log as well as at return values, and
 * call TakeLog first so that older messages do not count.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "ombrel/video/EnumNames.h"

namespace ombrel::video
{
namespace
{
using MaterialRenderers = MaterialTest;
using testing::HasSubstr;

TEST_F(MaterialRenderers, DeduceWhatWasLeftOpenAndDropWhatIsUnused)
{
    const auto shader = Shader("uniform vec4 DiffuseColor; uniform float Glow; uniform float global_Rain;",
                               "DiffuseColor * Glow * global_Rain");
    std::unique_ptr<Context> context;
    Renderers().beginMaterialRenderer(context, "paint");
    context->addParameter("unused");
    Context::SParameterDef* paint = context->addParameter("Paint");
    context->beginTechnique("Default");
    context->addRenderPass(shader, {});
    // A renderer cannot be finished while a technique is open. The call fails but leaves the
    // context usable, and the next lines go on with it.
    EXPECT_EQ(Renderers().endMaterialRenderer(context), core::kInvalidId);
    // ESPT_NONE leaves the meaning open, so type and value type are taken from the DiffuseColor
    // uniform.
    ASSERT_TRUE(context->bindParameter(paint, ESPT_NONE, context->endTechnique(), 0,
                                       shader->getParameterIndexByName("DiffuseColor")));

    const uint16_t id = Renderers().endMaterialRenderer(context);
    const CMaterialRenderer& renderer = *Renderers().getRenderer(id);
    // The two are Paint and Glow. The unused parameter is dropped, so Paint gets id 0 although it
    // was added second, and the global_ prefix sends Rain to the global parameters.
    ASSERT_EQ(renderer.getParameterCount(), 2);
    EXPECT_EQ(renderer.getParameterIDByType(ESPT_DIFFUSE_COLOR), renderer.getParameterID("Paint"));
    EXPECT_EQ(renderer.getParameterDef(0).valueType, ESPVT_FLOAT4);
    EXPECT_EQ(renderer.getParameterID("Glow"), 1);
    EXPECT_NE(Globals().getParameterID("Rain"), core::kInvalidId);

    // With true, an existing name gives back its id and no context. With false, a new renderer is
    // begun and its name altered to stay unique.
    EXPECT_EQ(Renderers().beginMaterialRenderer(context, "paint", true), id);
    EXPECT_EQ(context, nullptr);
    Renderers().beginMaterialRenderer(context, "paint", false);
    EXPECT_EQ(context->getName(), "paintA");
}

TEST_F(MaterialRenderers, RefuseBindingsThatCannotWork)
{
    const auto shader = Shader("uniform float Glow; uniform sampler2D Map; uniform float Time;\n"
                               "OMBREL_UNIFORM_PROPERTIES(Asked, (semantic = AlphaRef))\nuniform float Asked;",
                               "texture2D(Map, vec2(Glow, Time * Asked))");
    struct Case
    {
        const char* uniform;
        E_SHADER_PARAMETER_TYPE type;
        E_SHADER_PARAMETER_VALUE_TYPE valueType;
        uint16_t arraySize;
        const char* message;
    };
    // Each case breaks a single rule: no such uniform, a sampler bound as a float, a uniform
    // filled automatically, a semantic other than the one the shader asks for, a wrong value type
    // and a wrong array size.
    const Case cases[] = {{"Absent", ESPT_CONSTANT, ESPVT_FLOAT, 1, "invalid shader parameter id"},
                          {"Map", ESPT_CONSTANT, ESPVT_FLOAT, 1, "texture parameter type mismatch"},
                          {"Time", ESPT_NONE, ESPVT_NONE, 1, "is not bindable (type is 'Time')"},
                          {"Asked", ESPT_SHININESS, ESPVT_FLOAT, 1, "subtype 'Shininess' mismatches"},
                          {"Glow", ESPT_CONSTANT, ESPVT_FLOAT3, 1, "value type 'float3' mismatches"},
                          {"Glow", ESPT_CONSTANT, ESPVT_FLOAT, 2, "array size 2 mismatches"}};

    std::unique_ptr<Context> context;
    Renderers().beginMaterialRenderer(context, "broken");
    context->beginTechnique("T");
    context->addRenderPass(shader, {});
    Context::SPendingTechnique* technique = context->endTechnique();
    for (const Case& c : cases)
    {
        // The index of the case, found by pointer difference, gives each parameter its own name,
        // p0 to p5.
        Context::SParameterDef* parameter =
            context->addParameter(("p" + std::to_string(&c - cases)).c_str(), c.type, c.valueType, c.arraySize);
        EXPECT_FALSE(
            context->bindParameter(parameter, c.type, technique, 0, shader->getParameterIndexByName(c.uniform)));
        // TakeLog empties the log each time, so a message cannot satisfy a later case.
        EXPECT_THAT(TakeLog(), HasSubstr(c.message));
    }
}

TEST_F(MaterialRenderers, FallBackToPinkWireframe)
{
    std::unique_ptr<Context> context;
    Renderers().beginMaterialRenderer(context, "empty");
    const auto empty = Renderers().getRenderer(Renderers().endMaterialRenderer(context));
    // Even a renderer built with no technique gets one, under this name, so technique 0 can be
    // looked up.
    EXPECT_EQ(empty->getTechniqueID("**invalid**"), 0);

    Renderers().beginMaterialRenderer(context, "no shader");
    context->beginTechnique("T");
    EXPECT_FALSE(context->addRenderPass(nullptr, {}));
    context->endTechnique();
    const auto pink = Renderers().getRenderer(Renderers().endMaterialRenderer(context));
    // The null shader was refused, yet the technique still has a pass 0, filled with the
    // replacement shader and drawn as lines.
    EXPECT_EQ(pink->getPass(0).shader->getName(), "Pink Bad Shader");
    EXPECT_TRUE(pink->getRenderState(0).polygonMode == EPM_LINE);
    EXPECT_EQ(pink->getRenderStateHash(0), Renderers().getPinkWireframeRenderer()->getRenderStateHash(0));
}

TEST_F(MaterialRenderers, ACopyOfOneTechniqueKeepsJustItsBindings)
{
    const MaterialPtr material = Material(
        {Shader("uniform vec4 Other;", "Other"),
         Shader("uniform sampler2D Map; uniform vec2 Map_size; uniform vec4 Light0Position, Light0Color, FogColor;",
                "texture2D(Map, Map_size) * Light0Position * Light0Color * FogColor")},
        1);
    // Discards what building the material logged, so the check below sees only messages from the
    // copy.
    TakeLog();
    const auto copy =
        Renderers().getRenderer(Renderers().createRendererFromTechnique(material->getRenderer(), 1, "copy"));

    EXPECT_EQ(TakeLog(), "");
    // Technique 1 needs Map and the one light that Light0Position and Light0Color share. Other is
    // used by technique 0 alone and is left out.
    EXPECT_EQ(copy->getParameterCount(), 2);
    EXPECT_EQ(copy->getLightCount(0), 1u);
    EXPECT_EQ(copy->getPass(0).drawBindings.size(), 4u);
    // The bit marks the id as one of a global parameter rather than one of the renderer's own.
    EXPECT_EQ(copy->findPassParameter(0, 0, ESPT_FOG_COLOR), kGlobalParameterBit | Driver().getFogColorId());
}

TEST_F(MaterialRenderers, TechniqueMapsRedirectOnlyTheirOwnMapAndSlot)
{
    const auto shader = Shader("", "vec4(1.0)");
    const MaterialPtr material = Material({shader, shader, shader});
    // The entry is for slot 1 and turns T0 into T2. Its second rule names a technique that the
    // renderer does not have.
    const STechniqueMaps::SEntry entry{{1}, {{"T0", "T2"}, {std::nullopt, "Absent"}}};
    // The pattern test* matches the names that the fixture gives its renderers. The entry applies
    // to map 1 alone.
    Renderers().setTechniqueMaps({{"high", "low"}, {"car", "track"}, {{"test*", {{{1}, {entry}}}}}});

    // Map -1 selects none, and 2 is past the end of the two maps, so neither may redirect.
    for (const int map : {-1, 0, 1, 2})
    {
        for (const uint8_t slot : {0, 1, 2})
        {
            Driver().setTechniqueMapIndex(map);
            material->setTechniqueMapSlot(slot);
            EXPECT_EQ(material->getTechnique(), map == 1 && slot == 1 ? 2 : 0) << map << ' ' << int{slot};
        }
    }
}

TEST_F(MaterialRenderers, HashTheTechniqueThatIsDrawnMappedOnce)
{
    // The map sends T0 to T1 and T1 to T2; only T2 has two passes, which cannot be hashed.
    const auto shader = Shader("uniform float Glow;", "vec4(Glow)");
    std::unique_ptr<Context> context;
    Renderers().beginMaterialRenderer(context, "mapped");
    int technique = 0;
    for (const int passes : {1, 1, 2})
    {
        context->beginTechnique(("T" + std::to_string(technique++)).c_str());
        for (int pass = 0; pass < passes; ++pass)
            EXPECT_TRUE(context->addRenderPass(shader, {.depthTest = false}));
        context->endTechnique(true, 0);
    }
    const MaterialPtr material = CMaterial::allocate(Renderers().getRenderer(Renderers().endMaterialRenderer(context)));
    const STechniqueMaps::SEntry entry{{1}, {{"T0", "T1"}, {"T1", "T2"}}};
    Renderers().setTechniqueMaps({{"high", "low"}, {"car", "track"}, {{"mapped*", {{{1}, {entry}}}}}});
    Driver().setTechniqueMapIndex(1);
    material->setTechniqueMapSlot(1);

    ASSERT_EQ(material->getTechnique(), 1);
    // getTechnique has already gone from T0 to T1. If getShaderKey applied the map again it would
    // reach T2, whose two passes give the key 0xFFFFFFFF.
    EXPECT_NE(material->getShaderKey(material->getTechnique()), 0xFFFFFFFFu);
    Driver().setTechniqueMapIndex(-1);
}

TEST_F(MaterialRenderers, EveryBuiltInEffectBuildsAndComesBackAfterRemoval)
{
    TakeLog();
    for (uint8_t type = 0; type < EMT_COUNT; ++type)
        EXPECT_EQ(Renderers().createBuiltInMaterial(E_MATERIAL_TYPE(type))->getRenderer()->getName(),
                  getBuiltInMaterialTypeNames()[type]);
    EXPECT_THAT(TakeLog(), testing::Not(HasSubstr("renderer")));

    // The next material takes the freed id, so a built-in lookup that still trusted the old id
    // would return the wrong renderer. The name check shows that the effect was built anew.
    ASSERT_TRUE(Renderers().remove(Renderers().getBuiltInRendererID(EMT_UNLIT_TEXTURED)));
    Material("", "vec4(1.0)");  // Takes the id that became free.
    EXPECT_EQ(Renderers().createBuiltInMaterial(EMT_UNLIT_TEXTURED)->getRenderer()->getName(), "Unlit Textured");
}
}  // namespace
}  // namespace ombrel::video
