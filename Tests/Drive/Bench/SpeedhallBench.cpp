// speedhall-bench race [--cars N]
// Runs the first race at 1136x640 without the frame limiter, its player driven by the game's own driver, and prints
// one line of JSON: frame_ms_median, frame_ms_p99, update_ms_median (the frame without drawing), draw_calls, start_ms
// (process start to the first race frame), peak_rss_mb, and floor_ms: the time, in the same run, to clear the window
// and cover it three times with a blended, mip-mapped texture. Frame times include glFinish.
//
// Under callgrind started with --instr-atstart=no, only the racing frames are counted, and only the first
// kCountedFrames of them, so that the total of instructions divided by that number is the cost of one frame.

#include "App/Game.h"
#include "App/StartCheck.h"
#include "Drive/Driver/GameSession.h"
#include "Platform/NewDelegate.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarInput.h"
#include "States/StateMachine.h"
#include "Support/FloorPass.h"
#include "dravo/iphone/AppDelegate.h"
#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Input.h"
#include "host/RunLoop.h"
#include "host/Window.h"
#include "ombrel/video/IVideoDriver.h"

#include <GLES2/gl2.h>
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

const Clock::time_point g_processStart = Clock::now();

constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kMeasuredFrames = 600;
constexpr int kCountedFrames = 20;  ///< under valgrind, where the times mean nothing
constexpr int kUpdateFrames = 200;
constexpr int kFloorRepeats = 60;
constexpr int kFrameMs = 33;
constexpr uint32_t kSeed = 1;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::ranges::sort(values);
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

int CurrentState()
{
    return g_game ? g_game->GetCurrentStateId() : 0;
}

bool IsRaceState(int id)
{
    return id >= ToInt(eMenus::RaceIntro) && id <= ToInt(eMenus::RaceIdle);
}

/// Clears the window and covers it three times with a blended, mip-mapped texture; ms, median of several runs.
double MeasureFloor()
{
    const test::FloorPass floor;
    std::vector<double> times;
    for (int repeat = 0; repeat < kFloorRepeats; ++repeat)
    {
        const Clock::time_point start = Clock::now();
        floor.Draw(kWidth, kHeight);
        times.push_back(MillisecondsSince(start));
    }
    return Percentile(times, 0.5);
}

bool Step()
{
    return host::RunLoop::Main().Step();
}

int ParseCars(int argc, char** argv)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cars") == 0)
            return std::clamp(std::atoi(argv[i + 1]), 1, kCarSettingsSlots);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "race") != 0)
    {
        std::fprintf(stderr, "usage: speedhall-bench race [--cars N]\n");
        return 2;
    }
    const int cars = ParseCars(argc, argv);

    GameSession session;
    if (!CheckGameCanStart())
        return 1;
    host::SetRandomSeed(kSeed);
    host::AudioSink sound;
    host::Device().screenWidthPoints = kHeight;
    host::Device().screenHeightPoints = kWidth;
    host::Device().screenScale = 1.0f;

    NewDelegate delegate;
    host::RunLoop::Main().Launch(delegate);

    double startMs = -1.0;
    bool countSet = false;
    for (int frame = 0; frame < 20000 && startMs < 0.0; ++frame)
    {
        if (!Step())
            return 1;
        const int state = CurrentState();
        if (g_game)
            g_game->SetFrameRateLimit(0);
        if (state == ToInt(eMenus::RaceLoad) && cars > 0 && !countSet)
        {
            g_game->SetOpponentCount(cars - 1);
            countSet = true;
        }
        if (IsRaceState(state))
            startMs = MillisecondsSince(g_processStart);
    }
    if (startMs < 0.0)
    {
        std::fprintf(stderr, "speedhall-bench: the race never started\n");
        return 1;
    }

    // Past the intro; the game's own driver takes the player's car once racing.
    host::InjectKey("Space", true);
    Step();
    host::InjectKey("Space", false);
    for (int frame = 0; frame < 20000 && CurrentState() != ToInt(eMenus::Racing); ++frame)
        Step();
    if (CurrentState() != ToInt(eMenus::Racing))
    {
        std::fprintf(stderr, "speedhall-bench: the countdown never ended\n");
        return 1;
    }
    if (auto* car = dynamic_cast<RaceCarBase*>(g_game->GetRacer(-1)))
        car->SetControlType(eControlType::Controller);

    // The game frame without drawing first, while the race is still young.
    std::vector<double> updateTimes;
    for (int frame = 0; frame < kUpdateFrames && g_game; ++frame)
    {
        const Clock::time_point start = Clock::now();
        g_game->GetStateMachine().ProcessPending();
        g_game->Update(kFrameMs);
        updateTimes.push_back(MillisecondsSince(start));
    }

    std::vector<double> frameTimes;
    uint32_t drawCalls = 0;
    const int measuredFrames = RUNNING_ON_VALGRIND ? kCountedFrames : kMeasuredFrames;
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 0; frame < measuredFrames; ++frame)
    {
        const Clock::time_point start = Clock::now();
        if (!Step())
            break;
        glFinish();
        frameTimes.push_back(MillisecondsSince(start));
        if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
            drawCalls = std::max(drawCalls, driver->getStatistics().lastFrame.drawCalls());
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    const double floorMs = MeasureFloor();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"frame_ms_median\": %.3f, \"frame_ms_p99\": %.3f, \"update_ms_median\": %.3f, \"draw_calls\": %u, "
                "\"start_ms\": %.0f, \"peak_rss_mb\": %.1f, \"floor_ms\": %.3f}\n",
                Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99), Percentile(updateTimes, 0.5), drawCalls,
                startMs, static_cast<double>(usage.ru_maxrss) / 1024.0, floorMs);
    host::RunLoop::Main().Quit();
    Step();
    return 0;
}
