// Many online clients at once against one service, over the game's own online libraries and without drawing: each
// client creates an account and signs in, then in each round sends a challenge race's results to the game's web
// service, reads a board, posts on the wall of the one team that all of them join and reads that wall back.
//
// usage: online_load CLIENTS ROUNDS [REQUEST_LOG]
// The service's settings (SPEEDHALL_SERVER and the rest) come from the environment. Each client runs in a process of
// its own (the online client is one per process) with a home of its own. The program prints one JSON object: the
// requests of each kind, their failures, the clients' round trips (p50, p90, p99, max in ms), and with the service's
// request log the requests it served and the rate it served them at. Ends with 0 when every request was answered
// within its time-out, 1 otherwise.

#include "Online/GameIdentification.h"
#include "Online/GameWebService.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/social/Nimbar_Tarrow.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

#include "host/Directories.h"

#include <json/value.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace json = cvwebtools::json;
using Clock = std::chrono::steady_clock;
using List = std::vector<nimbar::BaseJSONServiceResponse>;

constexpr int32_t kCvLive = 6;  ///< the credential type of a signed-in player
constexpr int32_t kGroups = 1;  ///< a wall's object type: a team
constexpr int32_t kOpenMembership = 0;
/// A request that takes longer than this counts as failed, whatever its answer.
constexpr auto kTimeOut = std::chrono::seconds(60);
constexpr const char* kTeamName = "Load Testers";

