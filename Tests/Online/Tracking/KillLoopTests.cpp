// Exactly once across kills: a tracking session is killed at random moments while the service holds its replies,
// and started again on the same folder; at the end the service holds every event of every session once.

#include "Online/Support/ReferenceService.h"
#include "Online/Support/ServiceConfiguration.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

/// Starts the session program with its output on a pipe; returns its pid and the pipe's read end.
std::pair<pid_t, int> StartSession(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

/// Blocks until the session says its events are stored; false when it ended first.
bool WaitUntilRecorded(int output)
{
    std::string text;
    char c = 0;
    while (read(output, &c, 1) == 1)
    {
        text += c;
        if (text.find("recorded\n") != std::string::npos)
            return true;
    }
    return false;
}

/// (run, seq) of each delivered step event, and the text of each delivered error event, with their counts.
struct Deliveries
{
    std::map<std::pair<int, int>, int> steps;
    std::map<std::string, int> errors;
    std::map<int64_t, int> tokens;
};

/// Read with Python's sqlite3 from the service's state: one line "type token run seq reason" per event.
Deliveries ReadDeliveries(const std::filesystem::path& state)
{
    constexpr const char* kQuery = R"(
import json, sqlite3, sys
for (text,) in sqlite3.connect(sys.argv[1]).execute("SELECT event FROM tracking_events"):
    e = json.loads(text)
    d = e.get("data", {})
    print(e["type"], e.get("token", 0), d.get("run", -1), d.get("seq", -1), str(d.get("reason", "-")).replace(" ", "_"))
)";
    const test::ProcessResult result = test::RunPython(kQuery, {state.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    Deliveries found;
    std::istringstream lines(result.output);
    std::string type;
    int64_t token = 0;
    int run = 0;
    int seq = 0;
    std::string reason;
    while (lines >> type >> token >> run >> seq >> reason)
    {
        if (type == "9000")
            ++found.steps[{run, seq}];
        else if (type == "51885")
            ++found.errors[reason];
        if (token != 0)
            ++found.tokens[token];
    }
    return found;
}

TEST(TrackingKillLoop, EveryEventArrivesOnceAfterTwoHundredKills)
{
    test::ReferenceService service({"--tracking-hold", "0.5"});
    service.ExportSettings();
    const std::string ets = test::FetchServiceConfiguration(service, "KILL:4321:1.0.0:ios:appstore")["ets"].asString();
    ASSERT_FALSE(ets.empty());
    test::TempDir home;
    const std::string program = test::Program("tracking_session").string();

    constexpr int kKills = 200;
    std::mt19937 random(45);
    std::map<int, int> recorded;  ///< events by run
    for (int run = 0; run <= kKills; ++run)
    {
        const int events = run == kKills ? 0 : 1 + static_cast<int>(random() % 40);
        const auto [pid, output] =
            StartSession({program, home.Path().string(), ets, std::to_string(run), std::to_string(events)});
        ASSERT_GT(pid, 0);
        const bool stored = WaitUntilRecorded(output);
        if (stored)
            recorded[run] = events;
        int status = 0;
        if (run < kKills)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1200));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        else
        {
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last session confirms everything";
        }
        close(output);
    }

    const Deliveries delivered = ReadDeliveries(service.StateFile());
    size_t expected = 0;
    for (const auto& [run, events] : recorded)
    {
        expected += static_cast<size_t>(events);
        for (int seq = 0; seq < events; ++seq)
            ASSERT_EQ(delivered.steps.count({run, seq}) ? delivered.steps.at({run, seq}) : 0, 1)
                << "run " << run << " event " << seq;
        const std::string reason = "run_" + std::to_string(run);
        EXPECT_EQ(delivered.errors.count(reason) ? delivered.errors.at(reason) : 0, 1) << reason;
    }
    EXPECT_EQ(delivered.steps.size(), expected);
    for (const auto& [token, times] : delivered.tokens)
        EXPECT_EQ(times, 1) << "token " << token;
}

}  // namespace
