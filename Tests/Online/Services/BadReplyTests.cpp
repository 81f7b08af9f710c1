#include "ServicesTest.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/leaderboards/Nimbar_Zenthor.h"
#include "nimbar/social/Nimbar_Tarrow.h"
#include "nimbar/storage/Nimbar_Dorvane.h"
#include "nimbar/storage/UserProfile.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/Result.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace
{

namespace json = cvwebtools::json;
namespace result = nimbar::result;
using List = std::vector<nimbar::BaseJSONServiceResponse>;
using test::kDevice;

const std::filesystem::path kScript = std::filesystem::path(__FILE__).parent_path() / "canned_server.py";

/// One canned reply of `canned_server.py`.
struct Canned
{
    Canned(int replyStatus, std::string replyBody, bool replyCut = false)
        : status(replyStatus), body(std::move(replyBody)), cut(replyCut)
    {
    }

    /// `open` `depth` times, then `close` as often.
    static Canned Nested(const char* open, const char* close, int depth)
    {
        Canned canned(200, "");
        canned.repeat = open;
        canned.then = close;
        canned.count = depth;
        return canned;
    }

    int status = 200;
    std::string body;
    bool cut = false;    ///< the body ends before its promised length
    std::string repeat;  ///< appended `count` times, then `then` as often
    std::string then;
    int count = 0;
};

/// The canned HTTPS host, with the reference service's certificate, for the life of the object.
class CannedHost
{
public:
    CannedHost(const std::filesystem::path& serviceFolder, const std::vector<Canned>& replies)
    {
        Json::Value list(Json::arrayValue);
        for (const Canned& canned : replies)
        {
            Json::Value reply;
            reply["status"] = canned.status;
            reply["body"] = canned.body;
            reply["cut"] = canned.cut;
            if (canned.count > 0)
            {
                reply["repeat"].append(canned.repeat);
                reply["repeat"].append(canned.count);
                reply["then"].append(canned.then);
                reply["then"].append(canned.count);
            }
            list.append(reply);
        }
        const std::filesystem::path file = m_folder.Path() / "replies.json";
        std::ofstream(file) << json::Write(list);

        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            throw std::runtime_error("cannot make pipes for the canned host");
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            close(input[1]);
            close(output[0]);
            execlp("python3", "python3", kScript.c_str(), (serviceFolder / "server.pem").c_str(),
                   (serviceFolder / "server.key").c_str(), file.c_str(), nullptr);
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        FILE* lines = fdopen(output[0], "r");
        char line[64] = {};
        const bool started =
            lines && std::fgets(line, sizeof line, lines) && std::sscanf(line, "PORT %d", &m_port) == 1;
        if (lines)
            std::fclose(lines);
        if (!started)
            throw std::runtime_error("the canned host did not start");
    }

    ~CannedHost()
    {
        close(m_input);
        int status = 0;
        for (int waited = 0; waitpid(m_pid, &status, WNOHANG) == 0; ++waited)
        {
            if (waited == 200)
                kill(m_pid, SIGKILL);
            usleep(10'000);
        }
    }

    CannedHost(const CannedHost&) = delete;
    CannedHost& operator=(const CannedHost&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    test::TempDir m_folder;
    int m_port = 0;
    int m_pid = -1;
    int m_input = -1;
};

constexpr int kDeep = 10000;

class BadReplyTest : public test::ServicesTest
{
protected:
    std::filesystem::path ServiceFolder() const { return m_service.StateFile().parent_path(); }

    /// Starts the slot's service against the reference service, then points its manager at `host`.
    void Redirect(int32_t slot, const CannedHost& host)
    {
        ASSERT_EQ(Front<nimbar::ServiceFrontEnd>(slot).StartService(), 0);
        nimbar::Nimbar* facade = nimbar::Nimbar::GetInstance();
        const std::lock_guard lock(facade->GetServiceMutex(slot));
        facade->GetServiceManager(slot)->SetServiceUrl(host.Address());
    }
};

TEST_F(BadReplyTest, GiveTheirCodesForListsThatAreNoJsonTooDeepOfTheWrongKindOrCutShort)
{
    ASSERT_EQ(
        nimbar::Nimbar::GetInstance()->Authorize("leaderboard_ro storage social", kDevice, false, nullptr, nullptr), 0);
    struct Case
    {
        const char* what;
        Canned reply;
        int32_t code;
    };
    const int32_t cutShort = cvwebtools::ToCode(cvwebtools::Result::Failed);
    const Case cases[] = {
        {"not JSON", {200, "<html>fine</html>"}, result::kNotJson},
        {"nested 10,000 deep", Canned::Nested("[", "]", kDeep), result::kNotJson},
        {"objects nested 10,000 deep", Canned::Nested("{\"a\":", "}", kDeep), result::kNotJson},
        {"a bare number", {200, "5"}, result::kNotJson},
        {"null", {200, "null"}, result::kNotJson},
        {"empty", {200, ""}, result::kNotJson},
        {"cut short", {200, R"({"data":[{"score":)", true}, cutShort},
        {"a failure", {503, R"({"error":"busy"})"}, 503},
    };
    std::vector<Canned> replies;
    for (const Case& c : cases)
        replies.push_back(c.reply);
    CannedHost host(ServiceFolder(), replies);
    Redirect(nimbar::kSlotLeaderboard, host);
    for (const Case& c : cases)
    {
        List list;
        EXPECT_EQ(Front<nimbar::Nimbar_Zenthor>(nimbar::kSlotLeaderboard)
                      .RetriveTopOfLeaderboard(kDevice, "global", &list, false, 0, 10, false, nullptr, nullptr),
                  c.code)
            << c.what;
        EXPECT_TRUE(list.empty()) << c.what;
    }
}

TEST_F(BadReplyTest, GiveTheirCodesForDocumentsOfTheWrongTypes)
{
    ASSERT_EQ(nimbar::Nimbar::GetInstance()->Authorize("storage social", kDevice, false, nullptr, nullptr), 0);
    CannedHost storage(ServiceFolder(), {{200, "[1,"}, Canned::Nested("[", "]", kDeep)});
    CannedHost social(ServiceFolder(), {{200, "{\"credential\":"}, {200, "{\"credential\":\"cvlive:bob\"}"}});
    Redirect(nimbar::kSlotStorage, storage);
    Redirect(nimbar::kSlotSocial, social);

    auto& dorvane = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    List profile;
    EXPECT_EQ(dorvane.GetProfile(kDevice, &profile, "me", "", "", false, nullptr, nullptr), result::kNotJson);
    EXPECT_EQ(dorvane.GetProfile(kDevice, &profile, "me", "", "", false, nullptr, nullptr), result::kNotJson);
    EXPECT_TRUE(profile.empty());

    auto& tarrow = Front<nimbar::Nimbar_Tarrow>(nimbar::kSlotSocial);
    List account;
    EXPECT_EQ(tarrow.GetAccountInfo(kDevice, &account, 6, "bob", false, nullptr, nullptr), result::kNotJson);
    EXPECT_TRUE(account.empty());
    EXPECT_EQ(tarrow.GetAccountInfo(kDevice, &account, 6, "bob", false, nullptr, nullptr), 0);
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].GetResponseType(), 6);
}

TEST_F(BadReplyTest, KeepNoTokenFromAGrantThatIsNoTokenAndSendNoneInItsPlace)
{
    struct Case
    {
        const char* what;
        Canned reply;
    };
    const Case cases[] = {
        {"not JSON", {200, "access_token=abc"}},
        {"an array", {200, R"([{"access_token":"abc"}])"}},
        {"a number for the token", {200, R"({"access_token":5,"token_type":"bearer"})"}},
        {"an object for the token", {200, R"({"access_token":{"a":1}})"}},
        {"an empty token", {200, R"({"access_token":""})"}},
        {"nested 10,000 deep", Canned::Nested("[", "]", kDeep)},
    };
    std::vector<Canned> replies;
    for (const Case& c : cases)
        replies.push_back(c.reply);
    replies.push_back({200, "<html>"});
    replies.push_back({200, R"({"access_token":"good","token_type":"bearer","approvals":"none","refresh_token":7})"});
    CannedHost host(ServiceFolder(), replies);
    Redirect(nimbar::kSlotAuth, host);

    auto& auth = Front<nimbar::Nimbar_Kestrin>(nimbar::kSlotAuth);
    for (const Case& c : cases)
    {
        EXPECT_EQ(auth.Authorize("auth", kDevice, false, nullptr, nullptr), result::kNotJson) << c.what;
        EXPECT_EQ(auth.GetCurrentToken(kDevice), "") << c.what;
    }
    // A call of another service fails with the grant's code and sends nothing of its own.
    const size_t start = Logged();
    List list;
    EXPECT_EQ(Front<nimbar::Nimbar_Zenthor>(nimbar::kSlotLeaderboard)
                  .RetriveTopOfLeaderboard(kDevice, "global", &list, false, 0, 10, false, nullptr, nullptr),
              result::kNotJson);
    EXPECT_TRUE(ServiceRequestsSince(start).empty());

    EXPECT_EQ(auth.Authorize("auth", kDevice, false, nullptr, nullptr), 0) << "the last canned grant is a good one";
    EXPECT_EQ(auth.GetCurrentToken(kDevice), "good");
    nimbar::Kestrin::KestrinToken token;
    ASSERT_TRUE(static_cast<nimbar::Kestrin*>(nimbar::Nimbar::GetInstance()->GetServiceManager(nimbar::kSlotAuth))
                    ->GetTokenRecord(kDevice, token));
    EXPECT_TRUE(token.approvals.isNull());
    EXPECT_EQ(token.refreshToken, "");
}

TEST_F(BadReplyTest, LoadAnEmptyProfileAndRefuseOneThatIsNoObject)
{
    ASSERT_EQ(nimbar::Nimbar::GetInstance()->Authorize("storage", kDevice, false, nullptr, nullptr), 0);
    CannedHost host(ServiceFolder(), {{200, "[5]"}, {200, "[]"}, {200, "{}"}});
    Redirect(nimbar::kSlotStorage, host);
    nimbar::UserProfile* profile = nimbar::UserProfile::GetInstance();
    EXPECT_EQ(profile->Initialize(kDevice, false, nullptr, nullptr), -24) << "a profile is an object";
    EXPECT_EQ(profile->Initialize(kDevice, false, nullptr, nullptr), -30) << "an empty list holds no profile";
    EXPECT_FALSE(profile->IsInitialized());
    EXPECT_EQ(profile->Initialize(kDevice, false, nullptr, nullptr), 0) << "an empty profile is a profile";
    Json::Value document;
    ASSERT_EQ(profile->GetProfile(document), 0);
    EXPECT_EQ(document, Json::Value(Json::objectValue));
}

}  // namespace
