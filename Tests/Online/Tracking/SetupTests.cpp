// The client id, the event setup text and its validation.

#include "TrackingFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One call of Init and the code it must answer. Code 0 is success, and the test derives the
// expected IsInitialized from it.
struct SetupCase
{
    const char* clientId;
    const char* setup;
    int code;
};

class SetupTest : public ::testing::TestWithParam<SetupCase>
{
protected:
    // Each case gets a new manager that has a folder but no Init, since Init is what the case
    // tests.
    void SetUp() override
    {
        trevik::TrackingManager::DestroyInstance();
        trevik::TrackingManager::GetInstance().SetBaseDirectory(m_home.Path().string());
    }
    // The manager goes before m_home does: gtest calls TearDown before it destroys the fixture and
    // its members.
    void TearDown() override { trevik::TrackingManager::DestroyInstance(); }

    test::TempDir m_home;
};

// GetXjw gives back the second part as the number 1234 and GetGameVersion the third part as text,
// which the event table test checks.
constexpr const char* kGoodId = "TEST:1234:1.2.0:ios:appstore";
constexpr const char* kGoodSetup = R"({"events":{"7":{"name":"a","params":[]}}})";

TEST_P(SetupTest, InitAnswersTheCode)
{
    const SetupCase& c = GetParam();
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    EXPECT_EQ(manager.Init(c.clientId, c.setup, std::char_traits<char>::length(c.setup)), c.code);
    EXPECT_EQ(manager.IsInitialized(), c.code == 0);
    if (c.code != 0)
    {
        EXPECT_EQ(manager.Init(kGoodId, kGoodSetup, std::char_traits<char>::length(kGoodSetup)), 0)
            << "a failed Init can be retried";
    }
}

// Code 1 covers a bad client id and an empty setup; the later codes follow the setup inwards. 3 is
// text that does not parse, 4 no "events", 5 an empty one, 6 a null event, 7 no name, 8 a batch
// size that is zero or text, 9 no params. 10 is a bad parameter: null, named like the automatic
// field gt, or with batching but no batch_size on its event. A leading comment in the setup is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Codes, SetupTest,
    ::testing::Values(SetupCase{kGoodId, kGoodSetup, 0},
                      SetupCase{"A:1:12345678901234", kGoodSetup, 0},  // 18 characters, no third ':'
                      SetupCase{"A:1:1234567890123", kGoodSetup, 1},   // 17 characters
                      SetupCase{"TEST:0:1.2.0:ios:appstore", kGoodSetup, 1},
                      SetupCase{"TEST:x:1.2.0:ios:appstore", kGoodSetup, 1},
                      SetupCase{"TEST:1234::ios:appstore", kGoodSetup, 1}, SetupCase{kGoodId, "", 1},
                      SetupCase{kGoodId, "{events", 3}, SetupCase{kGoodId, R"({"other":1})", 4},
                      SetupCase{kGoodId, R"({"events":{}})", 5}, SetupCase{kGoodId, R"({"events":{"7":null}})", 6},
                      SetupCase{kGoodId, R"({"events":{"7":{"params":[]}}})", 7},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a","params":[],"batch_size":0}}})", 8},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a","params":[],"batch_size":"5"}}})", 8},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a"}}})", 9},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a","params":[{"p":"gt"}]}}})", 10},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a","params":[{"p":"x","batching":1}]}}})", 10},
                      SetupCase{kGoodId, R"({"events":{"7":{"name":"a","params":[null]}}})", 10},
                      SetupCase{kGoodId, "// a comment\n{\"events\":{\"7\":{\"name\":\"a\",\"params\":[]}}}", 0}));

TEST(EventTableTest, SmartBatchingAndBuiltInsReplaceTheSetup)
{
    test::TempDir home;
    trevik::TrackingManager::DestroyInstance();
    trevik::TrackingManager& manager = trevik::TrackingManager::GetInstance();
    manager.SetBaseDirectory(home.Path().string());
    // Built-in events have their configuration even before Init.
    EXPECT_EQ(manager.GetEventConfig("51856")["name"].asString(), "TREVIK Launch/Resume") << "before any setup";

    // Event 1001 has a batching parameter together with a batch_size, the pair that Init accepts.
    // Event 51856 tries to redefine a built-in with a single parameter.
    const std::string setup =
        R"({"events":{"1001":{"name":"buy","params":[{"p":"amount","batching":1}],"batch_size":5},)"
        R"("51856":{"name":"mine","params":[{"p":"x"}]}}})";
    ASSERT_EQ(manager.Init(kGoodId, setup.data(), setup.size()), 0);
    // The setup has no such key; it is added while the event with the batching parameter is taken
    // in.
    EXPECT_EQ(manager.GetEventConfig("1001")["batch_smart_D"].asString(), "true");
    // Four parameters, not the one from the setup, show that the built-in definition won.
    EXPECT_EQ(manager.GetEventConfig("51856")["params"].size(), 4u);
    EXPECT_EQ(manager.GetEventConfig("51885")["batch_size"].asInt(), 1000);
    // An id that neither the setup nor the built-ins define gives a null value, not an error.
    EXPECT_TRUE(manager.GetEventConfig("9").isNull());
    EXPECT_EQ(manager.GetXjw(), 1234u);
    EXPECT_EQ(manager.GetGameVersion(), "1.2.0");
    trevik::TrackingManager::DestroyInstance();
}

}  // namespace
