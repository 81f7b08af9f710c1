#include "ServicesTest.h"

#include "nimbar/auth/Nimbar_Kestrin.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/storage/Nimbar_Dorvane.h"

#include "cvwebtools/Json.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using nimbar::Nimbar_Kestrin;
using test::kDevice;
namespace json = cvwebtools::json;

std::atomic<int64_t> g_clockShift = 0;

int64_t ShiftedClock()
{
    return nimbar::GetTimeSeconds() + g_clockShift;
}

std::vector<std::string> MethodsAndPaths(const std::vector<test::LoggedRequest>& requests)
{
    std::vector<std::string> seen;
    for (const test::LoggedRequest& request : requests)
        seen.push_back(request.method + " " + request.path);
    return seen;
}

class LoginTest : public test::ServicesTest
{
protected:
    Nimbar_Kestrin& Auth() { return Front<Nimbar_Kestrin>(nimbar::kSlotAuth); }
};

TEST_F(LoginTest, LogsAFreshInstallInWithTheDeviceAccount)
{
    const size_t start = Logged();
    nimbar::NimbarRequest authorize;
    authorize["accountType"] = kDevice;
    authorize["scope"] = "auth";
    ASSERT_EQ(Auth().Authorize(authorize), 0);
    EXPECT_EQ(authorize.GetResponseCode(), 0);

    std::vector<nimbar::BaseJSONServiceResponse> account;
    ASSERT_EQ(Auth().LoginWithStoredCredentials(kDevice, &account, false, nullptr, nullptr), 0);
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].GetResponseType(), 8);
    std::string anonymous;
    ASSERT_EQ(nimbar::Nimbar::GetInstance()->GetCredentialDetails(kDevice, 2, anonymous), 0);
    const Json::Value& credentials = json::Member(account[0].GetJSONMessage(), "credentials");
    ASSERT_TRUE(credentials.isArray());
    EXPECT_EQ(json::AsString(json::Element(credentials, 0)), anonymous);

    ASSERT_EQ(Auth().RegisterDevice(kDevice, "Desktop", "N/A", "CA", "en", false, nullptr, nullptr), 0);

    const std::vector<test::LoggedRequest> requests = ServiceRequestsSince(start);
    EXPECT_EQ(MethodsAndPaths(requests),
              (std::vector<std::string>{"POST /authorize", "GET /users/me", "POST /devices/mydevice"}));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(test::KeyTypes(requests[0]),
              (std::vector<std::string>{"client_id:string", "username:string", "password:string", "grant_type:string",
                                        "scope:string", "device_id:string"}));
    EXPECT_EQ(test::KeyValue(requests[0], "username"), anonymous);
    EXPECT_EQ(test::KeyValue(requests[0], "scope"), "auth");
    EXPECT_EQ(test::KeyTypes(requests[2]),
              (std::vector<std::string>{"access_token:string", "model:string", "carrier:string", "country:string",
                                        "language:string"}));
    for (const test::LoggedRequest& request : requests)
        EXPECT_EQ(request.status, 200) << request.path << " " << request.error;
}

TEST_F(LoginTest, AuthorizesOnlyForScopesThatTheTokenLacksOrThatExpired)
{
    nimbar::Kestrin::SetClock(&ShiftedClock);
    g_clockShift = 0;
    ASSERT_EQ(Auth().Authorize("auth", kDevice, false, nullptr, nullptr), 0);
    const std::string first = Auth().GetCurrentToken(kDevice);
    EXPECT_FALSE(first.empty());

    size_t start = Logged();
    EXPECT_EQ(Auth().Authorize("auth", kDevice, false, nullptr, nullptr), 0);
    EXPECT_TRUE(ServiceRequestsSince(start).empty()) << "the granted scope is still valid";

    start = Logged();
    EXPECT_EQ(Auth().Authorize("storage  message ", kDevice, false, nullptr, nullptr), 0);
    std::vector<test::LoggedRequest> requests = ServiceRequestsSince(start);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(test::KeyValue(requests[0], "scope"), "storage message auth");

    g_clockShift = 7200;
    start = Logged();
    EXPECT_EQ(Auth().Authorize("storage", kDevice, false, nullptr, nullptr), 0);
    EXPECT_TRUE(ServiceRequestsSince(start).empty()) << "7200 s after the grant the scope still holds";

    g_clockShift = 7201;
    start = Logged();
    EXPECT_EQ(Auth().Authorize("storage", kDevice, false, nullptr, nullptr), 0);
    EXPECT_EQ(Auth().Authorize("storage", kDevice, false, nullptr, nullptr), 0);
    requests = ServiceRequestsSince(start);
    ASSERT_EQ(requests.size(), 1u) << "an expired scope is asked for once";
    EXPECT_EQ(test::KeyValue(requests[0], "scope"), "storage auth message");
    EXPECT_FALSE(Auth().GetCurrentToken(kDevice).empty());
}

