// A full-window GUI of 200 elements drawn each frame, beside the floor that the race benchmark measures: clearing
// the window and covering it three times with a blended, mip-mapped texture. Both end in glFinish and run in the same
// process, so the GUI's cost reads as a multiple of the floor.

#include "Ombrel/Support/TestDevice.h"
#include "Support/GlProgram.h"
#include "ombrel/gui/IGUIButton.h"
#include "ombrel/gui/IGUICheckBox.h"
#include "ombrel/gui/IGUIEnvironment.h"
#include "ombrel/gui/IGUIStaticText.h"
#include "ombrel/gui/IGUIWindow.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/gles/GL.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace ombrel;

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kColumns = 10;  ///< windows across the screen
constexpr int kRows = 5;

test::TestDevice& Device()
{
    static const auto device = std::make_unique<test::TestDevice>(kWidth, kHeight);
    return *device;
}

/// 50 windows, each with a button, a check box and a word-wrapped label: 200 elements, not counting the windows'
/// own title-bar buttons.
void BuildGui(gui::IGUIEnvironment& environment)
{
    environment.clear();
    const int w = kWidth / kColumns;
    const int h = kHeight / kRows;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const auto window =
                environment.addWindow({column * w, row * h, (column + 1) * w, (row + 1) * h}, false, L"Settings");
            environment.addButton({6, 24, w - 6, 50}, window.get(), -1, L"Apply");
            environment.addCheckBox(row % 2 == 0, {6, 54, w - 6, 72}, window.get(), -1, L"Sound");
            environment.addStaticText(L"Every window shows a label that wraps over lines", {6, 76, w - 6, h - 6}, true,
                                      true, window.get());
        }
}

void DrawGui(benchmark::State& state)
{
    test::TestDevice& device = Device();
    gui::IGUIEnvironment& environment = *device.Device().getGUIEnvironment();
    BuildGui(environment);
    for (auto _ : state)
    {
        device.BeginFrame();
        device.Driver().beginScene2D();
        environment.drawGUI();
        device.Driver().endScene2D();
        glFinish();
    }
    environment.clear();
}
BENCHMARK(DrawGui)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Floor(benchmark::State& state)
{
    Device();
    const char* vertex =
        "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragment = "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor "
                           "= texture2D(t, uv); }";
    const GLuint program = test::LinkProgram(vertex, fragment, "p");
    constexpr int kSize = 512;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 37) ^ (i >> 9));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (int layer = 0; layer < 3; ++layer)
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }
    // The engine keeps its own record of what is bound; it must find the defaults again.
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glUseProgram(0);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
