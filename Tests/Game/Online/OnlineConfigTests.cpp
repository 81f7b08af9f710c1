#include "Game/Online/OnlineTest.h"
#include "Online/CLeaderboardManager.h"

#include "Profile/Events/DateTime.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"

namespace
{

constexpr const char* kFirstExpiry = "2014-01-01 00:00:00";

Json::Value Document(const char* expiry, const char* tag)
{
    Json::Value document(Json::objectValue);
    document["expiry"] = expiry ? Json::Value(expiry) : Json::Value();
    document["offline_store"]["tag"] = tag;
    return document;
}

std::vector<std::string> Tags(const Json::Value& chain)
{
    std::vector<std::string> tags;
    for (const Json::Value& entry : cvwebtools::json::Elements(chain))
        tags.push_back(entry["quorraConfig"]["offline_store"]["tag"].asString());
    return tags;
}

}  // namespace

class OnlineConfigTest : public OnlineTest
{
protected:
    OnlineConfigTest() { LogIn(); }

    void Answer(const Json::Value& document, const char* etag = "e")
    {
        OnlineReply reply = Reply();
        reply.responses.push_back(document);
        reply.etag = etag;
        ASSERT_TRUE(client->Finish(OnlineOp::kGetConfig, reply));
        Frame();
    }
};

TEST_F(OnlineConfigTest, ADocumentWithAnExpiryAsksForTheNextAndTheChainIsCached)
{
    const uint32_t expiry = Online().getServerTime() + 3600;
    Online().refreshConfig();
    Answer(Document(FormatDateTime(expiry).c_str(), "first"));
    const Json::Value next = client->PendingParams(OnlineOp::kGetConfig);
    EXPECT_EQ(next["now"].asString(), FormatDateTime(expiry + 60));
    Answer(Document(nullptr, "second"));
    EXPECT_THAT(Tags(Online().getConfigChain()), testing::ElementsAre("first", "second"));
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetConfig), 0u);

    Restart();  // a start without the service prices from the cache
    EXPECT_THAT(Tags(Online().getConfigChain()), testing::ElementsAre("first", "second"));
    host::AdvanceCalendar(3601);
    Restart();
    EXPECT_THAT(Tags(Online().getConfigChain()), testing::ElementsAre("second")) << "the first has expired";
    host::AdvanceCalendar(-3601);
}

TEST_F(OnlineConfigTest, OverlappingRepliesKeepTheirOwnKind)
{
    Online().refreshConfig();
    Answer(Document("2090-01-01 00:00:00", "first"));  // asks for the look-ahead
    Online().refreshConfig();                          // and now the current one again
    ASSERT_EQ(client->PendingCount(OnlineOp::kGetConfig), 2u);
    Answer(Document("2090-02-01 00:00:00", "later"));  // the look-ahead's reply, older request first
    EXPECT_THAT(Tags(Online().getConfigChain()), testing::ElementsAre("first", "later"));
}

TEST_F(OnlineConfigTest, TheLookAheadChainIsCappedAndMustMoveOn)
{
    Online().refreshConfig();
    Answer(Document(kFirstExpiry, "0"));
    Answer(Document(kFirstExpiry, "same"));
    EXPECT_THAT(Tags(Online().getConfigChain()), testing::ElementsAre("0")) << "an expiry no later is refused";

    Online().refreshConfig();
    uint32_t expiry = ParseDateTime(kFirstExpiry);
    for (int i = 0; i < 20 && client->PendingCount(OnlineOp::kGetConfig) > 0; ++i, expiry += 3600)
        Answer(Document(FormatDateTime(expiry).c_str(), "x"));
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetConfig), 0u);
    EXPECT_EQ(Online().getConfigChain().size(), COnlineManager::kConfigChainLimit + 1);
}

TEST_F(OnlineConfigTest, ServerPeriodsAreAtLeastAMinute)
{
    Profile().SetTutorialDone(TutorialStep::FirstUpgradeDone, true);
    Json::Value config(Json::objectValue);
    config["data_time_to_upload"] = 0;
    config["connectivity_tracker_url"] = "http://plain.example.test/";
    Online().parseOnlineConfig(config);
    Online().requestImmediateSync();
    Frame();
    ASSERT_TRUE(client->Finish(OnlineOp::kStoreItem, 0));
    Online().setLoginAllowed(true);
    Online().requestOnlineSave("me");
    ASSERT_TRUE(client->Finish(OnlineOp::kReadItem, OnlineResult::kNotFound));
    for (int frame = 0; frame < 59000 / kFrameMs; ++frame)
        Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 0u) << "no upload within the minute";
    for (int frame = 0; frame < 2000 / kFrameMs; ++frame)
        Frame();
    EXPECT_EQ(client->PendingCount(OnlineOp::kStoreItem), 1u);

    Online().queueConnectionStatus("auth", "HLV_AUTH_SUCCESS");
    Frame();
    EXPECT_FALSE(Online().isStatusRequestRunning()) << "no device identifiers over plain HTTP";
}

TEST_F(OnlineConfigTest, TheBoardsPrizesComeWithTheOnlineConfiguration)
{
    CLeaderboardManager boards;
    Json::Value config(Json::objectValue);
    config["leaderboard_prize"]["k_leaderboards"] = ParseJson(
        R"([["sh2/global_dominator", true, 1, 10, [["prize.cash", 50]]], ["sh2/monthly_blazer_3", true, 0, 1, []]])");
    Online().parseOnlineConfig(config);
    ASSERT_TRUE(boards.getGlobalDominatorPrize());
    EXPECT_EQ(boards.getGlobalDominatorPrize()->getPrizes().at(0).amount, 50);
    EXPECT_TRUE(boards.getBlazerPrize(3));
    EXPECT_FALSE(boards.getMonthlyWinnerPrize());
}
