// speedhall-bench race [--cars N] [--emitters on|off|alternate]
// speedhall-bench menu
// `race` runs the first race at 1136x640 without the frame limiter, its player driven by the game's own driver from
// the back of the grid, so that the whole field is ahead of the chase camera, and prints one line of JSON:
// frame_ms_median, frame_ms_p99, update_ms_median (the frame without drawing), draw_calls, start_ms (process start to
// the first race frame), peak_rss_mb, and floor_ms: the time, in the same run, to clear the window and cover it three
// times with a blended, mip-mapped texture. Frame times include glFinish.
//
// `menu` starts a player who owns the first series' car at the main menu, with that car in the hall, and prints the
// same line for its frames: frame_ms_median, frame_ms_p99, draw_calls, start_ms (process start to the first frame of
// the main menu with the car shown), peak_rss_mb and floor_ms.
//
// `--emitters off` hides the engine's emitters for the measured frames. `--emitters alternate` measures frames with
// and without them in turns of kAlternateFrames, so that a loaded machine weighs on both alike, and adds
// frame_ms_median_without_emitters, and the medians of the processor time that a frame takes, of all the process's
// threads and of the thread that draws: cpu_ms_median, thread_ms_median and their _without_emitters twins.
//
// Under callgrind started with --instr-atstart=no, only the racing frames are counted, and only the first
// kCountedFrames of them, so that the total of instructions divided by that number is the cost of one frame.

#include "App/Game.h"
#include "App/StartCheck.h"
#include "Drive/Driver/GameSession.h"
#include "Drive/Driver/SceneEmitters.h"
#include "Platform/NewDelegate.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarInput.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MenuScene.h"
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
#include <time.h>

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
constexpr int kAlternateFrames = 10;  ///< frames in each turn with or without emitters
constexpr uint32_t kSeed = 1;
constexpr int kMenuCar = 1201;         ///< the first series' car, which a new player buys after the first race
constexpr int kMenuSettleFrames = 60;  ///< main-menu frames left to its opening animations before the measured ones

enum class EmitterMode
{
    On,
    Off,
    Alternate
};

/// The times of the frames of one kind, ms.
struct FrameTimes
{
    std::vector<double> wall;
    std::vector<double> cpu;     ///< of every thread of the process
    std::vector<double> thread;  ///< of the thread that calls GL
};

double CpuMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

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

const char* FindOption(int argc, char** argv, const char* name)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

int ParseCars(int argc, char** argv)
{
    const char* cars = FindOption(argc, argv, "--cars");
    return cars ? std::clamp(std::atoi(cars), 1, kCarSettingsSlots) : 0;
}

bool ParseEmitters(int argc, char** argv, EmitterMode& mode)
{
    const char* emitters = FindOption(argc, argv, "--emitters");
    mode = EmitterMode::On;
    if (!emitters || std::strcmp(emitters, "on") == 0)
        return true;
    if (std::strcmp(emitters, "off") == 0)
        mode = EmitterMode::Off;
    else if (std::strcmp(emitters, "alternate") == 0)
        mode = EmitterMode::Alternate;
    else
        return false;
    return true;
}

void ShowEmitters(bool shown)
{
    if (GameSceneManager* scenes = g_game ? g_game->GetSceneManager() : nullptr)
        ShowSceneEmitters(*scenes->getRootSceneNode(), shown);
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The window and the game for a bench at the bench's size, with the seed fixed.
void LaunchGame(NewDelegate& delegate)
{
    host::SetRandomSeed(kSeed);
    host::Device().screenWidthPoints = kHeight;
    host::Device().screenHeightPoints = kWidth;
    host::Device().screenScale = 1.0f;
    host::RunLoop::Main().Launch(delegate);
}

/// Once the start has loaded the new player's profile and asked for the first race, makes the profile that of a player
/// who has raced it and bought the first series' car, as the dealer's purchase leaves it, and opens the main menu
/// instead, as the start does for such a player. False until then.
bool GiveFirstCar()
{
    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    if (!g_game || saves.GetCurrentSlot() == -1 || !g_game->GetStateMachine().HasPending())
        return false;
    PlayerProfile& profile = saves.GetProfile(saves.GetCurrentSlot());
    PlayerProfile::CarsData* record = profile.GetCarData(kMenuCar);
    if (!record)
        return false;
    profile.settings.FirstLaunch = false;
    profile.settings.TutPwnd = true;
    if (!record->St)
        profile.AddGarageSlot(kMenuCar);
    record->St = true;
    profile.SetCurrentCar(kMenuCar);
    profile.SetTutorialDone(TutorialStep::FirstCar, true);
    g_game->m_firstRace = false;
    g_game->ChangeState(eMenus::MainMenuLoad, 1);
    return true;
}

bool IsShowroomCarShown()
{
    const MenuScene* scene = g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr;
    const RaceCar* car = scene ? scene->GetShowroomCar() : nullptr;
    return car && car->GetRootNode() && car->GetRootNode()->isVisible();
}

/// One frame, drawn to the end: wall time, ms.
double TimedFrame(bool& running)
{
    const Clock::time_point start = Clock::now();
    running = Step();
    glFinish();
    return MillisecondsSince(start);
}

}  // namespace

