// speedhall-drive [--size WIDTHxHEIGHT] SCRIPT
// Runs the whole game offscreen, 33 ms a frame with a manual clock and fixed seeds, and carries out the script's lines
// (see Tests/Drive/README.md). The screen is 568x320 unless --size names another landscape size. Prints "state ID" at
// each change of game state; exits with 1, naming the line, when a line fails.
// With "-" for SCRIPT the lines come from the standard input as a program writes them, and each is answered with
// "ok FRAME" or "failed FRAME: REASON" on a line of its own, FRAME counting the frames run so far; a line that fails
// does not end the run, the input's end does.

#include "App/Game.h"
#include "App/StartCheck.h"
#include "Data/DataBase.h"
#include "Data/GameDataManager.h"
#include "Drive/Driver/DriveScript.h"
#include "Drive/Driver/GameSession.h"
#include "Drive/Driver/MenuClips.h"
#include "Drive/Driver/OnlineActions.h"
#include "Drive/Driver/SceneEmitters.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Race/MenuHUD.h"
#include "Online/COnlineManager.h"
#include "Platform/NewDelegate.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/IOManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarInput.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MenuScene.h"
#include "States/Race/RaceOverlay.h"
#include "States/eMenus.h"
#include "dravo/iphone/AppDelegate.h"
#include "host/AudioOutput.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Input.h"
#include "host/RunLoop.h"
#include "host/Window.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Carries script commands through the running game frame by frame and reports on standard output.
// After main has set the clock, seed and screen and launched the delegate, it hands each command
// to the driver, whose answer is an empty text on success. Commands that wait call Frame, which
// moves the clock, steps the run loop and notes state changes. Dumps and comparisons both read a
// map of fields built afresh from the game's global objects. The record of kept versions is shared
// with a callback from the file storage and has its own mutex.
constexpr int kFrameMs = 33;
constexpr uint32_t kSeed = 1;

/// The landscape screen that the game runs on, in pixels.
struct ScreenSize
{
    int width = 568;
    int height = 320;
};

/// The versions that `keep-versions` keeps: one file name, and where its copies go.
struct KeptVersions
{
    // Held both by the watcher and by the command that changes what is kept, so a call cannot see
    // a new name together with an old folder.
    std::mutex mutex;
    std::string name;
    std::filesystem::path folder;
    int count = 0;  ///< versions kept so far
};

KeptVersions g_kept;