/// What one client reports of each request: "KIND OK MS" a line, on a pipe to the parent.
class Report
{
public:
    explicit Report(int fd) : m_file(fdopen(fd, "w")) {}
    ~Report()
    {
        if (m_file != nullptr)
            std::fclose(m_file);
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    /// Runs one request, times it and reports it; true when it succeeded within its time-out.
    template <typename Request>
    bool Time(const char* kind, Request&& request)
    {
        const Clock::time_point start = Clock::now();
        bool ok = request();
        const auto elapsed = Clock::now() - start;
        ok = ok && elapsed <= kTimeOut;
        const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
        if (m_file != nullptr)
        {
            std::fprintf(m_file, "%s %d %.3f\n", kind, ok ? 1 : 0, ms);
            std::fflush(m_file);
        }
        return ok;
    }

private:
    std::FILE* m_file;
};

/// One POST to the game's web service as its challenge manager sends it, waited for up to the time-out.
bool PostToGameService(const std::string& url, const std::string& body, std::string& reply)
{
    cvwebtools::CvWebTools webTools;
    if (!cvwebtools::IsOperationSuccess(webTools.Initialize()))
        return false;
    cvwebtools::UrlConnection connection = webTools.CreateUrlConnection();
    cvwebtools::UrlRequest request = webTools.CreateUrlRequest();
    bool ok = cvwebtools::IsOperationSuccess(request.SetUrl(url)) &&
              cvwebtools::IsOperationSuccess(request.SetData(body)) &&
              cvwebtools::IsOperationSuccess(request.SetMethod(cvwebtools::UrlRequest::Post)) &&
              cvwebtools::IsOperationSuccess(connection.StartRequest(request));
    const Clock::time_point deadline = Clock::now() + kTimeOut;
    while (ok && connection.IsRunning() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ok = ok && !connection.IsRunning();
    if (ok)
    {
        const int status = connection.GetUrlResponse().GetResponseCode();
        ok = status != 0 && !GameWebService::IsFailure(status) &&
             cvwebtools::IsOperationSuccess(connection.GetUrlResponse().GetDataAsString(reply));
    }
    connection.Release();
    request.Release();
    return ok;
}

/// The results of one race against two made-up opponents, as the challenge manager sends them.
std::string ResultsBody(const std::string& token, const std::string& credential, int32_t client, int32_t round)
{
    Json::Value body = GameWebService::MakeRequest("results", token);
    body["client_id"] = GetClientId();
    Json::Value& challenger = body["challenger"];
    challenger["credential"] = GameWebService::EscapeText(credential);
    challenger["display_name"] = "Load " + std::to_string(client);
    challenger["car_id"] = 1;
    // Each race ends differently, so that none is taken for a repeat of the last.
    challenger["finish_time"] = 60000 + client * 97 + round * 13;
    Json::Value& opponents = body["opponents"];
    for (int32_t i = 0; i < 2; ++i)
    {
        Json::Value opponent(Json::objectValue);
        opponent["credential"] = "generated_" + std::to_string(i);
        opponent["_rating"] = 1200 + i * 200;
        opponent["finish_time"] = 59000 + i * 3000 + round * 7;
        opponents.append(opponent);
    }
    body["isPro"] = false;
    return GameWebService::MakeBody(body);
}

/// The team's id: the first client founds it, any other finds it on the founder's board of teams. Empty when none.
std::string FoundTeam(Report& report, nimbar::Nimbar_Tarrow& social)
{
    std::string id;
    report.Time("create_team", [&] {
        List group;
        if (social.CreateGroup(kCvLive, &group, kTeamName, "clan", "", 0, "", kOpenMembership, nullptr, false, nullptr,
                               nullptr) != 0 ||
            group.empty())
            return false;
        id = json::AsString(json::Member(group[0].GetJSONMessage(), "id"));
        return !id.empty();
    });
    return id;
}

/// One client's whole run; the exit status of its process.
int RunClient(int32_t client, int32_t rounds, const std::string& teamId, int reportFd, int teamFd)
{
    Report report(reportFd);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("speedhall-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    host::SetHomeDirectory(home.string());
    int status = 1;
    nimbar::Nimbar* nimbar = nimbar::Nimbar::GetInstance();
    const std::string clientId = GetClientId();
    const std::string user = "load" + std::to_string(client) + "_" + std::to_string(getpid());
    const std::string password = user + " secret";
    auto& auth = dynamic_cast<nimbar::Nimbar_Kestrin&>(*nimbar->GetFrontEnd(nimbar::kSlotAuth));
    if (report.Time("initialize", [&] { return nimbar->Initialize(clientId, false, nullptr, nullptr) == 0; }) &&
        report.Time("create_account",
                    [&] {
                        return auth.CreateAccount(user, kCvLive, password, user + "@example.com", "en", false, nullptr,
                                                  nullptr) == 0;
                    }) &&
        report.Time("sign_in", [&] { return nimbar->Login(kCvLive, user, password, false, nullptr, nullptr) == 0; }))
    {
        auto& boards = dynamic_cast<nimbar::Nimbar_Zenthor&>(*nimbar->GetFrontEnd(nimbar::kSlotLeaderboard));
        auto& social = dynamic_cast<nimbar::Nimbar_Tarrow&>(*nimbar->GetFrontEnd(nimbar::kSlotSocial));
        std::string credential;
        nimbar->GetCredentialDetails(kCvLive, 2, credential);
        // Located once at the start, as the game does: no request of its own.
        std::string located;
        std::string script;
        if (nimbar->GetServiceUrl("game_portal", &located, false, nullptr, nullptr) == 0)
            script = GameWebService::GetScriptUrl(GameWebService::GetServiceBase(GetLocatedServiceUrl(located, "/")));

        std::string team = teamId;
        if (team.empty())
        {
            team = FoundTeam(report, social);
            const std::string line = team + "\n";
            if (teamFd >= 0 && write(teamFd, line.data(), line.size()) < 0)
                team.clear();
        }
        else
            report.Time("join_team", [&] { return social.JoinGroup(kCvLive, team, false, nullptr, nullptr) == 0; });
        if (teamFd >= 0)
            close(teamFd);

        bool allOk = !script.empty() && !team.empty();
        for (int32_t round = 0; round < rounds; ++round)
        {
            std::string reply;
            allOk &= report.Time("results", [&] {
                Json::Value answer;
                const std::string token = nimbar->GetAccessToken(kCvLive);
                return !script.empty() && !token.empty() &&
                       PostToGameService(script, ResultsBody(token, credential, client, round), reply) &&
                       json::Parse(reply, answer) && answer.isObject() && answer.isMember("new_rating");
            });
            allOk &= report.Time("read_board", [&] {
                List list;
                return boards.RetriveTopOfLeaderboard(kCvLive, "global_dominator", &list, false, 0, 20, false, nullptr,
                                                      nullptr) == 0;
            });
            const std::string text = user + " finished round " + std::to_string(round);
            allOk &= report.Time("post_wall", [&] {
                return social.PostOnWall(kCvLive, kGroups, team, text, "en", false, nullptr, nullptr) == 0;
            });
            allOk &= report.Time("read_wall", [&] {
                List wall;
                return social.GetWall(kCvLive, &wall, kGroups, team, "", "", false, nullptr, nullptr) == 0;
            });
        }
        status = allOk ? 0 : 1;
    }
    nimbar::Nimbar::DestroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}

struct Timings
{
    std::vector<double> ms;
    int32_t failures = 0;
};

double Percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    const size_t index =
        std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[index];
}

size_t CountLines(const std::string& path)
{
    if (path.empty())
        return 0;
    std::ifstream file(path);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}

/// Starts one client in a process of its own; its process id, or -1.
pid_t StartClient(int32_t client, int32_t rounds, const std::string& teamId, int reportFd, int teamFd)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(RunClient(client, rounds, teamId, reportFd, teamFd));
    return child;
}

/// Reads "KIND OK MS" lines until every writer has closed the pipe.
void ReadReports(int fd, std::map<std::string, Timings>& timings)
{
    std::FILE* file = fdopen(fd, "r");
    char kind[64];
    int ok = 0;
    double ms = 0;
    while (std::fscanf(file, "%63s %d %lf", kind, &ok, &ms) == 3)
    {
        Timings& entry = timings[kind];
        entry.ms.push_back(ms);
        if (ok == 0)
            ++entry.failures;
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || std::atoi(argv[1]) < 1 || std::atoi(argv[2]) < 1)
    {
        std::fprintf(stderr, "usage: online_load CLIENTS ROUNDS [REQUEST_LOG]\n");
        return 2;
    }
    const int32_t clients = std::atoi(argv[1]);
    const int32_t rounds = std::atoi(argv[2]);
    const std::string log = argc == 4 ? argv[3] : "";
    const size_t loggedBefore = CountLines(log);
    const Clock::time_point start = Clock::now();

    int reports[2];
    int team[2];
    if (pipe(reports) != 0 || pipe(team) != 0)
    {
        std::perror("online_load: pipe");
        return 2;
    }
    // The founder first: the others join the team that it names.
    std::vector<pid_t> children;
    children.push_back(StartClient(0, rounds, "", reports[1], team[1]));
    close(team[1]);
    std::string teamId;
    char byte = 0;
    while (read(team[0], &byte, 1) == 1 && byte != '\n')
        teamId += byte;
    close(team[0]);
    if (teamId.empty())
        std::fprintf(stderr, "online_load: the first client founded no team\n");
    else
    {
        for (int32_t client = 1; client < clients; ++client)
            children.push_back(StartClient(client, rounds, teamId, reports[1], -1));
    }
    close(reports[1]);
    std::map<std::string, Timings> timings;
    ReadReports(reports[0], timings);
    int32_t failedClients = 0;
    for (const pid_t child : children)
    {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failedClients;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const size_t served = log.empty() ? 0 : CountLines(log) - loggedBefore;

    Json::Value result(Json::objectValue);
    result["clients"] = clients;
    result["rounds"] = rounds;
    result["failed_clients"] = failedClients;
    result["team"] = teamId;
    result["seconds"] = seconds;
    int32_t requests = 0;
    int32_t failures = 0;
    Json::Value& kinds = result["requests"];
    for (auto& [kind, entry] : timings)
    {
        std::sort(entry.ms.begin(), entry.ms.end());
        Json::Value& out = kinds[kind];
        out["count"] = static_cast<Json::UInt>(entry.ms.size());
        out["failures"] = entry.failures;
        out["p50_ms"] = Percentile(entry.ms, 0.50);
        out["p90_ms"] = Percentile(entry.ms, 0.90);
        out["p99_ms"] = Percentile(entry.ms, 0.99);
        out["max_ms"] = entry.ms.back();
        requests += static_cast<int32_t>(entry.ms.size());
        failures += entry.failures;
    }
    result["client_requests"] = requests;
    result["failures"] = failures;
    if (!log.empty())
    {
        result["served"] = static_cast<Json::UInt64>(served);
        result["served_per_second"] = static_cast<double>(served) / seconds;
    }
    std::printf("%s\n", json::Write(result).c_str());
    return failures == 0 && failedClients == 0 && !teamId.empty() ? 0 : 1;
}
