// A full-window GUI of 200 elements drawn each frame, beside the floor that the race benchmark measures: clearing
// the window and covering it three times with a blended, mip-mapped texture. Both end in glFinish and run in the same
// process, so the GUI's cost reads as a multiple of the floor.

#include "Ombrel/Support/TestDevice.h"
#include "Support/FloorPass.h"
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
    const test::FloorPass floor;
    for (auto _ : state)
        floor.Draw(kWidth, kHeight);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