// Runs as the storage's replace watcher. Only the last part of the path is compared, so a file of
// the wanted name is kept whatever folder it is in. With the name "save" the copies are called
// save.1, save.2 and so on.
void KeepVersion(const std::string& path, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(g_kept.mutex);
    if (std::filesystem::path(path).filename() != g_kept.name)
        return;
    // The number is taken while the lock is held, so two calls cannot pick the same copy.
    const std::filesystem::path copy = g_kept.folder / (g_kept.name + "." + std::to_string(++g_kept.count));
    std::ofstream out(copy, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream buffers its output, so a full disk may show only at the flush; the destructor
    // would drop that error silently.
    if (!out.flush())
        std::fprintf(stderr, "keep-versions: cannot write %s\n", copy.c_str());
}

// Fills in the whole record before the watcher is registered, so that its first call finds a name
// and a folder. A later use switches to the new name and counts from 1 again, which overwrites the
// earlier copies if name and folder are the same.
std::string StartKeepingVersions(const std::string& name, const std::string& folder)
{
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make " + folder + ": " + error.message();
    {
        std::lock_guard lock(g_kept.mutex);
        g_kept.name = name;
        g_kept.folder = folder;
        g_kept.count = 0;
    }
    IOManager::SetReplaceWatcher(&KeepVersion);
    return {};
}

// Writes the rows in the order in which the image holds them, four bytes a pixel, so `pixels` must
// hold width * height * 4 bytes. False means that the file could not be opened or that libpng gave
// up.
bool WritePng(const host::Image& image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // If either structure cannot be made, `info` is null and the writing is skipped; the clean-up
    // further down accepts null pointers.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // libpng reports an error by jumping back to this setjmp, which then returns a non-zero value.
    // The block is skipped with `written` still false, and the structures and the file are
    // released on the same path as after a success.
    if (info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // A row of a 568-pixel image takes 2272 bytes, so row 2 starts at byte 4544. The product
        // is formed in size_t so that a large image does not overflow int.
        for (int row = 0; row < image.height; ++row)
            png_write_row(png, image.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(image.width) * 4);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}

// The index -1 asks for the player's racer. The result is null without a game, without such a
// racer or when it is of another type, so callers have to test it.
RaceCarBase* GetPlayerCar()
{
    return g_game ? dynamic_cast<RaceCarBase*>(g_game->GetRacer(-1)) : nullptr;
}

/// Seen from above, the angle between the nose of `car` and the way from it to `eye`: 0 when the car faces the eye
/// head on, 180 when it shows its tail. Cars' noses point along their +z axis.
double FacingDegrees(const ombrel::scene::ISceneNode& car, const ombrel::core::vector3df& eye)
{
    const ombrel::core::matrix4f& transform = car.getWorldTransform();
    const ombrel::core::vector3df nose = transform.getAxis(2);
    const ombrel::core::vector3df toEye = eye - transform.getTranslation();
    // Both headings are measured from +z in the ground plane, which leaves height out. A nose
    // along +z has heading 0; an eye straight to the +x side has 90, so the turn is -90 and the
    // result 90.
    const double turn = std::atan2(nose.X, nose.Z) - std::atan2(toEye.X, toEye.Z);
    // The raw difference can approach a full turn: headings of 170 and -170 degrees differ by 340,
    // which the remainder brings to -20, and the result is 20.
    return std::abs(std::remainder(turn, 2 * std::numbers::pi)) * 180.0 / std::numbers::pi;
}

/// The share of the window's pixels, 0 to 1, that show its most common colour: near 1 for a blank frame.
double PlainShare(const host::Image& image)
{
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // An empty or short image counts as blank; this also keeps the division at the end away from
    // zero.
    if (count == 0 || image.pixels.size() < count * 4)
        return 1.0;
    std::vector<uint32_t> colours(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* p = image.pixels.data() + i * 4;
        // Alpha is left out, so pixels that differ only in it count as one colour.
        colours[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    // Sorting puts equal colours side by side, so the most common colour is the longest run. For
    // the values 5 5 7 7 7 9 the runs are 2, 3 and 1, and the share is 3 / 6 = 0.5.
    std::ranges::sort(colours);
    size_t longest = 0;
    for (size_t first = 0; first < count;)
    {
        size_t last = first;
        while (last < count && colours[last] == colours[first])
            ++last;
        longest = std::max(longest, last - first);
        first = last;
    }
    return static_cast<double>(longest) / static_cast<double>(count);
}

/// Where a race's camera stands, in the frame of the player's car as it is drawn (metres; +z ahead, +y up).
std::optional<ombrel::core::vector3df> CameraInPlayerFrame()
{
    const BaseScene* scene = g_game && BaseScene::s_currentKind == 1 ? g_game->GetCurrentScene() : nullptr;
    const RaceCarBase* car = GetPlayerCar();
    // During a change of scene any of these can be absent, and the caller then leaves the field
    // out.
    if (!scene || !scene->GetCamera() || !scene->GetCamera()->GetCameraSceneNode() || !car)
        return std::nullopt;
    const ombrel::core::vector3df eye = scene->GetCamera()->GetCameraSceneNode()->getWorldPosition();
    // The conjugate of a unit rotation is its inverse, so the offset in the world turns into the
    // car's own axes. A camera 5 m behind and 2 m above a level car gives (0, 2, -5) whichever way
    // the car points.
    return car->GetNodeRotation().getConjugate() * (eye - car->GetNodePosition());
}

/// How many cars' bodies hold the race camera: their collision boxes, less a margin, in the frame in which each car
/// is drawn. The views mounted on the player's car stand on it by design, so it does not count in them.
int CarsAroundCamera(int viewMode)
{
    // Shrinks the box on each side, so a camera that merely grazes a body is not counted: with a
    // front extent of 2 m the eye must be less than 1.9 m ahead of the car's origin.
    constexpr float kMargin = 0.1f;  // m
    const BaseScene* scene = g_game && BaseScene::s_currentKind == 1 ? g_game->GetCurrentScene() : nullptr;
    if (!scene || !scene->GetCamera() || !scene->GetCamera()->GetCameraSceneNode())
        return 0;
    const ombrel::core::vector3df eye = scene->GetCamera()->GetCameraSceneNode()->getWorldPosition();
    const bool onPlayerCar = ViewMode::IsOnCar(viewMode);
    int count = 0;
    for (int index = 0; index < g_game->GetRacerCount(); ++index)
    {
        const auto* racer = dynamic_cast<const RaceCarBase*>(g_game->GetRacer(index));
        if (!racer || (onPlayerCar && racer == GetPlayerCar()))
            continue;
        const ombrel::core::vector3df p = racer->GetNodeRotation().getConjugate() * (eye - racer->GetNodePosition());
        const CollisionBox::Extents& box = racer->GetBox().GetExtents();
        // The extents are distances from the car's origin, hence the minus signs for the negative
        // side and the rear. Height is measured up from the origin, so the lower bound there is
        // the margin alone.
        if (p.X > -box.sideNeg + kMargin && p.X < box.sidePos - kMargin && p.Z > -box.rear + kMargin &&
            p.Z < box.front - kMargin && p.Y > kMargin && p.Y < box.height - kMargin)
            ++count;
    }
    return count;
}

/// The online manager's log-in state; -1 before it exists.
int LoginState()
{
    return COnlineManager::HasInstance() ? static_cast<int>(COnlineManager::GetInstance().getLoginState()) : -1;
}

/// The fields of a dump, by name; a race adds the player's car.
std::map<std::string, double> Snapshot()
{
    // A field whose source does not exist is left out instead of being set to zero, so a check on
    // it fails with "no field" and cannot pass by accident. State and scene fall back to 0 and the
    // log-in state to -1, so these three are present from the first frame.
    std::map<std::string, double> fields;
    fields["login_state"] = LoginState();
    if (COnlineManager::HasInstance())
    {
        const COnlineManager& online = COnlineManager::GetInstance();
        fields["server_time"] = online.getServerTime();
        fields["server_time_synced"] = online.isServerTimeSynced() ? 1 : 0;
        fields["online_errors"] = static_cast<double>(online.getNetworkErrors().size());
    }
    fields["state"] = g_game ? g_game->GetCurrentStateId() : 0;
    fields["scene"] = g_game && g_game->GetCurrentScene() ? BaseScene::s_currentKind : 0;
    // Every snapshot reads and sorts all the window's pixels, so a command that compares once a
    // frame pays for this whichever field it names.
    if (const host::Window* window = dravo::AppDelegate::GetMainWindow())
        fields["screen_plain"] = PlainShare(window->ReadPixels());
    if (g_game)
    {
        const PlayerProfile& profile = GetCurrentProfile();
        fields["cash"] = profile.career.Cash.Get();
        fields["coins"] = profile.career.Coins.Get();
        fields["cars"] = profile.GetOwnedCarCount();
        fields["car"] = profile.GetCurrentCarId();
        fields["units"] = profile.GetUnits();
        fields["dealer_tier"] = MenuCarSelect::m_carDealerFilter.requiredTier;
        fields["stars"] = g_game->GetGameDataManager().GetTotalEarnedStars();
        fields["crew"] = static_cast<double>(g_game->GetGameDataManager().GetCrewManager().GetActiveCrew().size());
        fields["achievements"] = static_cast<double>(std::ranges::count(profile.achievements, true));
        fields["brackets"] = static_cast<double>(g_game->GetGameDataManager().CollectUnlockedBrackets().size());
        fields["control"] = DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod);
        // The count comes from a call into the menu movie itself, so the field exists only while
        // the bar is loaded.
        if (MenuFreemium* bar = MenuFreemium::GetLoaded())
            fields["popups"] = bar->getRootHandle().invokeMethod("GetActivePopupsCount").toNumber();
        if (const BaseScene* scene = g_game->GetCurrentScene(); scene && scene->GetCamera())
        {
            fields["camera"] = scene->GetCamera()->GetMode();
            // The view mode goes along because a view mounted on the player's car must not count
            // that car.
            if (BaseScene::s_currentKind == 1)
                fields["camera_in_car"] = CarsAroundCamera(scene->GetCamera()->GetMode());
            if (const auto& node = scene->GetCamera()->GetCameraSceneNode())
                fields["camera_distance"] = (node->getWorldPosition() - node->getTarget()).getLength();
        }
    }
    if (const MenuScene* scene = g_game ? dynamic_cast<MenuScene*>(g_game->GetCurrentScene()) : nullptr)
    {
        // The dealer shows its cars as the second showroom car.
        const RaceCar* car =
            MenuScene::IsSecondShowroomMode() ? scene->GetSecondShowroomCar() : scene->GetShowroomCar();
        // A car object may exist without a root node or be hidden, so all three tests are needed
        // before it counts as shown.
        const bool visible = car && car->GetRootNode() && car->GetRootNode()->isVisible();
        // The -1 keeps the field present in a menu scene without a car, so a script can wait for a
        // value above 0.
        fields["showroom_car"] = visible ? car->GetCarId() : -1;
        if (visible && scene->GetCamera() && scene->GetCamera()->GetCameraSceneNode())
            fields["showroom_car_facing"] =
                FacingDegrees(*car->GetRootNode(), scene->GetCamera()->GetCameraSceneNode()->getWorldPosition());
    }
    if (const RaceCarBase* car = GetPlayerCar())
    {
        fields["speed_kmh"] = car->GetSpeedKmh();
        fields["gear"] = car->GetGear();
        fields["lap"] = car->GetLap();
        fields["place"] = car->GetPlace();
        fields["best_lap_ms"] = car->GetBestLapTime();
        fields["minimap"] = g_game->GetRaceOverlay().GetMode() != 0 ? 1 : 0;
    }
    AddOnlineFields(fields);
    // The engine's particle systems, whatever scene they belong to.
    fields["particles"] =
        static_cast<double>(ombrel::collada::ps::CParticleSystemManager::getInstance().getLiveParticleCount());
    // Leaving the result out until the race has ended keeps a waiting line from being met early by
    // whatever these variables hold before that.
    if (g_game && g_game->m_raceEnded)
    {
        // The result that the race end decided and the results screen shows.
        fields["won"] = g_raceWon ? 1 : 0;
        fields["final_place"] = g_game->m_finalPlace;
    }
    return fields;
}

std::string FormatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
    // A value such as -0.0004 is rounded to -0.000 and stripped to "-0", which would look like a
    // different number from 0.
    return number == "-0" ? "0" : number;
}

std::string FormatPosition(const ombrel::core::vector3df& position)
{
    return '[' + FormatNumber(position.X) + ", " + FormatNumber(position.Y) + ", " + FormatNumber(position.Z) + ']';
}

// Builds one JSON object on a single line: first the plain fields from the snapshot, then the
// parts that are lists or texts, which the map of numbers cannot hold.
std::string DumpLine()
{
    const std::map<std::string, double> fields = Snapshot();
    std::ostringstream line;
    line << '{';
    bool first = true;
    // The list fixes the order, as the map would give the names alphabetically. A new snapshot
    // field must be named here to be printed; without that it can still be compared, but does not
    // show in a dump.
    for (const char* name : {"state",
                             "login_state",
                             "server_time",
                             "server_time_synced",
                             "online_errors",
                             "scene",
                             "camera",
                             "camera_distance",
                             "camera_in_car",
                             "cash",
                             "coins",
                             "cars",
                             "car",
                             "units",
                             "control",
                             "dealer_tier",
                             "stars",
                             "brackets",
                             "achievements",
                             "crew",
                             "popups",
                             "showroom_car",
                             "showroom_car_facing",
                             "speed_kmh",
                             "gear",
                             "lap",
                             "place",
                             "best_lap_ms",
                             "minimap",
                             "won",
                             "final_place",
                             "screen_plain",
                             "particles"})
    {
        const auto field = fields.find(name);
        if (field == fields.end())
            continue;
        line << (first ? "" : ", ") << '"' << name << "\": " << FormatNumber(field->second);
        first = false;
    }
    // `first` needs no update from here on: "state" is in every snapshot, so something has been
    // written and each later part starts with a comma.
    for (size_t i = 0; i < kOnlineFieldCount; ++i)
        if (const auto field = fields.find(kOnlineFieldNames[i]); field != fields.end())
            line << (first ? "" : ", ") << '"' << field->first << "\": " << FormatNumber(field->second);
    if (const RaceCarBase* car = GetPlayerCar())
    {
        line << ", \"position\": " << FormatPosition(car->GetPosition());
        if (const std::optional<ombrel::core::vector3df> eye = CameraInPlayerFrame())
            line << ", \"camera_car\": " << FormatPosition(*eye);
        // Every racer in the scene's order, the player's car first, so that a check can follow all of them.
        line << ", \"racers\": [";
        const int count = g_game->GetRacerCount();
        // A racer of another type is written as null and not skipped, so a place in the list
        // always matches the racer's index.
        for (int index = 0; index < count; ++index)
        {
            const auto* racer = dynamic_cast<const RaceCarBase*>(g_game->GetRacer(index));
            line << (index ? ", " : "") << (racer ? FormatPosition(racer->GetPosition()) : "null");
        }
        line << ']';
    }
    if (MenuHUD* hud = MenuHUD::GetLoaded())
    {
        // What the HUD shows, as the player reads it.
        const auto text = [hud](const char* path) {
            std::string shown = hud->find(path).getMemberByString("text").toString().c_str();
            // Quotes and backslashes are dropped, not escaped, so that the shown text cannot end
            // the JSON string early.
            std::erase_if(shown, [](char c) { return c == '"' || c == '\\'; });
            return '"' + shown + '"';
        };
        // The rewind time is read only while its panel is visible and is an empty string
        // otherwise, so a leftover text in a hidden panel is not reported as shown.
        line << ", \"hud\": {\"speed\": " << text("meter.speed") << ", \"gear\": " << text("meter.gear")
             << ", \"lap\": " << text("info.lapBox.lap") << ", \"place\": " << text("info.placeBox.place")
             << ", \"time\": " << text("info.timeBox.time") << ", \"rewind\": "
             << (hud->find("rewindPanel").getMemberByString("visible").toBool() ? text("rewindPanel.rewindTime")
                                                                                : std::string("\"\""))
             << '}';
    }
    line << '}';
    return line.str();
}

// Runs commands against the launched game. Whatever command needs a frame goes through Frame,
// which keeps the clock, the frame count and the last seen state in step; stepping the run loop
// elsewhere would leave them behind. The clock is held by reference and must outlive the driver.
class Driver
{
public:
    explicit Driver(host::ManualClock& clock) : m_clock(clock)
    {
        // `SPEEDHALL_FRAME_TIMES` names a file that gets the wall time of each frame, in milliseconds, one a line.
        if (const char* path = std::getenv("SPEEDHALL_FRAME_TIMES"); path && *path)
            m_frameTimes.reset(std::fopen(path, "w"));
    }

    /// False once the game has ended.
    bool Frame()
    {
        // The clock moves by exactly one frame; the game's frame limiter would move it further.
        if (g_game)
            g_game->SetFrameRateLimit(0);
        // Time moves before the step, so the frame already sees its new time. Ten frames are 330
        // ms for the game, however long the machine takes over them.
        m_clock.AdvanceMilliseconds(kFrameMs);
        ++m_framesRun;
        // This is the machine's real time, kept apart from the manual clock, which stands still
        // during the step.
        const auto started = std::chrono::steady_clock::now();
        const bool running = host::RunLoop::Main().Step();
        if (m_frameTimes)
            std::fprintf(m_frameTimes.get(), "%.3f\n",
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        // Read after the step, so a change made in this frame is noticed in the same frame. The
        // comparison with m_lastState makes the opponent count apply once per load, which is why
        // m_lastState is updated only after it.
        const int state = g_game ? g_game->GetCurrentStateId() : 0;
        // The race's own count is set as it starts to load; this one follows it.
        if (state == ToInt(eMenus::RaceLoad) && m_lastState != state && m_opponents >= 0)
            g_game->SetOpponentCount(m_opponents);
        if (state != m_lastState)
        {
            std::printf("state %d\n", state);
            // A program reading through a pipe would otherwise get the line only when the buffer
            // fills.
            std::fflush(stdout);
            m_lastState = state;
        }
        return running;
    }

    long FramesRun() const { return m_framesRun; }

    /// An empty text when the line succeeded, else why it failed.
    std::string Run(const DriveCommand& command)
    {
        using Kind = DriveCommand::Kind;
        switch (command.kind)
        {
        case Kind::Frames:
            for (int i = 0; i < command.count; ++i)
                if (!Frame())
                    return "the game ended";
            return {};
        case Kind::WaitState:
            // The state is tested before each frame, so one that is already reached costs no
            // frames. A limit of 10 runs at most 10 frames, and the test after the loop catches a
            // state that the tenth brought.
            for (int i = 0; i < command.limit; ++i)
            {
                if (m_lastState == command.count)
                    return {};
                if (!Frame())
                    return "the game ended";
            }
            return m_lastState == command.count ? "" : "state " + std::to_string(m_lastState) + " after the limit";
        case Kind::Tap:
            // Both phases are injected with no frame between or after them, so the script needs a
            // later line that runs frames before the game can respond in full.
            host::InjectTouch(host::TouchPhase::Began, {.id = 1, .x = command.x, .y = command.y});
            host::InjectTouch(host::TouchPhase::Ended, {.id = 1, .x = command.x, .y = command.y});
            return {};
        case Kind::Drag: {
            host::InjectTouch(host::TouchPhase::Began, {.id = 1, .x = command.x, .y = command.y});
            float x = command.x;
            float y = command.y;
            // Each position is worked out from the start point, so rounding does not add up: from
            // 0.2 to 0.8 in 3 steps the moves go to 0.4, 0.6 and 0.8. A frame runs before each
            // move, which gives the game time between the touch events.
            for (int i = 1; i <= command.count; ++i)
            {
                if (!Frame())
                    return "the game ended";
                const float share = static_cast<float>(i) / static_cast<float>(command.count);
                x = command.x + (command.x2 - command.x) * share;
                y = command.y + (command.y2 - command.y) * share;
                host::InjectTouch(host::TouchPhase::Moved, {.id = 1, .x = x, .y = y});
            }
            // One more frame separates the last move from the release, so a drag of 3 steps takes
            // 4 frames.
            if (!Frame())
                return "the game ended";
            host::InjectTouch(host::TouchPhase::Ended, {.id = 1, .x = x, .y = y});
            return {};
        }
        case Kind::Press: {
            // The clip is looked up once, at this moment. A clip that is still to appear needs a
            // WaitClip before the press.
            const std::optional<WindowPoint> point = VisibleClip(command.name);
            if (!point)
                return "no visible menu clip named " + command.name;
            host::InjectTouch(host::TouchPhase::Began, {.id = 1, .x = point->x, .y = point->y});
            host::InjectTouch(host::TouchPhase::Ended, {.id = 1, .x = point->x, .y = point->y});
            return {};
        }
        case Kind::WaitClip:
            // The look comes before the test of the limit, so a limit of 5 gives six looks with
            // five frames between them, and a limit of 0 gives a single look.
            for (int i = 0;; ++i)
            {
                if (VisibleClip(command.name))
                    return {};
                if (i == command.limit)
                    return "no visible menu clip named " + command.name + " after the limit";
                if (!Frame())
                    return "the game ended";
            }
        case Kind::KeyDown:
        case Kind::KeyUp:
            return host::InjectKey(command.name, command.kind == Kind::KeyDown) ? "" : "no key named " + command.name;
        case Kind::Type: host::InjectText(command.name); return {};
        case Kind::Autopilot:
            if (RaceCarBase* car = GetPlayerCar())
            {
                car->SetControlType(command.on ? eControlType::Controller : eControlType::Player);
                return {};
            }
            return "no player car";
        // Moves the calendar only: no frame runs, and the manual clock that times the frames is
        // not touched.
        case Kind::AdvanceClock: host::AdvanceCalendar(command.count); return {};
        // Only stored here. Frame applies it on entering the loading state, so the line has to
        // come before the race starts to load, and it holds for later races too.
        case Kind::Opponents: m_opponents = command.count; return {};
        case Kind::Focus:
            host::InjectWindowEvent(command.on ? host::WindowEvent::FocusGained : host::WindowEvent::FocusLost);
            return {};
        case Kind::Emitters:
            // A scene in which no emitter was found counts as a failure, so a script cannot
            // believe it has hidden something when nothing was there.
            if (GameSceneManager* scenes = g_game ? g_game->GetSceneManager() : nullptr)
                return ShowSceneEmitters(*scenes->getRootSceneNode(), command.on) > 0 ? "" : "no emitters";
            return "no scene";
        case Kind::Screenshot: {
            host::Window* window = dravo::AppDelegate::GetMainWindow();
            if (!window)
                return "no window";
            // A fresh machine has none of the scripts' folders.
            std::error_code ignored;
            // The error can be ignored because opening the file reports a missing folder anyway. A
            // bare file name has an empty parent path, for which there is nothing to make.
            std::filesystem::create_directories(std::filesystem::path(command.name).parent_path(), ignored);
            return WritePng(window->ReadPixels(), command.name) ? "" : "cannot write " + command.name;
        }
        case Kind::Dump:
            std::printf("%s\n", DumpLine().c_str());
            std::fflush(stdout);
            return {};
        case Kind::Buttons: {
            std::string line = "{\"buttons\": [";
            const std::vector<std::string> names = VisibleMenuButtons();
            for (size_t i = 0; i < names.size(); ++i)
                line += (i ? ", \"" : "\"") + names[i] + '"';
            std::printf("%s]}\n", line.c_str());
            std::fflush(stdout);
            return {};
        }
        case Kind::Expect: return Compare(command);
        case Kind::Online: return RunOnlineAction(command.name, command.argument);
        case Kind::KeepVersions: return StartKeepingVersions(command.name, command.argument);
        case Kind::WaitOnline:
            // Asks the online manager directly, because its log-in state is not the game state
            // that Frame records. With the sleep, a limit of 1000 frames gives 33 s of game time
            // but may last little more than 1 s of real time.
            for (int i = 0; i < command.limit; ++i)
            {
                if (LoginState() == command.count)
                    return {};
                if (!Frame())
                    return "the game ended";
                // The replies come from the client's threads in their own time.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return LoginState() == command.count ? ""
                                                 : "log-in state " + std::to_string(LoginState()) + " after the limit";
        case Kind::WaitUntil:
            // A field that is still missing counts as not yet met, so the wait may begin before
            // its source exists, for instance before a race has a player's car.
            for (int i = 0; i < command.limit; ++i)
            {
                if (Compare(command).empty())
                    return {};
                if (!Frame())
                    return "the game ended";
            }
            // Looks once more after the last frame, and keeps the text so that the failure tells
            // what the field held at the end.
            if (std::string failure = Compare(command); !failure.empty())
                return failure + " after the limit";
            return {};
        }
        return "unknown command";
    }

private:
    /// Where the centre of the visible menu clip of that name or dotted path lies in the window; none when no such
    /// clip shows.
    static std::optional<WindowPoint> VisibleClip(const std::string& name)
    {
        host::Window* window = dravo::AppDelegate::GetMainWindow();
        return window ? FindVisibleMenuClip(name, window->Width(), window->Height()) : std::nullopt;
    }

    /// An empty text when the dump's field compares as the line asks, else what it holds.
    static std::string Compare(const DriveCommand& command)
    {
        const std::map<std::string, double> fields = Snapshot();
        const auto field = fields.find(command.name);
        if (field == fields.end())
            return "no field " + command.name;
        const double value = field->second;
        // Equality is exact, so it suits whole numbers: a speed of 99.9996 is printed as 100 but
        // does not equal 100. An operator other than "==" and "<" is treated as ">".
        const bool holds = command.op == "=="  ? value == command.value
                           : command.op == "<" ? value < command.value
                                               : value > command.value;
        return holds ? "" : command.name + " is " + FormatNumber(value);
    }

    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // Null when no file was asked for or it could not be opened; no times are written then, and
    // the closer is not called.
    std::unique_ptr<std::FILE, FileCloser> m_frameTimes;
    host::ManualClock& m_clock;
    // Frame also reads 0 while there is no game, so nothing is printed until the first other
    // state.
    int m_lastState = 0;
    long m_framesRun = 0;
    int m_opponents = -1;  ///< -1: each race keeps its own count
};

/// Carries out the standard input's lines as they come, answering each with "ok FRAME" or "failed FRAME: REASON".
void FollowInput(Driver& driver)
{
    std::string line;
    while (std::getline(std::cin, line))
    {
        // Each input line is parsed as a small script of its own, so a line with an error is
        // answered and the next one starts afresh.
        const DriveScript parsed = DriveScript::Parse(line);
        std::string failure = parsed.error;
        for (const DriveCommand& command : parsed.commands)
            failure = driver.Run(command);
        std::printf("%s %ld%s%s\n", failure.empty() ? "ok" : "failed", driver.FramesRun(), failure.empty() ? "" : ": ",
                    failure.c_str());
        // The writing program may wait for this answer before it sends its next line; left in the
        // buffer, it would stall both sides.
        std::fflush(stdout);
    }
}

/// "WIDTHxHEIGHT", landscape, each side between 64 and 4096 pixels.
std::optional<ScreenSize> ParseScreenSize(const std::string& text)
{
    ScreenSize size;
    char separator = 0;
    char rest = 0;
    // `rest` catches whatever follows the height: "800x480" fills three values and passes,
    // "800x480p" fills four and "800" only one, and both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &separator, &size.height, &rest) != 3 || separator != 'x')
        return std::nullopt;
    const auto inRange = [](int side) { return side >= 64 && side <= 4096; };
    // A square such as 512x512 is accepted; 320x568 is refused as upright.
    if (!inRange(size.width) || !inRange(size.height) || size.width < size.height)
        return std::nullopt;
    return size;
}

// An empty file gives an empty text, which is not the same as none: only a file that cannot be
// opened gives none.
std::optional<std::string> ReadFile(const char* path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    // A wrong number of arguments and a bad size both end as an empty `screen`, so one usage
    // message serves them. With a single argument the default size stays.
    std::optional<ScreenSize> screen = ScreenSize{};
    if (argc == 4 && std::string(argv[1]) == "--size")
        screen = ParseScreenSize(argv[2]);
    else if (argc != 2)
        screen = std::nullopt;
    if (!screen)
    {
        std::fprintf(stderr, "usage: speedhall-drive [--size WIDTHxHEIGHT] SCRIPT\n");
        return 2;
    }
    const char* scriptPath = argv[argc - 1];
    const bool follow = std::string(scriptPath) == "-";
    // When following the input there is no script to read yet, so an empty text takes its place
    // and the lines are parsed as they arrive.
    const std::optional<std::string> text = follow ? std::string() : ReadFile(scriptPath);
    if (!text)
    {
        std::fprintf(stderr, "%s: cannot read the script\n", scriptPath);
        return 2;
    }
    // The whole script is parsed before the game starts, so a mistake in its last line is reported
    // at once. Such errors exit with 2; a game that cannot start or a line that fails exits with
    // 1.
    const DriveScript script = DriveScript::Parse(*text);
    if (!script.error.empty())
    {
        std::fprintf(stderr, "%s: %s\n", scriptPath, script.error.c_str());
        return 2;
    }

    GameSession session;
    if (!CheckGameCanStart())
        return 1;
    // The clock, the seed and the screen size are set before the launch, so that the game's start
    // already runs under them and repeats from run to run. The clock is declared before the driver
    // and is therefore destroyed after it.
    host::ManualClock clock;
    host::SetRandomSeed(kSeed);
    host::AudioSink sound;

    // A small landscape screen keeps the software renderer quick; taps and presses are in fractions of it.
    host::Device().screenWidthPoints = screen->height;
    // The device is described upright, so the landscape width becomes its height: 568x320 is a
    // screen 320 points wide and 568 high. At scale 1 a point is a pixel.
    host::Device().screenHeightPoints = screen->width;
    host::Device().screenScale = 1.0f;

    NewDelegate delegate;
    host::RunLoop::Main().Launch(delegate);
    Driver driver(clock);
    if (follow)
    {
        FollowInput(driver);
        // The last step goes to the run loop directly and not through Frame, so it prints no state
        // and is not counted.
        host::RunLoop::Main().Quit();
        host::RunLoop::Main().Step();
        return 0;
    }
    // Stops at the first line that fails, as later lines build on the state that it should have
    // reached. The message starts with the script's path and the line number.
    for (const DriveCommand& command : script.commands)
    {
        const std::string failure = driver.Run(command);
        if (!failure.empty())
        {
            std::fprintf(stderr, "%s:%d: %s: %s\n", scriptPath, command.line, command.text.c_str(), failure.c_str());
            host::RunLoop::Main().Quit();
            host::RunLoop::Main().Step();
            return 1;
        }
    }
    host::RunLoop::Main().Quit();
    host::RunLoop::Main().Step();
    return 0;
}
