/*
 * Builds what the material tests draw with, starting from GLSL text. Shader wraps a colour
 * expression in a vertex and a fragment stage and hands both to Compile, while Material gives each
 * shader a technique of its own and allocates a material from the finished renderer. Names come
 * from the fixture's counter, so renderers built here do not collide.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "ombrel/io/IReadFile.h"
#include "ombrel/video/shader/IShaderManager.h"

namespace ombrel::video
{
boost::intrusive_ptr<IShader> MaterialTest::Compile(const std::string& name, const std::string& vertex,
                                                    const std::string& fragment)
{
    const auto open = [](const std::string& text) {
        return io::createMemoryFile(text.data(), int32_t(text.size()), "");
    };
    // The memory files are temporaries that live until the end of this statement, so the raw
    // pointers stay valid during the call.
    return Driver().getShaderManager()->createShaderFromFiles(name, name + ".vert", "", name + ".frag", "",
                                                              open(vertex).get(), open(fragment).get());
}

boost::intrusive_ptr<IShader> MaterialTest::Shader(const std::string& declarations, const std::string& color)
{
    return Compile(NextName(),
                   declarations + "\nattribute vec4 Position; varying vec4 c;" +
                       "void main() { gl_Position = Position; c = " + color + "; }",
                   "varying mediump vec4 c; void main() { gl_FragColor = c; }");
}

MaterialTest::MaterialPtr MaterialTest::Material(std::initializer_list<boost::intrusive_ptr<IShader>> shaders,
                                                 unsigned lightLimit)
{
    std::unique_ptr<Context> context;
    Renderers().beginMaterialRenderer(context, NextName().c_str());
    int count = 0;
    for (const auto& shader : shaders)
    {
        context->beginTechnique(("T" + std::to_string(count++)).c_str());
        // With depth testing off, depth left by an earlier draw cannot hide the pixels that a test
        // reads.
        EXPECT_TRUE(context->addRenderPass(shader, {.depthTest = false}));
        context->endTechnique(true, lightLimit);
    }
    return CMaterial::allocate(Renderers().getRenderer(Renderers().endMaterialRenderer(context)));
}

TexturePtr MaterialTest::Texture(SColor color, core::dimension2d<int> size)
{
    return m_device.CreateTexture(size.Width, size.Height, std::vector(size.Width * size.Height, color));
}
}  // namespace ombrel::video