TEST_F(LoginTest, RefusesACredentialThatIsNotLoggedInWithoutARequest)
{
    constexpr int32_t kFacebook = 0;
    const size_t start = Logged();
    EXPECT_EQ(Auth().Authorize("auth", kFacebook, false, nullptr, nullptr), nimbar::result::kNotLoggedIn);
    EXPECT_EQ(Auth().Authorize("auth", kFacebook, true, nullptr, nullptr), nimbar::result::kNotLoggedIn);
    nimbar::NimbarRequest request;
    request["accountType"] = kFacebook;
    request["scope"] = "auth";
    EXPECT_EQ(Auth().Authorize(request), nimbar::result::kNotLoggedIn);
    std::string token = "untouched";
    EXPECT_EQ(Auth().RetrieveAccessTokenFor(&token, "auth", kFacebook, false, nullptr, nullptr),
              nimbar::result::kNotLoggedIn);
    EXPECT_EQ(token, "untouched");
    EXPECT_TRUE(ServiceRequestsSince(start).empty());
    EXPECT_EQ(Auth().GetCurrentToken(kFacebook), "");
}

TEST_F(LoginTest, LogsInASecondAccountAndForgetsItAgain)
{
    constexpr int32_t kCvLive = 6;
    ASSERT_EQ(Auth().CreateAccount("bob", kCvLive, "secret", "bob@example.com", "en", false, nullptr, nullptr), 0);
    EXPECT_NE(Auth().Login(kCvLive, "bob", "wrong", false, nullptr, nullptr), 0);
    EXPECT_FALSE(Nimbar_Kestrin::IsLoggedIn(kCvLive));
    ASSERT_EQ(Auth().Login(kCvLive, "bob", "secret", false, nullptr, nullptr), 0);
    EXPECT_TRUE(Nimbar_Kestrin::IsLoggedIn(kCvLive));

    ASSERT_EQ(Auth().Authorize("auth", kCvLive, false, nullptr, nullptr), 0);
    ASSERT_EQ(Auth().Authorize("auth", kDevice, false, nullptr, nullptr), 0);
    EXPECT_NE(Auth().GetCurrentToken(kCvLive), Auth().GetCurrentToken(kDevice));

    std::vector<nimbar::BaseJSONServiceResponse> accounts;
    ASSERT_EQ(Auth().ListLoggedInAccounts(&accounts, false, nullptr, nullptr), 0);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(json::MemberNames(accounts[0].GetJSONMessage()).size(), 2u) << "two accounts, one credential each";

    const size_t start = Logged();
    Auth().LogoutCredential(kCvLive);
    EXPECT_FALSE(Nimbar_Kestrin::IsLoggedIn(kCvLive));
    EXPECT_EQ(Auth().GetCurrentToken(kCvLive), "");
    EXPECT_EQ(Auth().Authorize("auth", kCvLive, false, nullptr, nullptr), nimbar::result::kNotLoggedIn);
    EXPECT_TRUE(ServiceRequestsSince(start).empty());
}

