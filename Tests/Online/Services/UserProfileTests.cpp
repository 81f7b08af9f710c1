#include "ServicesTest.h"

#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/storage/UserProfile.h"

#include "cvwebtools/Json.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

namespace json = cvwebtools::json;
using nimbar::UserProfile;
using test::kDevice;

constexpr int32_t kProfileNotLoaded = nimbar::result::kProfileNotLoaded;

Json::Value Parse(const char* text)
{
    Json::Value value;
    EXPECT_TRUE(json::Parse(text, value)) << text;
    return value;
}

std::vector<std::string> MethodsAndPaths(const std::vector<test::LoggedRequest>& requests)
{
    std::vector<std::string> seen;
    for (const test::LoggedRequest& request : requests)
    {
        if (request.path != "/authorize")
            seen.push_back(request.method + " " + request.path + " " + std::to_string(request.status));
    }
    return seen;
}

struct Loads
{
    std::atomic<int> count = 0;
    Json::Value last;

    static bool Record(void* user, bool, Json::Value document)
    {
        auto* loads = static_cast<Loads*>(user);
        loads->last = document;
        ++loads->count;
        return true;
    }
};

class UserProfileTest : public test::ServicesTest
{
protected:
    UserProfile& Profile() { return *UserProfile::GetInstance(); }

    Json::Value Current()
    {
        Json::Value document;
        EXPECT_EQ(Profile().GetProfile(document), 0);
        return document;
    }
};

TEST_F(UserProfileTest, CreatesTheMissingProfileAndLoadsWhatTheServiceKeeps)
{
    Json::Value document;
    EXPECT_EQ(Profile().GetProfile(document), kProfileNotLoaded);
    EXPECT_EQ(Profile().UpdateProfile(Parse("{}"), false, nullptr, nullptr), kProfileNotLoaded);
    EXPECT_EQ(Profile().DeleteProfile(false, nullptr, nullptr), kProfileNotLoaded);

    Loads loads;
    Profile().RegisterEventListener(UserProfile::kLoadedEvent, &Loads::Record, &loads);
    const size_t start = Logged();
    ASSERT_EQ(Profile().Initialize(kDevice, false, nullptr, nullptr), 0);
    EXPECT_EQ(MethodsAndPaths(ServiceRequestsSince(start)),
              (std::vector<std::string>{"GET /profiles/me/myprofile 404", "POST /profiles/me/myprofile 200",
                                        "GET /profiles/me/myprofile 200"}));
    EXPECT_EQ(json::AsInt(json::Member(Current(), "total_playtime"), -1), 0);
    EXPECT_EQ(loads.count, 1);
    EXPECT_EQ(json::AsInt(json::Member(loads.last, "total_playtime"), -1), 0);

    const size_t again = Logged();
    EXPECT_EQ(Profile().Initialize(7, false, nullptr, nullptr), 0);
    EXPECT_TRUE(ServiceRequestsSince(again).empty()) << "an initialised profile stays as it is";
}

TEST_F(UserProfileTest, KeepsOnlyWhatTheTemplateAllows)
{
    ASSERT_EQ(Profile().Initialize(kDevice, false, nullptr, nullptr), 0);
    ASSERT_EQ(
        Profile().UpdateProfile(Parse(R"({"level":4,"xp":"lots","unknown":1,"_clan":{"id":"c7"},"country":"de"})"),
                                false, nullptr, nullptr),
        0);
    Json::Value current = Current();
    EXPECT_EQ(json::AsInt(json::Member(current, "level")), 4);
    EXPECT_FALSE(current.isMember("xp")) << "a text does not convert to the template's integer";
    EXPECT_FALSE(current.isMember("unknown"));
    EXPECT_EQ(json::AsString(json::Member(json::Member(current, "_clan"), "id")), "c7");
    EXPECT_EQ(json::AsInt(json::Member(current, "total_playtime"), -1), 0) << "an update keeps the current members";

    EXPECT_EQ(Profile().AddProfileField(Parse("{}"), 3, false, nullptr, nullptr), -29);
    const size_t start = Logged();
    EXPECT_EQ(Profile().AddProfileField(Parse(R"({"nickname":"A"})"), 3, false, nullptr, nullptr), -31);
    EXPECT_TRUE(ServiceRequestsSince(start).empty());
    ASSERT_EQ(Profile().AddProfileField(Parse(R"({"xp":1500,"country":"fr"})"), 3, false, nullptr, nullptr), 0);
    current = Current();
    EXPECT_EQ(json::AsString(json::Member(current, "country")), "fr") << "the first member in byte order";
    EXPECT_FALSE(current.isMember("xp"));

    ASSERT_EQ(Profile().MergeProfile(Parse(R"({"xp":2000,"adid":[1]})"), false, nullptr, nullptr), 0);
    current = Current();
    EXPECT_EQ(json::AsInt(json::Member(current, "xp")), 2000);
    EXPECT_FALSE(current.isMember("adid")) << "an array does not convert to the template's text";
}

TEST_F(UserProfileTest, UploadsWithoutUnderscoreMembersAndRecreatesADeletedProfile)
{
    ASSERT_EQ(Profile().Initialize(kDevice, false, nullptr, nullptr), 0);
    ASSERT_EQ(Profile().UpdateProfile(Parse(R"({"level":9,"_session":"s1"})"), false, nullptr, nullptr), 0);
    ASSERT_TRUE(Current().isMember("_session"));
    ASSERT_EQ(Profile().UploadProfile(false, nullptr, nullptr), 0);
    Json::Value current = Current();
    EXPECT_EQ(json::AsInt(json::Member(current, "level")), 9);
    EXPECT_FALSE(current.isMember("_session"));

    ASSERT_EQ(Profile().DeleteProfile(false, nullptr, nullptr), 0);
    current = Current();
    EXPECT_FALSE(current.isMember("level"));
    EXPECT_EQ(json::AsInt(json::Member(current, "total_playtime"), -1), 0);
}

TEST_F(UserProfileTest, DestroyingItMidRequestCancelsItsOperationsPromptly)
{
    std::atomic<int> completions = 0;
    std::atomic<int32_t> lastCode = 1;
    static std::atomic<int>* s_completions = nullptr;
    static std::atomic<int32_t>* s_lastCode = nullptr;
    s_completions = &completions;
    s_lastCode = &lastCode;
    const nimbar::AsyncRequestCallback record = [](int32_t, const std::string&, int32_t code, void*) {
        *s_lastCode = code;
        ++*s_completions;
    };
    ASSERT_EQ(Profile().Initialize(kDevice, true, record, nullptr), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the queued load is under way now
    const auto started = std::chrono::steady_clock::now();
    UserProfile::DestroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (completions == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(lastCode == 0 || lastCode == nimbar::result::kCancelled) << lastCode;
    EXPECT_FALSE(UserProfile::GetInstance()->IsInitialized()) << "a fresh instance follows";
}

}  // namespace
