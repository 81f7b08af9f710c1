/*
 * Runs small GLSL programs through the shader manager and checks what it reports, describes and
 * keeps. The tests cover failures at each stage, reflection of inputs and uniforms, the assembly
 * of source text loaded from files, and relinking from saved attributes. They share the fixture's
 * driver, so a test that changes the file system's archives has to take its own one out again.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "Support/TestFiles.h"
#include "ombrel/IDevice.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/shader/IShaderManager.h"

#include <future>

namespace ombrel::video
{
namespace
{
using Shaders = MaterialTest;
using testing::HasSubstr;

// A pair that compiles and links, so that a test replacing one half knows which half failed.
constexpr const char* kVertex = "attribute vec4 Position; void main() { gl_Position = Position; }";
constexpr const char* kFragment = "void main() { gl_FragColor = vec4(1.0); }";

TEST_F(Shaders, FailuresNameTheirSourceAndAreNotRemembered)
{
    const std::pair<const char*, const char*> cases[] = {
        {"void main() { nonsense }", "compiling GLSL vertex shader \"bad.vert\": failed"},
        {"OMBREL_UNIFORM_PROPERTIES(", "\"bad.vert\": error while preprocessing"}};
    for (const auto& [vertex, message] : cases)
    {
        EXPECT_EQ(Compile("bad", vertex, kFragment), nullptr);
        EXPECT_THAT(TakeLog(), HasSubstr(message));
    }
    // The name has failed twice by now, so a remembered failure would return null for these valid
    // sources too.
    EXPECT_NE(Compile("bad", kVertex, kFragment), nullptr);

    EXPECT_EQ(Shader("attribute vec4 Vertex;", "Vertex"), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("multiple attributes"));
    // Both halves compile, but the fragment shader reads a varying that the vertex shader does not
    // write, which shows up just at link time.
    EXPECT_EQ(Compile("unlinkable", kVertex, "varying lowp vec4 v; void main() { gl_FragColor = v; }"), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("unlinkable : GLSL shader program failed to link"));
    EXPECT_EQ(Driver().getShaderManager()->createShaderFromFiles("x", "absent.vert", "", "absent.frag", ""), nullptr);
    EXPECT_THAT(TakeLog(), HasSubstr("absent.vert"));
}

TEST_F(Shaders, DescribeTheirInputsAndUniforms)
{
    // BoneMatrices is indexed at run time, so it keeps its 4 elements. Shrunk is read at element 0
    // alone and a linker may cut it down, so just its presence is checked.
    const auto shader =
        Shader("attribute vec4 SkinIndices, Foreign; attribute vec2 TexCoord1;"
               "uniform mat4 BoneMatrices[4]; uniform vec4 Shrunk[4], Light2Color; uniform mat4 View;",
               "View * BoneMatrices[int(SkinIndices.x)] * (Foreign + TexCoord1.x + Shrunk[0] + Light2Color)");

    EXPECT_EQ(shader->getVertexAttributeMask(), attributeMask(EVA_POSITION, EVA_TEXCOORD1, EVA_SKIN_INDICES));
    EXPECT_EQ(shader->getVertexAttributes()[1].componentCount, 2);
    EXPECT_EQ(shader->getAutomaticCount(ESS_VERTEX), 1);
    EXPECT_EQ(shader->getParameters(ESS_VERTEX)[shader->getParameterIndexByName("BoneMatrices")].arraySize, 4);
    EXPECT_NE(shader->getParameterIndexByName("Shrunk"), core::kInvalidId);
    EXPECT_EQ(shader->getFirstLightNumber(), 2);
    EXPECT_EQ(shader->getFlags(), IShader::EF_LINKED | IShader::EF_SKINNED);
}

TEST_F(Shaders, SourcesGetPrefixHeaderDefinesAndPakFlags)
{
    const test::TempDir folder;
    test::WriteFile(folder / "glsl.config", "#define B A^");
    // The first two lines are malformed and must be passed over. The x and y lines carry the same
    // key with different flags, and the key spells line ends in the defines as ^.
    test::WriteFile(folder / "GLSL/file.map", "no semicolon\nshort;1\n"
                                              "x;1;1;a.frag.frag;;#define C B^#define B A^\r\n"
                                              "y;0;0;a.frag.frag;;#define C B^#define B A^");
    test::WriteFile(folder / "a.vert", kVertex);
    // C resolves to B through the call's defines, B to A through glsl.config and A to 1.0 through
    // the prefix, so this compiles only if all three reach the source. The bare macro keyword in
    // the comment must not stop the load.
    test::WriteFile(folder / "a.frag", "// OMBREL_UNIFORM_PROPERTIES is off\nvoid main() { gl_FragColor = vec4(C); }");
    io::IFileSystem& files = *Driver().getDevice()->getFileSystem();
    files.removeAllArchives();  // The engine's own settings would be found first.
    ASSERT_TRUE(files.addUnzipArchive(folder.Path()));
    IShaderManager& manager = *Driver().getShaderManager();
    manager.setCodePrefix("#define A 1.0\n");

    auto loading = std::async(std::launch::async, [&] {
        return manager.createShaderFromFiles("a", "a.vert", "", "a.frag", "#define C B\n");
    });
    // Polls instead of blocking, so that this thread keeps running the device while the worker
    // loads.
    while (loading.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        Driver().getDevice()->run();

    auto shader = loading.get();
    files.removeAllArchives();
    ASSERT_NE(shader, nullptr) << TakeLog();
    // The fragment source contains no discard, so the flag can come only from file.map.
    EXPECT_TRUE(shader->hasFlag(IShader::EF_HAS_DISCARD));
    // The local pointer still holds the shader, so it counts as used until the reset below.
    EXPECT_EQ(manager.removeUnused(), 0u);
    shader.reset();
    EXPECT_EQ(manager.removeUnused(), 1u);
}

TEST_F(Shaders, RelinkingKeepsParameterIndices)
{
    const auto shader = Shader("uniform vec4 Gone, Kept;", "Gone + Kept");
    const uint16_t kept = shader->getParameterIndexByName("Kept");
    const auto attributes = Driver().getDevice()->getFileSystem()->createEmptyAttributes();
    // Built just to supply saved sources in which Gone is missing and two other uniforms come
    // first.
    Shader("uniform vec4 New, Newer, Kept;", "New + Newer + Kept")->writeAttributes(*attributes);

    shader->readAttributes(*attributes);
    const auto parameters = shader->getParameters(ESS_VERTEX);
    ASSERT_TRUE(shader->isLinked());
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_GE(parameters[kept].offset, 0);
    // With two parameters, 1 - kept is the index of Gone. It keeps its slot with offset -1, so
    // indices that callers stored stay valid.
    EXPECT_EQ(parameters[1 - kept].offset, -1);
}
}  // namespace
}  // namespace ombrel::video
