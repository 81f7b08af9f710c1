#include "Ombrel/Support/TestDevice.h"
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/FontHost.h"
#include "host/Window.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/host/Context.h"
#include "swfplayer/host/FlashFX.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

using namespace swfplayer;

constexpr int kFrameMs = 34;  ///< a little more than a frame of the movie's 30 a second, so that each update plays one

/// One frame of a menu of 200 clips that move and 20 text fields whose text changes: the advance, with its scripts,
/// and the display that turns the tree into batches and hands them to the driver. The driver's own drawing, which
/// a software renderer does on other threads, is not timed; but each frame is presented, as the game presents it,
/// so that the renderer does not queue frame after frame, each with all of its geometry.
void MenuFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    test::TestDevice device{1024, 768};
    device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
    FontHost host;
    initialize({.videoDriver = &device.Driver(), .hostInterface = &host});
    {
        FlashFX surface;
        surface.load(test::Fixture("Busy.swf").c_str());
        surface.setViewport(0, 0, 1024, 768, ScaleMode::ShowAll);
        surface.update(1, false);

        // The first display compiles the software renderer's shaders for what the menu draws, once.
        device.BeginFrame();
        surface.render();
        device.Driver().endScene();
        device.App().Window().Present();

        for (auto _ : state)
        {
            surface.update(kFrameMs, false);
            device.BeginFrame();
            surface.render();
            state.PauseTiming();
            device.Driver().endScene();
            device.App().Window().Present();
            state.ResumeTiming();
        }
        const int played = surface.getRootHandle().invokeMethod("frames").toInt();
        if (played < state.iterations() || !host.text.empty())
            state.SkipWithError(("the menu did not play each frame: " + host.text).c_str());
        state.counters["frames"] = played;
        surface.unload();
    }
    shutdown();
}

BENCHMARK(MenuFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
