// One session of a game that tracks: it records its events, then sends until the service has confirmed every one.
// A test kills it at random moments and starts it again on the same folder.
//
// usage: tracking_session FOLDER ETS_URL RUN EVENTS
// Prints "recorded" once its events are in the store; ends with 0 once everything is confirmed, 2 after five minutes.

#include <trevik/EventValue.h>
#include <trevik/TrackingManager.h>

#include <host/Clock.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

constexpr const char* kClientId = "KILL:4321:1.0.0:ios:appstore";
constexpr const char* kSetup = R"({"events":{"9000":{"name":"step","params":[{"p":"run"},{"p":"seq"}]}}})";
constexpr int32_t kStepEvent = 9000;

/// The service at a fixed URL, reachable, and its time answered at once.
class LoopbackServices final : public trevik::OnlineServices
{
public:
    explicit LoopbackServices(std::string url) : m_url(std::move(url)) {}

    bool IsInitialized() override { return true; }
    std::string GetServiceUrl(const std::string& name) override { return name == "ets" ? m_url : std::string(); }
    std::string GetAnonymousId() override { return "anonymous:kill-loop"; }
    bool IsReachable() override { return true; }
    bool RequestServerTime(std::function<void(int32_t, int64_t)> done) override
    {
        done(0, host::CalendarSeconds());
        return true;
    }

private:
    std::string m_url;
};

bool IsEmpty(const std::filesystem::path& file)
{
    std::error_code error;
    return !std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: tracking_session FOLDER ETS_URL RUN EVENTS\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const int run = std::stoi(argv[3]);
    const int events = std::stoi(argv[4]);

    // With the debug log on, the session's error events are stored as records beside its events rather than
    // counted in a batch, so that packages end with them.
    if (!std::filesystem::exists(folder / "QADEBUG.txt"))
        std::ofstream(folder / "QADEBUG.txt") << R"({"DEFAULT": {"LOG": 1}})";

    // The send cycle's rests pass at once; the transfers take real time.
    host::ManualClock clock;
    LoopbackServices services(argv[2]);
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    manager.SetBaseDirectory(folder.string());
    manager.SetServices(&services);
    if (manager.Init(kClientId, kSetup, std::char_traits<char>::length(kSetup)) != 0)
        return 1;
    for (int seq = 0; seq < events; ++seq)
        manager.AddEvent(kStepEvent, trevik::EventValue(static_cast<int32_t>(run)),
                         trevik::EventValue(static_cast<int32_t>(seq)));
    manager.ReportError(trevik::ErrorCode::PackageNoEvent, 0, "run %d", run);
    std::printf("recorded\n");
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        clock.AdvanceMilliseconds(250);
        manager.Update();
        const bool confirmed = IsEmpty(folder / "w_ev.dat") && IsEmpty(folder / "r_ev.dat") &&
                               !manager.GetPendingPackage() && manager.GetSendState() == 0;
        if (confirmed)
        {
            manager.SetServices(nullptr);  // the connectivity check asks `services`, which ends here
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    manager.SetServices(nullptr);
    return 2;
}