TEST_F(LoginTest, KeepsATokenGrantedForAnotherUserApartFromTheCallersOwn)
{
    constexpr int32_t kCvLive = 6;
    ASSERT_EQ(Auth().CreateAccount("bob", kCvLive, "secret", "bob@example.com", "en", false, nullptr, nullptr), 0);
    ASSERT_EQ(Auth().Login(kCvLive, "bob", "secret", false, nullptr, nullptr), 0);
    std::string device;
    ASSERT_EQ(nimbar::Nimbar::GetInstance()->GetCredentialDetails(kDevice, 0, device), 0);
    ASSERT_EQ(Auth().GrantPermission(device, kDevice, kCvLive, "storage", false, nullptr, nullptr), 0);

    ASSERT_EQ(Auth().Authorize("storage", kDevice, false, nullptr, nullptr), 0);
    const std::string own = Auth().GetCurrentToken(kDevice);
    nimbar::NimbarRequest onBehalf;
    onBehalf["accountType"] = kDevice;
    onBehalf["scope"] = "storage";
    onBehalf["for_username"] = "bob";
    onBehalf["for_credential_type"] = kCvLive;
    const size_t start = Logged();
    ASSERT_EQ(Auth().Authorize(onBehalf), 0);
    const std::vector<test::LoggedRequest> requests = ServiceRequestsSince(start);
    ASSERT_EQ(requests.size(), 1u) << "a grant for another user is asked for even while the own token holds the scope";
    EXPECT_EQ(test::KeyValue(requests[0], "for_username"), "bob");
    EXPECT_EQ(test::KeyValue(requests[0], "for_credential_type"), "cvlive");
    EXPECT_EQ(Auth().GetCurrentToken(kDevice), own) << "the device's own token still answers for the device";
}

TEST_F(LoginTest, FindsTheCredentialTypesThatTwoAccountsBothHold)
{
    constexpr int32_t kCvLive = 6;
    ASSERT_EQ(Auth().CreateAccount("bob", kCvLive, "secret", "bob@example.com", "en", false, nullptr, nullptr), 0);
    std::vector<nimbar::BaseJSONServiceResponse> conflicts;
    EXPECT_EQ(Auth().FindLinkConflicts(kDevice, kCvLive, "bob", "secret", &conflicts, false, nullptr, nullptr), 0);
    EXPECT_TRUE(conflicts.empty()) << "the device's account holds no cvlive credential yet";

    ASSERT_EQ(Auth().AddCredential("alice", "hers", kCvLive, kDevice, "relink", false, nullptr, nullptr), 0);
    EXPECT_EQ(Auth().FindLinkConflicts(kDevice, kCvLive, "bob", "secret", &conflicts, false, nullptr, nullptr),
              Nimbar_Kestrin::kLinkConflict);
    ASSERT_EQ(conflicts.size(), 1u);
    const Json::Value& conflict = json::Member(conflicts[0].GetJSONMessage(), "cvlive");
    EXPECT_EQ(json::AsString(json::Member(conflict, "1")), "cvlive:alice");
    EXPECT_EQ(json::AsString(json::Member(conflict, "2")), "cvlive:bob");
    EXPECT_EQ(Auth().FindLinkConflicts(0, kCvLive, "bob", "secret", &conflicts, true, nullptr, nullptr),
              nimbar::result::kNotLoggedIn);
}

/// A service whose tokens live two seconds, far less than the client's idea of them.
class ShortTokenTest : public test::ServicesTest
{
protected:
    ShortTokenTest() : ServicesTest({"--token-lifetime", "2"}) {}
};

TEST_F(ShortTokenTest, RenewsATokenThatTheServiceRefusesOnce)
{
    auto& storage = Front<nimbar::Nimbar_Dorvane>(nimbar::kSlotStorage);
    ASSERT_EQ(storage.SetData("save_data", "1", kDevice, kDevice, "me", 0, false, nullptr, nullptr), 0);
    const std::string first = Front<Nimbar_Kestrin>(nimbar::kSlotAuth).GetCurrentToken(kDevice);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    size_t start = Logged();
    ASSERT_EQ(storage.SetData("save_data", "2", kDevice, kDevice, "me", 0, false, nullptr, nullptr), 0);
    EXPECT_EQ(MethodsAndPaths(ServiceRequestsSince(start)),
              (std::vector<std::string>{"POST /data/me/save_data", "POST /authorize", "POST /data/me/save_data"}));
    EXPECT_NE(Front<Nimbar_Kestrin>(nimbar::kSlotAuth).GetCurrentToken(kDevice), first);

    // A token that the caller brings is the caller's: it is sent once and its refusal handed back.
    nimbar::NimbarRequest own;
    own.SetAccessToken(first);
    own["key"] = "save_data";
    own["credential"] = "me";
    start = Logged();
    EXPECT_EQ(storage.GetData(own), 401);
    EXPECT_EQ(MethodsAndPaths(ServiceRequestsSince(start)), std::vector<std::string>{"GET /data/me/save_data"});
}

}  // namespace
