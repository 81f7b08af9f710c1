/*
 * Runs the reference service as a child process and gives tests its addresses, its request log and
 * control of its clock. Construction spawns the child, reads the settings it prints on standard
 * output and keeps them in members, from which the accessors answer. Starting and stopping share
 * the process id, which is positive only while a child is owned. A restart takes its port from the
 * stored server address, so it needs an earlier complete start. The log and the clock offset go
 * through files rather than through the child.
 */
#include "ReferenceService.h"

#include <json/json.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test
{
namespace
{
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr const char* kServerSetting = "SPEEDHALL_SERVER=";
constexpr const char* kCaSetting = "SPEEDHALL_CA_FILE=";
constexpr const char* kLogSetting = "SPEEDHALL_SERVICE_LOG=";
constexpr const char* kFacebookSetting = "SPEEDHALL_FACEBOOK_URL=";
constexpr const char* kVkSetting = "SPEEDHALL_VK_API_URL=";
constexpr const char* kReportSetting = "SPEEDHALL_REPORT_URL=";

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

/// Reads lines from `fd` until the three settings are there, or the time is up.
std::vector<std::string> ReadSettings(int fd)
{
    // One deadline covers all the lines together, so output that trickles in does not extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    std::string pending;
    std::vector<std::string> lines;
    while (lines.size() < 3)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // This check must come before poll, which takes a negative timeout as a wait without end.
        if (left.count() <= 0)
            throw std::runtime_error("the reference service printed no settings in time");
        pollfd wanted{fd, POLLIN, 0};
        // A timeout or an interrupted wait returns to the deadline check, which decides whether to
        // give up.
        if (poll(&wanted, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            throw std::runtime_error("the reference service ended before it printed its settings");
        pending.append(buffer, static_cast<size_t>(got));
        // A read may hold several lines or end inside one: after "A=1\nB=" the line "A=1" is taken
        // and "B=" stays pending for the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            lines.push_back(pending.substr(0, end));
    }
    return lines;
}

// Rows are [name, type] or [name, type, value]: ["id","int","7"] gets a value, ["id","int"] leaves
// hasValue false. Malformed rows are skipped, and anything but an array gives an empty list.
std::vector<LoggedKey> ReadKeys(const Json::Value& rows)
{
    std::vector<LoggedKey> keys;
    if (!rows.isArray())
        return keys;
    for (const Json::Value& row : rows)
    {
        if (!row.isArray() || row.size() < 2 || !row[0].isString() || !row[1].isString())
            continue;
        LoggedKey key;
        key.name = row[0].asString();
        key.type = row[1].asString();
        if (row.size() >= 3 && row[2].isString())
        {
            key.value = row[2].asString();
            key.hasValue = true;
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

// Indexing a const value yields null for an absent member and inserts nothing, so absent and
// non-string members both give an empty string.
std::string Text(const Json::Value& entry, const char* name)
{
    const Json::Value& value = entry[name];
    return value.isString() ? value.asString() : std::string();
}
}  // namespace

ReferenceService::ReferenceService(std::vector<std::string> extraArguments)
    : m_extraArguments(std::move(extraArguments))
{
    // Set before Start, which puts this path on the service's command line.
    m_stateFile = m_folder / "state.sqlite";
    Start({"--port", "0"});
}

ReferenceService::~ReferenceService()
{
    // The child has to be gone before the members are destroyed, because m_folder holds the state
    // it works on.
    Stop();
}

std::string ReferenceService::Host() const
{
    return m_server.substr(0, m_server.rfind(':'));
}

int ReferenceService::Port() const
{
    return std::stoi(m_server.substr(m_server.rfind(':') + 1));
}

void ReferenceService::ExportSettings() const
{
    ::setenv("SPEEDHALL_SERVER", m_server.c_str(), 1);
    ::setenv("SPEEDHALL_CA_FILE", m_caFile.c_str(), 1);
}

void ReferenceService::Start(const std::vector<std::string>& portArguments)
{
    const std::filesystem::path root = SPEEDHALL_SOURCE_DIR;
    std::vector<std::string> arguments = {(root / "scripts" / "service").string()};
    arguments.insert(arguments.end(), portArguments.begin(), portArguments.end());
    arguments.insert(arguments.end(), {"--state", m_stateFile.string()});
    arguments.insert(arguments.end(), m_extraArguments.begin(), m_extraArguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must neither change nor go away
    // before the spawn.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    // Both ends close by themselves in the child on exec; the copy that dup2 makes on its standard
    // output does not inherit that flag and stays open.
    if (pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the reference service");
    const std::string errors = (m_folder / "service-errors.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Appending keeps the messages of earlier runs when the service is restarted.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close before reading, or the end of the child would never show
    // as end of file in ReadSettings.
    close(output[1]);
    if (error != 0)
    {
        close(output[0]);
        // The id is unspecified after a failed spawn; -1 keeps Stop from signalling some other
        // process.
        m_pid = -1;
        throw std::runtime_error("cannot start " + arguments[0]);
    }

    try
    {
        // The lines are told apart by prefix, so their order does not matter and unknown ones are
        // ignored.
        for (const std::string& line : ReadSettings(output[0]))
        {
            if (StartsWith(line, kServerSetting))
                m_server = line.substr(std::char_traits<char>::length(kServerSetting));
            else if (StartsWith(line, kCaSetting))
                m_caFile = line.substr(std::char_traits<char>::length(kCaSetting));
            else if (StartsWith(line, kLogSetting))
                m_logFile = line.substr(std::char_traits<char>::length(kLogSetting));
            else if (StartsWith(line, kFacebookSetting))
                m_facebookUrl = line.substr(std::char_traits<char>::length(kFacebookSetting));
            else if (StartsWith(line, kVkSetting))
                m_vkUrl = line.substr(std::char_traits<char>::length(kVkSetting));
            else if (StartsWith(line, kReportSetting))
                m_reportUrl = line.substr(std::char_traits<char>::length(kReportSetting));
        }
    }
    catch (const std::exception& failure)
    {
        close(output[0]);
        // A constructor that throws runs no destructor, so the child is stopped here. Doing it
        // before reading the error file also catches what the child writes while it ends.
        Stop();
        std::ifstream stream(errors);
        std::stringstream said;
        said << stream.rdbuf();
        throw std::runtime_error(std::string(failure.what()) + ": " + said.str());
    }
    close(output[0]);
    if (m_server.empty() || m_caFile.empty() || m_logFile.empty())
        throw std::runtime_error("the reference service printed incomplete settings");
}

void ReferenceService::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    // Zero means that the child still runs; its id means that it has ended and is now reaped.
    while (waitpid(m_pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(m_pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; it reaps the child.
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Makes a second Stop, such as the destructor's after an explicit one, do nothing.
    m_pid = -1;
}

void ReferenceService::Restart()
{
    // Asking for the old port instead of 0 keeps the address that clients already hold valid.
    const std::string port = std::to_string(Port());
    Stop();
    Start({"--port", port});
}

// Writes straight to the state database, waiting up to 60 seconds for a lock that the service may
// hold. The offset passes through text with six decimals, so 0.1234567 arrives as 0.123457.
void ReferenceService::SetClockOffset(double seconds) const
{
    // The service reads the setting from its state at each request.
    const ProcessResult written =
        RunPython("import sqlite3, sys\n"
                  "with sqlite3.connect(sys.argv[1], timeout=60) as db:\n"
                  "    db.execute(\"INSERT OR REPLACE INTO settings (name, value) \"\n"
                  "               \"VALUES ('clock_offset', ?)\", (str(float(sys.argv[2])),))\n",
                  {m_stateFile.string(), std::to_string(seconds)});
    if (written.exitCode != 0)
        throw std::runtime_error("cannot move the reference service's clock: " + written.output);
}

std::vector<LoggedRequest> ReferenceService::Requests() const
{
    return RequestsSince(0);
}

// Reads the log from its beginning at each call. Taking Requests().size() before an action and
// passing it as `skip` afterwards gives just the requests logged in between.
std::vector<LoggedRequest> ReferenceService::RequestsSince(size_t skip) const
{
    std::vector<LoggedRequest> requests;
    std::ifstream log(m_logFile);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    size_t index = 0;
    for (std::string line; std::getline(log, line); ++index)
    {
        if (log.eof())
            break;  // a line that the service is still writing has no newline yet
        // Skipped lines are counted but not parsed, so damage in them goes unnoticed here.
        if (index < skip)
            continue;
        Json::Value entry;
        std::string problem;
        if (!reader->parse(line.data(), line.data() + line.size(), &entry, &problem) || !entry.isObject())
            throw std::runtime_error("the service's request log has a damaged line: " + problem);
        LoggedRequest request;
        request.method = Text(entry, "method");
        request.path = Text(entry, "path");
        request.listener = Text(entry, "listener");
        request.query = ReadKeys(entry["query"]);
        request.body = ReadKeys(entry["body"]);
        for (const char* name : {"If-None-Match", "If-Match", "Range", "Content-Type"})
            if (entry[name].isString())
                request.headers[name] = entry[name].asString();
        // A missing or non-integer status becomes 0.
        request.status = entry["status"].isInt() ? entry["status"].asInt() : 0;
        request.error = Text(entry, "error");
        requests.push_back(std::move(request));
    }
    return requests;
}
}  // namespace test
