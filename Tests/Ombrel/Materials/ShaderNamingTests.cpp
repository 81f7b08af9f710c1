/*
 * Covers the way from a name in shader source to a bound parameter. The preprocessor turns
 * property macros into defines whose suffix carries the properties, parsing reads type, unit and
 * texture coordinate back out of that suffix or the plain name, and linking then hands out texture
 * units and orders the parameters. The Uniform helper does the parsing step, so the later tests
 * start from definitions in the state that linking expects.
 */
#include "host/Log.h"
#include "ombrel/video/shader/ShaderNameLookup.h"
#include "ombrel/video/shader/ShaderParameterResolution.h"
#include "ombrel/video/shader/ShaderPreprocessor.h"

#include <gtest/gtest.h>

namespace ombrel::video
{
namespace
{
// Texture coordinate properties are resolved against these inputs, and the linking test relies on
// their order: index 1 is TexCoord0 and index 2 is TexCoord1.
const std::vector<SShaderVertexAttributeDef> kInputs = {{core::SSharedString("Position"), EVA_POSITION},
                                                        {core::SSharedString("TexCoord0"), EVA_TEXCOORD0},
                                                        {core::SSharedString("TexCoord1"), EVA_TEXCOORD1}};

/// A uniform as linking first describes it.
SShaderParameterDef Uniform(std::string_view name, E_SHADER_PARAMETER_VALUE_TYPE valueType, bool expectValid = true)
{
    const auto properties = splitUniformProperties(name);
    SShaderParameterDef def{.name = core::SSharedString(name), .valueType = valueType, .arraySize = 1};
    EXPECT_EQ(parseUniformProperties(def, properties, kInputs), expectValid) << name;
    return def;
}

std::string NamesOf(std::span<const SShaderParameterDef> parameters)
{
    std::string names;
    for (const SShaderParameterDef& def : parameters)
        names.append(def.name.view()).append(" ");
    return names;
}

TEST(ShaderNames, SelectTheStoredNumbers)
{
    // The first two names share a number, so the "ombrel_" prefix and an array index do not count,
    // while a "u_" prefix does spoil the match.
    const std::pair<const char*, int> uniforms[] = {{"ombrel_WorldViewProjection", 82},
                                                    {"ModelViewProjection[0]", 82},
                                                    {"u_ModelViewProjection", 255},
                                                    {"DiffuseMap_Size", 60},
                                                    {"Light[1].Position", 28},
                                                    {"Light]Position", 27},
                                                    {"_size", 255},
                                                    {"", 255},
                                                    {"uv_transform", 3},
                                                    {"cam_ird", 143}};
    for (const auto& [name, type] : uniforms)
        EXPECT_EQ(detail::lookupShaderParameterSemantic(name), type) << name;
    // With the flag set, the name that gave 60 above must give no semantic at all.
    EXPECT_EQ(detail::lookupShaderParameterSemantic("DiffuseMap_Size", true), ESPT_NONE);

    // Case is ignored, and a texture coordinate's number is one above its index: 13 gives 14,
    // while 14 is already out of range.
    const std::pair<const char*, int> inputs[] = {
        {"TexCoord0", 1}, {"TEXCOORD13", 14}, {"TexCoord14", 255}, {"InstanceId", 29}};
    for (const auto& [name, attribute] : inputs)
        EXPECT_EQ(detail::lookupVertexAttribute(name), attribute) << name;
}

TEST(ShaderPreprocessor, ReplacesMacrosByDefines)
{
    // The suffix has a fixed order of semantic, texture coordinate, id and instancing, however the
    // macro lists them. Of a repeated property the last value counts, so id=3 followed by id=12
    // leaves id12. A longer identifier that merely begins with the keyword stays untouched.
    const std::pair<const char*, const char*> cases[] = {
        {"void main() {}", "void main() {}"},
        {"OMBREL_UNIFORM_PROPERTIES_X(a)", "OMBREL_UNIFORM_PROPERTIES_X(a)"},
        {"OMBREL_UNIFORM_PROPERTIES(map, (semantic = Texture, texcoord = TexCoord1))\nrest",
         "#define map map_ombrelprops_semTexture_tcTexCoord1\nrest"},
        {"a\nOMBREL_UNIFORM_PROPERTIES ( b ,(instancing=1 , id=3, id=12,semantic=Time) )\n"
         "OMBREL_UNIFORM_PROPERTIES(c,(id=2))",
         "a\n#define b b_ombrelprops_semTime_id12_inst1\n#define c c_ombrelprops_id2"}};
    // Shared by the cases on purpose: a call has to drop the chunks of the previous source, or
    // they would be applied to the wrong text.
    std::vector<SShaderSourceChunk> chunks;
    for (const auto& [source, expected] : cases)
    {
        EXPECT_TRUE(preprocessShaderSource(source, chunks)) << source;
        EXPECT_EQ(applyChunks(source, chunks), expected);
    }
}

TEST(ShaderPreprocessor, RejectsMalformedAndCutOffMacros)
{
    const host::LogCapture quiet;
    const std::string keyword = "OMBREL_UNIFORM_PROPERTIES";
    std::vector<SShaderSourceChunk> chunks;
    // In turn: no property list, a name starting with a digit, an id of 0, a space between value
    // and closing parenthesis, an unknown property, and an empty list.
    for (const char* tail : {"(a)", "(1a, (id=1))", "(a, (id=0))", "(a, (id=1 ))", "(a, (size=1))", "(a, ())"})
        EXPECT_FALSE(preprocessShaderSource(keyword + tail, chunks)) << tail;

    // Cuts a valid macro at each length short of the whole, so the parser meets the end of the
    // text in each of its states and must report failure without reading on.
    const std::string whole = "(a, (semantic = Time, id = 1))";
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(preprocessShaderSource(keyword + whole.substr(0, length), chunks)) << length;
}

TEST(ShaderParameters, TakeTypeAndNumberFromNameAndProperties)
{
    // A number inside the name becomes the unit, so light2Pos gives 2 and lightPos gives 0.
    // Explicit properties decide where the plain name would say nothing, as with Sun.
    const std::tuple<const char*, E_SHADER_PARAMETER_TYPE, int> cases[] = {
        {"lightPos", ESPT_LIGHT_POSITION, 0},
        {"light2Pos", ESPT_LIGHT_POSITION, 2},
        {"fogColor", ESPT_FOG_COLOR, 0},
        {"clip_plane3", ESPT_CLIP_PLANE, 3},
        {"boneQuat", ESPT_BONE_QUATERNIONS, 255},
        {"anything", ESPT_CONSTANT, 255},
        {"Sun_ombrelprops_semLightDirection_id3", ESPT_LIGHT_DIRECTION, 3}};
    for (const auto& [name, type, unit] : cases)
    {
        const SShaderParameterDef def = Uniform(name, ESPVT_FLOAT4);
        EXPECT_EQ(def.type, type) << name;
        EXPECT_EQ(def.unit, unit) << name;
    }

    const SShaderParameterDef map = Uniform("map_ombrelprops_tcTexCoord1_inst1", ESPVT_SAMPLER_2D);
    EXPECT_EQ(map.extra, EVA_TEXCOORD1);
    EXPECT_TRUE(map.isInstanced());
    EXPECT_EQ(lightParameterName("MyLight_12Color").view(), "light12");

    // These break the suffix grammar: properties out of order, unknown or missing values, a
    // texture coordinate on a semantic that takes none, and a marker with nothing after it.
    // Uniform itself checks that parsing fails.
    for (const char* corrupt : {"m_ombrelprops_tcTexCoord0_semTexture", "m_ombrelprops_semNothing", "m_ombrelprops_sem",
                                "m_ombrelprops_tcNowhere", "m_ombrelprops_semTime_tcTexCoord0", "m_ombrelprops_"})
        Uniform(corrupt, ESPVT_SAMPLER_2D, false);
}

TEST(ShaderParameters, TexturesGetFreeUnitsAndLendThemToTheirSizes)
{
    // Explicit ids are reserved first: a holds 1, so b gets 0, c gets 2 and scene_depth gets 3.
    // c_sizeinv takes unit 2 from c although it stands before it, and road_width finds no texture
    // called road.
    std::vector parameters = {Uniform("a_ombrelprops_id1", ESPVT_SAMPLER_2D),
                              Uniform("b", ESPVT_SAMPLER_2D),
                              Uniform("c_sizeinv", ESPVT_FLOAT2),
                              Uniform("c", ESPVT_SAMPLER_2D),
                              Uniform("scene_depth", ESPVT_SAMPLER_2D),
                              Uniform("road_width", ESPVT_FLOAT)};
    assignTextureUnits(parameters);

    std::vector<int> units;
    for (const SShaderParameterDef& def : parameters)
        units.push_back(def.unit);
    EXPECT_EQ(units, (std::vector{1, 0, 2, 2, 3, 255}));
    EXPECT_EQ(parameters[4].type, ESPT_TEXTURE);
    EXPECT_EQ(parameters[5].type, ESPT_CONSTANT);
}

TEST(ShaderParameters, AutomaticOnesLeadAndOffsetsFollowTheirScales)
{
    std::vector parameters = {Uniform("TexCoord1_offset", ESPVT_FLOAT2),      Uniform("Time", ESPVT_FLOAT),
                              Uniform("shadow_scale", ESPVT_FLOAT),           Uniform("World", ESPVT_FLOAT4X4),
                              Uniform("TexCoord0_transform", ESPVT_FLOAT4X4), Uniform("TexCoord1_scale", ESPVT_FLOAT2)};
    // Linking writes parameterLink into the inputs, so it works on a copy of the shared constant.
    auto inputs = kInputs;

    EXPECT_EQ(partitionParameters(parameters), 2);
    // Must follow partitioning, because the links are indices into the final order:
    // TexCoord1_scale at 2 with its offset right behind it, and TexCoord0_transform at 5.
    ASSERT_TRUE(linkTexcoordTransforms(parameters, inputs));
    EXPECT_EQ(NamesOf(parameters), "World Time TexCoord1_scale TexCoord1_offset shadow_scale TexCoord0_transform ");
    EXPECT_EQ(parameters[4].type, ESPT_CONSTANT);
    EXPECT_EQ(inputs[1].parameterLink, 5);
    EXPECT_EQ(inputs[2].parameterLink, 2);

    // A scale of two components cannot pair with an offset of three, so linking refuses.
    parameters = {Uniform("TexCoord1_scale", ESPVT_FLOAT2), Uniform("TexCoord1_offset", ESPVT_FLOAT3)};
    EXPECT_FALSE(linkTexcoordTransforms(parameters, inputs));
}
}  // namespace
}  // namespace ombrel::video
