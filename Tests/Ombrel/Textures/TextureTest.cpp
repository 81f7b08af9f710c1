/*
 * Supplies what the texture tests share: reading fixtures, loading them through the manager,
 * comparing bytes, and drawing a texture to read back what a shader samples. Draw() asks the
 * manager for something bindable, renders one level into a renderbuffer of that level's size and
 * returns the pixels. It calls OpenGL directly, so it needs the thread that has the context.
 */
#include "TextureTest.h"

#include "Support/GlProgram.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IReadFile.h"

#include <algorithm>
#include <fstream>

namespace ombrel::video
{
namespace
{

/// Shows one texel in each pixel, the first row at the bottom, where reading starts.
GLuint MakeProgram()
{
    // Pixel centres fall on texel centres: at width 16 the first pixel gives 0.5 / 16, the middle
    // of the first texel.
    return test::LinkProgram("attribute vec4 corner; void main() { gl_Position = corner; }",
                             "precision highp float; uniform sampler2D map; uniform vec2 size;"
                             "void main() { gl_FragColor = texture2D(map, gl_FragCoord.xy / size); }",
                             "corner");
}

}  // namespace

Bytes ReadFixture(const std::string& name)
{
    const std::string bytes = test::ReadFile(test::Fixture(name));
    return {bytes.begin(), bytes.end()};
}

std::vector<SCase> ReadCases()
{
    std::vector<SCase> cases;
    std::ifstream list(test::Fixture("cases.txt"));
    // Fields are separated by white space, with isImage as 0 or 1. Reading stops at the first row
    // that does not parse.
    for (SCase row; list >> row.name >> row.size.Width >> row.size.Height >> row.tolerance >> row.isImage;)
        cases.push_back(row);
    EXPECT_FALSE(cases.empty());
    return cases;
}

int Difference(const Bytes& first, const Bytes& second)
{
    if (first.size() != second.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < first.size(); ++i)
        largest = std::max(largest, std::abs(first[i] - second[i]));
    return largest;
}

boost::intrusive_ptr<io::IReadFile> AsFile(const Bytes& bytes, const std::string& name)
{
    return io::createMemoryFile(bytes.data(), static_cast<int32_t>(bytes.size()), name);
}

TexturePtr TextureTest::Load(const std::string& name)
{
    return Manager().getTexture(test::Fixture(name).string());
}

Bytes TextureTest::Draw(const TexturePtr& texture, uint32_t level)
{
    // For a texture not yet loaded this may be its placeholder, but the output keeps the full
    // texture's size.
    const TexturePtr bindable = Manager().getBindableTexture(texture);
    const auto width = static_cast<GLsizei>(pixel_format::computeMipExtent(texture->getWidth(), level));
    const auto height = static_cast<GLsizei>(pixel_format::computeMipExtent(texture->getHeight(), level));
    bindable->setMagFilter(E_TEXTURE_FILTER::Nearest);
    // The target's size selects the level: a 32-wide texture drawn 8 wide steps 4 texels per
    // pixel, and log2(4) is level 2.
    bindable->setMinFilter(level == 0 ? E_TEXTURE_FILTER::Nearest : E_TEXTURE_FILTER::NearestMipmapNearest);
    GLDriver().setTexture(0, bindable.get(), E_TEXTURE_TYPE::Texture2D);

    GLuint framebuffer = 0, renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffer);

    const GLuint program = MakeProgram();
    // One triangle reaching to 3 covers the whole viewport.
    const GLfloat triangle[] = {-1, -1, 3, -1, -1, 3};
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "size"), static_cast<float>(width), static_cast<float>(height));
    // With no buffer bound, the pointer below refers to the array in memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    glEnableVertexAttribArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    Bytes pixels(static_cast<size_t>(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderBuffer);
    // This also catches errors left over from calls before this one.
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    return pixels;
}

}  // namespace ombrel::video