int RunMenu()
{
    GameSession session;
    if (!CheckGameCanStart())
        return 1;
    host::AudioSink sound;
    NewDelegate delegate;
    LaunchGame(delegate);

    bool prepared = false;
    double startMs = -1.0;
    for (int frame = 0; frame < 20000 && startMs < 0.0; ++frame)
    {
        if (!Step())
            return 1;
        if (g_game)
            g_game->SetFrameRateLimit(0);
        if (!prepared)
            prepared = GiveFirstCar();
        const int state = CurrentState();
        if (state == ToInt(eMenus::RaceLoad) || IsRaceState(state))
        {
            std::fprintf(stderr, "speedhall-bench: the game started the first race instead of the main menu\n");
            return 1;
        }
        if (state == ToInt(eMenus::MainMenu101) && IsShowroomCarShown())
            startMs = MillisecondsSince(g_processStart);
    }
    if (startMs < 0.0)
    {
        std::fprintf(stderr, "speedhall-bench: the main menu never showed its car\n");
        return 1;
    }

    bool running = true;
    for (int frame = 0; frame < kMenuSettleFrames && running; ++frame)
        running = Step();
    std::vector<double> frameTimes;
    uint32_t drawCalls = 0;
    const int measuredFrames = RUNNING_ON_VALGRIND ? kCountedFrames : kMeasuredFrames;
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 0; frame < measuredFrames && running; ++frame)
    {
        frameTimes.push_back(TimedFrame(running));
        if (ombrel::video::IVideoDriver* driver = g_game ? g_game->GetVideoDriver() : nullptr)
            drawCalls = std::max(drawCalls, driver->getStatistics().lastFrame.drawCalls());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    if (CurrentState() != ToInt(eMenus::MainMenu101) || !IsShowroomCarShown())
    {
        std::fprintf(stderr, "speedhall-bench: the main menu or its car went away while it was measured\n");
        return 1;
    }

    const double floorMs = MeasureFloor();
    std::printf("{\"frame_ms_median\": %.3f, \"frame_ms_p99\": %.3f, \"draw_calls\": %u, \"start_ms\": %.0f, "
                "\"peak_rss_mb\": %.1f, \"floor_ms\": %.3f}\n",
                Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99), drawCalls, startMs, PeakResidentMegabytes(),
                floorMs);
    host::RunLoop::Main().Quit();
    Step();
    return 0;
}

int main(int argc, char** argv)
{
    EmitterMode emitters = EmitterMode::On;
    if (argc == 2 && std::strcmp(argv[1], "menu") == 0)
        return RunMenu();
    if (argc < 2 || std::strcmp(argv[1], "race") != 0 || !ParseEmitters(argc, argv, emitters))
    {
        std::fprintf(stderr, "usage: speedhall-bench race [--cars N] [--emitters on|off|alternate]\n"
                             "       speedhall-bench menu\n");
        return 2;
    }
    const int cars = ParseCars(argc, argv);

    GameSession session;
    if (!CheckGameCanStart())
        return 1;
    host::AudioSink sound;
    NewDelegate delegate;
    LaunchGame(delegate);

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
        // The player starts last, so that the chase camera has the whole field ahead of it.
        if (state == ToInt(eMenus::RaceLoad) && cars > 0)
            g_game->m_gridOverride = cars;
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

    bool shown = emitters != EmitterMode::Off;
    ShowEmitters(shown);

    // The game frame without drawing first, while the race is still young.
    std::vector<double> updateTimes;
    for (int frame = 0; frame < kUpdateFrames && g_game; ++frame)
    {
        const Clock::time_point start = Clock::now();
        g_game->GetStateMachine().ProcessPending();
        g_game->Update(kFrameMs);
        updateTimes.push_back(MillisecondsSince(start));
    }

    FrameTimes withEmitters;
    FrameTimes withoutEmitters;
    uint32_t drawCalls = 0;
    const int measuredFrames = RUNNING_ON_VALGRIND ? kCountedFrames : kMeasuredFrames;
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 0; frame < measuredFrames; ++frame)
    {
        if (emitters == EmitterMode::Alternate && frame % kAlternateFrames == 0 && frame != 0)
            ShowEmitters(shown = !shown);
        const Clock::time_point start = Clock::now();
        const double cpuStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        if (!Step())
            break;
        glFinish();
        FrameTimes& times = shown ? withEmitters : withoutEmitters;
        times.wall.push_back(MillisecondsSince(start));
        times.cpu.push_back(CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        times.thread.push_back(CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
            drawCalls = std::max(drawCalls, driver->getStatistics().lastFrame.drawCalls());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const std::vector<double>& frameTimes = emitters == EmitterMode::Off ? withoutEmitters.wall : withEmitters.wall;

    const double floorMs = MeasureFloor();
    std::string turns;
    if (emitters == EmitterMode::Alternate)
    {
        char text[256];
        std::snprintf(text, sizeof text,
                      ", \"frame_ms_median_without_emitters\": %.3f, \"cpu_ms_median\": %.3f, "
                      "\"cpu_ms_median_without_emitters\": %.3f, \"thread_ms_median\": %.3f, "
                      "\"thread_ms_median_without_emitters\": %.3f",
                      Percentile(withoutEmitters.wall, 0.5), Percentile(withEmitters.cpu, 0.5),
                      Percentile(withoutEmitters.cpu, 0.5), Percentile(withEmitters.thread, 0.5),
                      Percentile(withoutEmitters.thread, 0.5));
        turns = text;
    }
    std::printf("{\"frame_ms_median\": %.3f, \"frame_ms_p99\": %.3f, \"update_ms_median\": %.3f, \"draw_calls\": %u, "
                "\"start_ms\": %.0f, \"peak_rss_mb\": %.1f, \"floor_ms\": %.3f%s}\n",
                Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99), Percentile(updateTimes, 0.5), drawCalls,
                startMs, PeakResidentMegabytes(), floorMs, turns.c_str());
    host::RunLoop::Main().Quit();
    Step();
    return 0;
}
