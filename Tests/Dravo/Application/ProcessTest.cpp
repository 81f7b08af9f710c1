/*
 * Starts the marker program as a separate process and judges it by its exit code and printed text.
 * Two tests run the binary directly, with and without a usable display. The third hands it to the
 * Python script, which owns a virtual X server, sends real input to the window and echoes the
 * lines it waited for.
 */
#include "Support/TestFiles.h"

#include <gmock/gmock.h>

namespace
{

using testing::HasSubstr;

// ContainsRegex searches within the output, so other text may come before and after. The three
// lines themselves must be adjacent and in the order 2, 4, 3; each lone dot stands for any one
// character.
constexpr const char* kShutdown = "AET_SYSTEM 101 [a-z]+ . 2\nAET_SYSTEM 101 [a-z]+ . 4\nAET_SYSTEM 101 none 0 3\n";

/// Finds the marker in what the X server shows, and clicks there.
constexpr const char* kClickOnMarker = R"(
import os, subprocess, sys
import numpy
from PIL import ImageGrab

server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1136x640x24"], stdout=subprocess.PIPE, text=True)
os.environ.update(DISPLAY=":" + server.stdout.readline().strip(), SDL_VIDEODRIVER="x11")
app = subprocess.Popen([sys.argv[1], "1", sys.argv[2], "0"], stdout=subprocess.PIPE, text=True)

def wait_for(start):
    print(next(line for line in app.stdout if line.startswith(start)), end="")

try:
    wait_for("drawing")
    picture = numpy.asarray(ImageGrab.grab(xdisplay=os.environ["DISPLAY"]))
    y, x = numpy.argwhere(picture[..., 0] > 128)[0]
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1", "key", "Left"], check=True)
    wait_for("touch")
    wait_for("IET_KEY_RELEASED")
finally:
    app.terminate()
    status = app.wait()
    server.terminate()
    server.wait()
sys.exit(status)
)";

TEST(Process, RunsInEachUpdateModeUntilTerminated)
{
    for (const char* mode : {"1", "2", "3", "4"})
    {
        const auto run = test::RunProcess({test::Program("marker_app"), mode, "3", "5"});
        EXPECT_EQ(run.exitCode, 0) << "mode " << mode << '\n' << run.output;
        EXPECT_THAT(run.output, HasSubstr("drawing 1136x640")) << "mode " << mode;
        EXPECT_THAT(run.output, testing::ContainsRegex(kShutdown)) << "mode " << mode;
    }
}

TEST(Process, AClickOnTheMarkerTouchesTheMarkerInBothLandscapes)
{
    for (const auto& [device, orientation] : {std::pair("3", "4"), std::pair("4", "8")})
    {
        const auto run = test::RunPython(kClickOnMarker, {test::Program("marker_app"), device});
        // The script exits with the app's own status after terminate(). Python reports a process
        // killed by a signal as a negative status, so 0 shows that the app handled the signal and
        // left normally.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The script clicks wherever it sees the marker on the screen, yet both orientations must
        // report the same point, 100 50.
        EXPECT_THAT(run.output, HasSubstr(std::string("touch 100 50 in orientation ") + orientation));
        EXPECT_THAT(run.output, HasSubstr("IET_KEY_RELEASED 205 posted 2 0 0 39 0\n"));
    }
}

TEST(Process, SaysInOneLineWhyItCannotDraw)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--unset=SDL_VIDEODRIVER", "no display"},
        {"SDL_VIDEODRIVER=x11", "no display"},
        {"SDL_VIDEODRIVER=dummy", "no OpenGL ES 2"},
    };
    for (const auto& [setting, reason] : cases)
    {
        // DISPLAY and WAYLAND_DISPLAY are removed so that a run from a desktop session finds no
        // display either.
        const auto run = test::RunProcess(
            {"env", "--unset=DISPLAY", "--unset=WAYLAND_DISPLAY", setting, test::Program("marker_app"), "1", "3", "5"});
        EXPECT_EQ(run.exitCode, 1) << setting;
        // MatchesRegex must match the whole output, so a second line of any kind fails the test.
        EXPECT_THAT(run.output, testing::MatchesRegex(std::string("host error: ") + reason + "[^\n]*\n")) << setting;
    }
}

}  // namespace
