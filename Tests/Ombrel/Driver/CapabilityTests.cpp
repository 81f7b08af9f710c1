/*
 * Checks the parts of the driver that need no OpenGL context: reading version and extension
 * strings, choosing substitutes for pixel formats, and averaging frame rates. Each test feeds in
 * plain text or numbers and compares the results.
 */
#include "ombrel/video/SFrameStatistics.h"
#include "ombrel/video/gles/GLExtensions.h"
#include "ombrel/video/gles/GLPixelFormats.h"

#include <gtest/gtest.h>

namespace ombrel::video
{
namespace
{

using enum E_PIXEL_FORMAT;

// Parses the names as those of a version 2.0 context, builds the whole table from them and returns
// the row of one format.
SGLPixelFormat RowWith(const char* names, E_PIXEL_FORMAT format)
{
    CGLExtensions extensions;
    extensions.parse(names, 200);
    return makeGLPixelFormatTable(extensions)[static_cast<size_t>(format)];
}

TEST(Capabilities, VersionIsTheFirstPairOfNumbers)
{
    // The result is major * 100 + minor, so 1.1 gives 101 and a lone 3 gives 300. The later 1.9 is
    // ignored, and text without digits gives 0.
    const std::pair<const char*, uint32_t> cases[] = {{"OpenGL ES 2.0 build 1.9", 200},
                                                      {"GLSL ES 1.00", 100},
                                                      {"1.1", 101},
                                                      {"0.99", 99},
                                                      {"ES 3", 300},
                                                      {"none", 0}};
    for (const auto& [text, version] : cases)
        EXPECT_EQ(parseGLVersion(text), version) << text;
}

TEST(Capabilities, ExtensionsMatchWholeNamesInAnyCase)
{
    CGLExtensions extensions;
    // The second name merely begins like GL_OES_texture_float and must not count as it. Doubled
    // spaces and unknown names are skipped, and the NV name is enough for DrawBuffers.
    extensions.parse("gl_oes_depth24  GL_OES_texture_float_linear GL_made_up GL_NV_draw_buffers", 200);
    EXPECT_TRUE(extensions.has(E_GL_EXTENSION::OES_depth24));
    EXPECT_TRUE(extensions.has(E_GL_EXTENSION::DrawBuffers));
    EXPECT_FALSE(extensions.hasAny(E_GL_EXTENSION::OES_texture_float, E_GL_EXTENSION::TextureStorage));
}

TEST(Capabilities, FormatsFallBackToWhatTheExtensionsAllow)
{
    const struct
    {
        const char* extensions;
        E_PIXEL_FORMAT format, texture, rendered;
    } cases[] = {{"", L8, L8, R5G6B5},
                 {"", R8G8B8A8, R8G8B8A8, R4G4B4A4},
                 {"GL_ARM_rgba8", R8G8B8, R8G8B8, R8G8B8A8},
                 {"", COMPRESSED_RGB_PVRTC_4BPP, R8G8B8A8, R5G6B5},
                 {"GL_OES_texture_half_float", RGBA32F, RGBA16F, R4G4B4A4},
                 {"GL_OES_depth24", DEPTH32, None, DEPTH24},
                 {"", DEPTH24_STENCIL8, None, None},
                 {"GL_OES_stencil1", STENCIL4, None, STENCIL1}};
    for (const auto& c : cases)
    {
        const SGLPixelFormat row = RowWith(c.extensions, c.format);
        EXPECT_EQ(std::pair(row.textureSubstitute, row.renderSubstitute), std::pair(c.texture, c.rendered))
            << &c - cases;
    }
    // Apple's extension keeps GL_RGBA as the internal format and uses BGRA only for the pixel
    // data.
    EXPECT_EQ(RowWith("GL_APPLE_texture_format_BGRA8888", B8G8R8A8).internalFormat, GLenum{GL_RGBA});
}

TEST(FrameStatistics, RatesChangeOncePerWindow)
{
    SFrameStatistics statistics;
    for (uint64_t frame = 1; frame <= 60; ++frame)
    {
        // Checked before each update, so the starting value of 60 must survive the first 59
        // frames. The last one closes a window of 1500 ms: 60 frames / 1.5 s = 40, and 600
        // primitives / 1.5 s = 400.
        EXPECT_EQ(statistics.framesPerSecond, 60u);
        statistics.update(frame * 25, {.primitives = 10});
    }
    EXPECT_EQ(statistics.framesPerSecond, 40u);
    EXPECT_EQ(statistics.primitivesPerSecond, 400u);
}

}  // namespace
}  // namespace ombrel::video
